#include "core/numeric/extendedsort.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/base/largearray.h"
#include "core/base/parallel.h"

namespace statorium {

namespace {

// The bit-pattern sort reads a long double as the x87 80-bit format in a 16-byte slot of a
// little-endian machine: the significand in bytes 0..7, sign and exponent in bytes 8..9, padding
// after; the slot is read as a 128-bit integer key. Where long double is another format (the
// 128-bit quad of aarch64, the double-double of ppc64le, or plain double) those bits would order
// the values wrongly, so such builds compare the values instead.
constexpr bool kX87Slots = std::numeric_limits<long double>::digits == 64 &&
                           std::numeric_limits<long double>::max_exponent == 16384 &&
                           sizeof(long double) == 16 && std::endian::native == std::endian::little;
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

// The steps of the large sort per key: two counts, a move, its bucket's sort (some passes over
// the bucket's few hundred keys) and the way back.
constexpr long double kStepsPerKey = 16;
// From this many keys on, the split takes two halves of the array in turn, with a buffer for
// one: below it the buffer for all is at most 2 MB, less than the second pass is worth.
constexpr size_t kHalved = size_t{1} << 18;

// Below this many keys a comparison sort is quicker than another counting pass.
constexpr size_t kSmall = 192;

// The keys of one digit value: [begin, end) of the array.
struct Bucket {
  size_t begin, end;
};

// Moves every key of keys[0, n) to the range [begins[d], begins[d + 1]) of its digit d, in
// place, American-flag style: each key is moved once, following the cycle of displaced keys
// until one belongs where the cycle began.
template <class K, class Slot, class DigitOf>
void moveToDigits(Slot* keys, const std::array<size_t, 257>& begins, DigitOf digitOf) {
  std::array<size_t, 256> next;
  for (int d = 0; d < 256; ++d) next[d] = begins[d];
  for (unsigned d = 0; d < 256; ++d) {
    while (next[d] < begins[d + 1]) {
      K k = keys[next[d]];
      unsigned kd = digitOf(k);
      while (kd != d) {
        const K displaced = keys[next[kd]];
        keys[next[kd]++] = k;
        k = displaced;
        kd = digitOf(k);
      }
      keys[next[d]++] = k;
    }
  }
}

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
  std::array<size_t, 257> begins;
  for (int d = 0; d < 256; ++d) begins[d] = buckets[d].begin;
  begins[256] = n;
  moveToDigits<unsigned __int128>(keys, begins,
                                  [byte](unsigned __int128 k) { return digit(k, byte); });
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

// Insertion sort of a[0, n): quick for few keys, and for keys each already near its place.
void insertionSort(uint64_t* a, size_t n) {
  for (size_t i = 1; i < n; ++i) {
    const uint64_t k = a[i];
    size_t j = i;
    for (; j > 0 && a[j - 1] > k; --j) a[j] = a[j - 1];
    a[j] = k;
  }
}

// Keys split by a digit only go on being split where a digit holds more than this many.
constexpr size_t kInsertion = 32;

// Sorts the 64-bit keys a[0, n) in place: an American-flag split by the 8 bits below the highest
// bit in which the keys differ, the digits of many keys split again, and one insertion sort over
// the whole for the digits of few, whose keys are then at most a digit's width from their place.
void sortKeys64(uint64_t* a, size_t n) {
  if (n <= kInsertion) {
    insertionSort(a, n);
    return;
  }
  uint64_t differ = 0;
  for (size_t i = 1; i < n; ++i) differ |= a[i] ^ a[0];
  if (differ == 0) return;  // all equal
  const int high = 63 - __builtin_clzll(differ);
  const int shift = std::max(high - 7, 0);
  const auto digitOf = [shift](uint64_t k) { return static_cast<unsigned>(k >> shift) & 255u; };
  std::array<size_t, 256> counts{};
  for (size_t i = 0; i < n; ++i) ++counts[digitOf(a[i])];
  std::array<size_t, 257> begins;
  begins[0] = 0;
  for (int d = 0; d < 256; ++d) begins[d + 1] = begins[d] + counts[d];
  moveToDigits<uint64_t>(a, begins, digitOf);
  if (shift == 0) return;  // split by the last bits: each digit's keys are equal
  for (int d = 0; d < 256; ++d)
    if (counts[d] > kInsertion) sortKeys64(a + begins[d], counts[d]);
  insertionSort(a, n);
}

// Sorts a large array on `parts` cores by 64-bit keys. The 16 bits of sign and exponent of a
// key take few values in real data; the keys that share them differ only in the 64 significand
// bits. So the cores count the keys by those 16 bits first, then by bucket: each exponent gets
// as many buckets (a power of two, split by the top significand bits) as its count needs for
// buckets of about `target` keys. The cores then move the significands alone to their buckets in
// a buffer (half the bytes of the keys, and no move in place, which only one core could do; for
// a large array, half of the keys at a time), sort the buckets in their caches and write the keys
// back whole. The sorted order of the keys is unique, so it is the one-core order.
void sortLarge(std::vector<long double>& values, int parts) {
  const size_t n = values.size();
  Key* keys = reinterpret_cast<Key*>(values.data());
  const auto exponentOf = [](unsigned __int128 key) { return static_cast<uint32_t>(key >> 64); };
  constexpr size_t kExponents = size_t{1} << 16;
  std::vector<std::vector<uint32_t>> exponentCounts(static_cast<size_t>(parts));
  runParts(parts, [&](const Part& part) {
    std::vector<uint32_t>& counts = exponentCounts[static_cast<size_t>(part.index)];
    counts.assign(kExponents, 0);
    const size_t e = part.end(n);
    for (size_t i = part.begin(n); i < e; ++i) ++counts[exponentOf(toKey(keys[i]))];
  });
  // Buckets of about this many keys fit a core's first-level cache as 64-bit keys; past some
  // 16384 buckets the moves to them slow down more than the smaller sorts gain (measured: 512 to
  // 2048 keys, and 4096 to 32768 buckets at ten million keys, differ by less than the noise).
  const size_t target = std::max<size_t>(512, n / 16384);
  std::vector<uint32_t> firstBucket(kExponents, 0);
  std::vector<uint8_t> drop(kExponents, 64);  // significand bits below a bucket's bits
  std::vector<uint16_t> bucketExponent;
  for (size_t x = 0; x < kExponents; ++x) {
    size_t count = 0;
    for (const std::vector<uint32_t>& counts : exponentCounts) count += counts[x];
    if (count == 0) continue;
    int bits = 0;
    while (bits < 16 && (count >> bits) > target) ++bits;
    // The top significand bit is the same in almost every key of an exponent: one more bit
    // keeps the buckets that are used as many as the count needs.
    if (bits > 0) ++bits;
    firstBucket[x] = static_cast<uint32_t>(bucketExponent.size());
    drop[x] = static_cast<uint8_t>(64 - bits);
    bucketExponent.insert(bucketExponent.end(), size_t{1} << bits, static_cast<uint16_t>(x));
  }
  const size_t buckets = bucketExponent.size();
  const auto bucketOf = [&](unsigned __int128 key) {
    const uint32_t x = exponentOf(key);
    // Shifted in two steps, since a shift by 64 bits is undefined.
    return firstBucket[x] + static_cast<size_t>((static_cast<uint64_t>(key) >> 1) >> (drop[x] - 1));
  };
  std::vector<std::vector<size_t>> places(static_cast<size_t>(parts));
  runParts(parts, [&](const Part& part) {
    std::vector<size_t>& counts = places[static_cast<size_t>(part.index)];
    counts.assign(buckets, 0);
    const size_t e = part.end(n);
    for (size_t i = part.begin(n); i < e; ++i) ++counts[bucketOf(toKey(keys[i]))];
  });
  // Each part's keys of a bucket go after the earlier parts' keys of that bucket.
  std::vector<size_t> begins(buckets + 1);
  size_t sum = 0;
  for (size_t d = 0; d < buckets; ++d) {
    begins[d] = sum;
    for (std::vector<size_t>& counts : places) {
      const size_t c = counts[d];
      counts[d] = sum;
      sum += c;
    }
  }
  begins[buckets] = sum;
  // The significands of the buckets below `mid` go to the buffer first and are written back to
  // the array's first part; the keys of the other buckets are gathered at the array's end
  // meanwhile (each part's at the end of its range, then next to one another), and take the
  // buffer after. The buffer then holds about half of the keys: 4 bytes a value instead of 8
  // beside the array's 16 while the sort runs, which is the peak of a whole analysis. A large
  // array only; where one bucket holds most keys, there is no half to take.
  size_t mid = buckets;
  if (n >= kHalved) {
    size_t d = 0;
    while (d < buckets && begins[d] < n / 2) ++d;
    const auto larger = [&](size_t m) { return std::max(begins[m], n - begins[m]); };
    if (d > 0 && larger(d - 1) < larger(d)) --d;
    if (larger(d) <= n - n / 4) mid = d;
  }
  const size_t firstHalf = begins[mid];
  const size_t bufferSize = std::max(firstHalf, n - firstHalf);
  // Left uninitialised: every slot is written by the moves.
  std::unique_ptr<uint64_t[]> significands(new uint64_t[bufferSize]);
  adviseHugePages(significands.get(), bufferSize * sizeof(uint64_t));
  std::vector<size_t> gathered(static_cast<size_t>(parts), 0);
  runParts(parts, [&](const Part& part) {
    std::vector<size_t>& next = places[static_cast<size_t>(part.index)];
    const size_t b = part.begin(n), e = part.end(n);
    // From the end, so that a key of the second half moved to the range's end only ever
    // overwrites a key already taken.
    size_t kept = e;
    for (size_t i = e; i-- > b;) {
      const unsigned __int128 k = toKey(keys[i]);
      const size_t d = bucketOf(k);
      if (d < mid)
        significands[next[d]++] = static_cast<uint64_t>(k);
      else
        keys[--kept] = keys[i];
    }
    gathered[static_cast<size_t>(part.index)] = e - kept;
  });
  // Sorts the buckets [from, to), whose significands are in the buffer from begins[from], and
  // writes them back whole. The buckets are taken in turn by whichever core is free, a few at a
  // time.
  const auto writeBack = [&](size_t from, size_t to) {
    if (to <= from) return;
    const long double stepsPerBucket = kStepsPerKey * static_cast<long double>(n) / buckets;
    runBlocks(parts, to - from, stepsPerBucket, {}, [&](const Part&, size_t first, size_t last) {
      for (size_t d = from + first; d < from + last; ++d) {
        uint64_t* a = significands.get() + (begins[d] - begins[from]);
        const size_t count = begins[d + 1] - begins[d];
        sortKeys64(a, count);
        const unsigned __int128 high = static_cast<unsigned __int128>(bucketExponent[d]) << 64;
        Key* out = keys + begins[d];
        for (size_t i = 0; i < count; ++i) out[i] = fromKey(high | a[i]);
      }
    });
  };
  if (mid == buckets) {
    writeBack(0, buckets);
    return;
  }
  // The parts' keys of the second half next to one another at the array's end: each moves
  // towards the end, the last part's first, and so never over keys still to be moved.
  size_t end = n;
  for (int part = parts - 1; part >= 0; --part) {
    const size_t count = gathered[static_cast<size_t>(part)];
    const size_t from = partBegin(n, part + 1, parts) - count;
    end -= count;
    if (from != end) std::memmove(keys + end, keys + from, count * sizeof(Key));
  }
  writeBack(0, mid);
  // The second half, from [firstHalf, n) to the buffer and back as the first half went.
  const size_t rest = n - firstHalf;
  Key* const upper = keys + firstHalf;
  runParts(parts, [&](const Part& part) {
    std::vector<size_t>& counts = places[static_cast<size_t>(part.index)];
    counts.assign(buckets, 0);
    const size_t e = part.end(rest);
    for (size_t i = part.begin(rest); i < e; ++i) ++counts[bucketOf(toKey(upper[i]))];
  });
  sum = 0;
  for (size_t d = mid; d < buckets; ++d)
    for (std::vector<size_t>& counts : places) {
      const size_t c = counts[d];
      counts[d] = sum;
      sum += c;
    }
  runParts(parts, [&](const Part& part) {
    std::vector<size_t>& next = places[static_cast<size_t>(part.index)];
    const size_t e = part.end(rest);
    for (size_t i = part.begin(rest); i < e; ++i) {
      const unsigned __int128 k = toKey(upper[i]);
      significands[next[bucketOf(k)]++] = static_cast<uint64_t>(k);
    }
  });
  writeBack(mid, buckets);
}

}  // namespace

void sortExtendedByComparison(std::vector<long double>& values) {
  std::sort(values.begin(), values.end(), [](long double a, long double b) {
    return a < b || (a == 0 && b == 0 && std::signbit(a) && !std::signbit(b));
  });
}

void sortExtended(std::vector<long double>& values) {
  if constexpr (!kX87Slots) {
    sortExtendedByComparison(values);
    return;
  }
  Key* keys = reinterpret_cast<Key*>(values.data());
  const size_t n = values.size();
  if (n >= kLarge) {
    // A large array is split by many more buckets than a byte gives, on every core.
    sortLarge(values, partsFor(ParallelSite::Sort, kStepsPerKey * static_cast<long double>(n)));
    return;
  }
  for (size_t i = 0; i < n; ++i) keys[i] = toKey(keys[i]);
  sortKeys(keys, n, 9);
  for (size_t i = 0; i < n; ++i) keys[i] = fromKey(keys[i]);
}

bool isSortedExtended(const std::vector<long double>& values) {
  return std::is_sorted(values.begin(), values.end(), [](long double a, long double b) {
    return a < b || (a == 0 && b == 0 && std::signbit(a) && !std::signbit(b));
  });
}

}  // namespace statorium
