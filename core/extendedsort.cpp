#include "core/extendedsort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/parallel.h"

namespace statorium {

namespace {

// A long double occupies 16 bytes on this platform: the 80-bit value in bytes 0..9 (significand,
// then sign and exponent), padding after. The same slot is read as a 128-bit integer key.
static_assert(sizeof(long double) == 16, "x87 extended reals in 16-byte slots are assumed");
using Key = unsigned __int128 __attribute__((may_alias));

constexpr unsigned __int128 kMask80 = (static_cast<unsigned __int128>(1) << 80) - 1;
constexpr unsigned __int128 kSign = static_cast<unsigned __int128>(1) << 79;

// Order-preserving map of the 80-bit pattern to an unsigned integer: positive values get their
// sign bit set so they sort above negatives, negative values are inverted so that a larger
// magnitude sorts lower. The padding becomes zero, so whole slots compare as the keys.
inline unsigned __int128 toKey(unsigned __int128 bits) {
  bits &= kMask80;
  return (bits & kSign) ? (~bits & kMask80) : (bits | kSign);
}

inline unsigned __int128 fromKey(unsigned __int128 key) {
  return (key & kSign) ? (key & ~kSign) : (~key & kMask80);
}

inline unsigned digit(unsigned __int128 key, int byte) {
  return static_cast<uint8_t>(key >> (8 * byte));
}

// From this many keys on, the array is first split by its top bits, on every core.
constexpr size_t kLarge = size_t{1} << 16;

// Below this many keys a comparison sort is quicker than another counting pass.
constexpr size_t kSmall = 192;

// The keys of one digit value: [begin, end) of the array.
struct Bucket {
  size_t begin, end;
};

// Splits keys[0, n) in place by byte `byte` (most significant first, passing over bytes that
// are the same in every key), American-flag style: each key is moved once to its bucket, with
// no buffer beside the array. Returns the byte of the split and its 256 buckets, or byte -1
// when all keys are equal.
int splitByDigit(Key* keys, size_t n, int byte, std::array<Bucket, 256>& buckets) {
  std::array<size_t, 256> counts;
  for (; byte >= 0; --byte) {
    counts.fill(0);
    for (size_t i = 0; i < n; ++i) ++counts[digit(keys[i], byte)];
    if (counts[digit(keys[0], byte)] != n) break;
  }
  if (byte < 0) return -1;
  size_t sum = 0;
  for (int d = 0; d < 256; ++d) {
    buckets[d] = {sum, sum + counts[d]};
    sum += counts[d];
  }
  std::array<size_t, 256> next;
  for (int d = 0; d < 256; ++d) next[d] = buckets[d].begin;
  for (int d = 0; d < 256; ++d) {
    while (next[d] < buckets[d].end) {
      unsigned __int128 k = keys[next[d]];
      unsigned kd = digit(k, byte);
      // Follows the cycle of displaced keys until one belongs here.
      while (kd != static_cast<unsigned>(d)) {
        std::swap(k, keys[next[kd]++]);
        kd = digit(k, byte);
      }
      keys[next[d]++] = k;
    }
  }
  return byte;
}

void sortKeys(Key* keys, size_t n, int byte) {
  if (n <= kSmall) {
    std::sort(keys, keys + n);
    return;
  }
  std::array<Bucket, 256> buckets;
  const int split = splitByDigit(keys, n, byte, buckets);
  if (split <= 0) return;  // all equal, or split by the last byte
  for (const Bucket& b : buckets)
    if (b.end - b.begin > 1) sortKeys(keys + b.begin, b.end - b.begin, split - 1);
}

// The bits of the first split of a large array: 9, the fewest whose buckets of ten million keys
// still fit the processor's caches; more buckets make the moves to them slower (measured: 8 to 12
// bits, 9 and 10 the quickest).
constexpr int kTopBits = 9;
constexpr size_t kTopBuckets = size_t{1} << kTopBits;

int highestBit(unsigned __int128 v) {
  const uint64_t high = static_cast<uint64_t>(v >> 64);
  return high ? 127 - __builtin_clzll(high) : 63 - __builtin_clzll(static_cast<uint64_t>(v));
}

// Sorts a large array on `parts` cores: the cores count the keys by the 9 bits from the highest
// bit in which the smallest and the largest key differ, one pass moves every key to its bucket
// in place, and the buckets, now each small, are sorted in place, shared out among the cores.
// The sorted order of the keys is unique, so it is the one-core order.
void sortLarge(std::vector<long double>& values, int parts) {
  const size_t n = values.size();
  const Key* keys = reinterpret_cast<const Key*>(values.data());
  std::vector<unsigned __int128> lows(static_cast<size_t>(parts)), highs(lows.size());
  runParts(parts, [&](int part, const std::atomic<bool>&) {
    const size_t b = partBegin(n, part, parts), e = partBegin(n, part + 1, parts);
    unsigned __int128 low = keys[b], high = keys[b];
    for (size_t i = b + 1; i < e; ++i) {
      low = std::min<unsigned __int128>(low, keys[i]);
      high = std::max<unsigned __int128>(high, keys[i]);
    }
    lows[static_cast<size_t>(part)] = low;
    highs[static_cast<size_t>(part)] = high;
  });
  const unsigned __int128 low = *std::min_element(lows.begin(), lows.end());
  const unsigned __int128 high = *std::max_element(highs.begin(), highs.end());
  if (low == high) return;  // all equal
  const int top = highestBit(low ^ high);
  const int shift = std::max(top + 1 - kTopBits, 0);
  const auto bucketOf = [shift](unsigned __int128 k) {
    return static_cast<size_t>(k >> shift) & (kTopBuckets - 1);
  };
  std::vector<std::vector<size_t>> places(static_cast<size_t>(parts),
                                          std::vector<size_t>(kTopBuckets, 0));
  runParts(parts, [&](int part, const std::atomic<bool>&) {
    std::vector<size_t>& counts = places[static_cast<size_t>(part)];
    const size_t e = partBegin(n, part + 1, parts);
    for (size_t i = partBegin(n, part, parts); i < e; ++i) ++counts[bucketOf(keys[i])];
  });
  std::vector<Bucket> buckets(kTopBuckets);
  size_t sum = 0;
  for (size_t d = 0; d < kTopBuckets; ++d) {
    buckets[d].begin = sum;
    for (const std::vector<size_t>& counts : places) sum += counts[d];
    buckets[d].end = sum;
  }
  // Each key moved once to its bucket, American-flag style: without a buffer beside the array,
  // whose fresh pages would cost more than the moves.
  Key* out = reinterpret_cast<Key*>(values.data());
  std::vector<size_t> next(kTopBuckets);
  for (size_t d = 0; d < kTopBuckets; ++d) next[d] = buckets[d].begin;
  for (size_t d = 0; d < kTopBuckets; ++d) {
    while (next[d] < buckets[d].end) {
      unsigned __int128 k = out[next[d]];
      size_t kd = bucketOf(k);
      // Follows the cycle of displaced keys until one belongs here.
      while (kd != d) {
        std::swap(k, out[next[kd]++]);
        kd = bucketOf(k);
      }
      out[next[d]++] = k;
    }
  }
  // Within a bucket the bits from `shift` up are the same: its split starts below them.
  const int firstByte = (shift - 1) / 8;
  // The largest buckets first, dealt out in turn.
  std::vector<Bucket> work;
  for (const Bucket& b : buckets)
    if (b.end - b.begin > 1) work.push_back(b);
  std::sort(work.begin(), work.end(),
            [](const Bucket& a, const Bucket& b) { return a.end - a.begin > b.end - b.begin; });
  runParts(parts, [&](int part, const std::atomic<bool>&) {
    for (size_t i = static_cast<size_t>(part); i < work.size(); i += static_cast<size_t>(parts))
      sortKeys(out + work[i].begin, work[i].end - work[i].begin, firstByte);
  });
}

}  // namespace

void sortExtended(std::vector<long double>& values) {
  Key* keys = reinterpret_cast<Key*>(values.data());
  const size_t n = values.size();
  const int parts = partCount(n, kLarge);
  runParts(parts, [&](int part, const std::atomic<bool>&) {
    const size_t end = partBegin(n, part + 1, parts);
    for (size_t i = partBegin(n, part, parts); i < end; ++i) keys[i] = toKey(keys[i]);
  });
  // A large array is first split by many more buckets than a byte gives, on every core.
  if (n >= kLarge)
    sortLarge(values, parts);
  else
    sortKeys(keys, n, 9);
  runParts(parts, [&](int part, const std::atomic<bool>&) {
    const size_t end = partBegin(n, part + 1, parts);
    for (size_t i = partBegin(n, part, parts); i < end; ++i) keys[i] = fromKey(keys[i]);
  });
}

bool isSortedExtended(const std::vector<long double>& values) {
  return std::is_sorted(values.begin(), values.end(), [](long double a, long double b) {
    return a < b || (a == 0 && b == 0 && std::signbit(a) && !std::signbit(b));
  });
}

}  // namespace statorium
