#include "core/extendedsort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/largearray.h"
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

// The number of keys of `a` that come before output position k when a[0, na) and b[0, nb) are
// merged (keys of `a` first among equal ones): the merge path's crossing of diagonal k.
size_t mergeSplit(const Key* a, size_t na, const Key* b, size_t nb, size_t k) {
  size_t lo = k > nb ? k - nb : 0, hi = std::min(k, na);
  while (lo < hi) {
    const size_t i = lo + (hi - lo) / 2;  // a[i] against b[k - i - 1]
    if (a[i] <= b[k - i - 1])
      lo = i + 1;
    else
      hi = i;
  }
  return lo;
}

// Merges the sorted runs a and b into out, the output shared out among `parts` cores by equal
// ranges of positions.
void mergeInParts(const Key* a, size_t na, const Key* b, size_t nb, Key* out, int parts) {
  runParts(parts, [&](int part, const std::atomic<bool>&) {
    const size_t k0 = partBegin(na + nb, part, parts), k1 = partBegin(na + nb, part + 1, parts);
    size_t i = mergeSplit(a, na, b, nb, k0), j = k0 - i;
    const size_t iEnd = mergeSplit(a, na, b, nb, k1), jEnd = k1 - iEnd;
    Key* o = out + k0;
    while (i < iEnd && j < jEnd) *o++ = b[j] < a[i] ? b[j++] : a[i++];
    while (i < iEnd) *o++ = a[i++];
    while (j < jEnd) *o++ = b[j++];
  });
}

// Sorts on every core: each sorts a run of its own, and the runs are merged pairwise, each
// merge again on every core, through one buffer of the array's size. The sorted order of the
// keys is unique, so it is the one-core order.
void sortInParts(std::vector<long double>& values, int parts) {
  const size_t n = values.size();
  std::vector<size_t> runs(static_cast<size_t>(parts) + 1);
  for (int p = 0; p <= parts; ++p) runs[static_cast<size_t>(p)] = partBegin(n, p, parts);
  Key* keys = reinterpret_cast<Key*>(values.data());
  runParts(parts, [&](int part, const std::atomic<bool>&) {
    const size_t b = runs[static_cast<size_t>(part)], e = runs[static_cast<size_t>(part) + 1];
    sortKeys(keys + b, e - b, 9);
  });
  std::vector<long double> buffer;
  resizeLarge(buffer, n);
  Key* from = keys;
  Key* to = reinterpret_cast<Key*>(buffer.data());
  while (runs.size() > 2) {
    std::vector<size_t> merged{0};
    for (size_t r = 0; r + 1 < runs.size(); r += 2) {
      if (r + 2 < runs.size()) {
        mergeInParts(from + runs[r], runs[r + 1] - runs[r], from + runs[r + 1],
                     runs[r + 2] - runs[r + 1], to + runs[r], parts);
        merged.push_back(runs[r + 2]);
      } else {
        std::copy(from + runs[r], from + runs[r + 1], to + runs[r]);
        merged.push_back(runs[r + 1]);
      }
    }
    runs = std::move(merged);
    std::swap(from, to);
  }
  if (from != keys) values.swap(buffer);
}

}  // namespace

void sortExtended(std::vector<long double>& values) {
  Key* keys = reinterpret_cast<Key*>(values.data());
  const size_t n = values.size();
  const int parts = partCount(n, size_t{1} << 17);
  runParts(parts, [&](int part, const std::atomic<bool>&) {
    const size_t end = partBegin(n, part + 1, parts);
    for (size_t i = partBegin(n, part, parts); i < end; ++i) keys[i] = toKey(keys[i]);
  });
  if (parts > 1)
    sortInParts(values, parts);
  else
    sortKeys(keys, n, 9);
  keys = reinterpret_cast<Key*>(values.data());  // the merges may have left them in another array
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
