#include "core/model/statsobject.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "core/base/errors.h"
#include "core/base/extended80.h"
#include "core/base/numtext.h"
#include "core/base/parallel.h"
#include "core/base/progress.h"
#include "core/io/fileformat.h"
#include "core/io/packagefiles.h"
#include "core/io/safefile.h"
#include "core/io/textlines.h"

namespace statorium {

namespace {

constexpr const char* kDamaged = "The file is truncated or damaged.";

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The file's extended reals have the memory layout of long double on x86. A normal value
// (integer bit set, exponent field neither 0 nor all ones), the only kind arithmetic makes, is
// copied as it stands, which is what decodeExtended80 and encodeExtended80 compute for it;
// every other pattern goes through them.
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
constexpr bool kNativeExtended = true;
#else
constexpr bool kNativeExtended = false;
#endif

inline bool decodeValue(const uint8_t* in, long double& v) {
  if constexpr (kNativeExtended) {
    const unsigned exponent = (in[8] | (static_cast<unsigned>(in[9]) << 8)) & 0x7FFFu;
    if ((in[7] & 0x80) != 0 && exponent != 0 && exponent != 0x7FFF) {
      long double x = 0;
      std::memcpy(&x, in, 10);
      v = x;
      return true;
    }
  }
  return decodeExtended80(in, v);
}

inline void encodeValue(long double v, uint8_t* out) {
  if constexpr (kNativeExtended) {
    if (std::fpclassify(v) == FP_NORMAL) {
      std::memcpy(out, &v, 10);
      return;
    }
  }
  encodeExtended80(v, out);
}

// Reads a statobject file with every count checked against the bytes that remain, so that a
// damaged count can neither allocate beyond the file nor read past it.
class StaReader {
 public:
  explicit StaReader(const std::string& fileName) : m_fileName(fileName) {
    struct stat st;
    if (::stat(fileName.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      throw cannotOpenFile(fileName, std::strerror(EISDIR));
    m_file.reset(std::fopen(fileName.c_str(), "rb"));
    if (!m_file) throw cannotOpenFile(fileName, std::strerror(errno));
    if (::fstat(::fileno(m_file.get()), &st) != 0)
      throw cannotOpenFile(fileName, std::strerror(errno));
    m_remaining = m_size = static_cast<long long>(st.st_size);
  }

  // The bytes read so far.
  long long passed() const { return m_size - m_remaining; }
  long long size() const { return m_size; }

  int32_t readCount() {
    uint8_t b[4];
    readBytes(b, 4);
    const int32_t v = static_cast<int32_t>(
        static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
        (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
    return v;
  }

  // A count of items of `itemSize` bytes that must all still be in the file.
  int32_t readCountOf(int itemSize) {
    const int32_t c = readCount();
    if (c < 0 || static_cast<long long>(c) * itemSize > m_remaining) fail();
    return c;
  }

  void readBytes(void* out, size_t size) {
    if (static_cast<long long>(size) > m_remaining) fail();
    if (std::fread(out, 1, size, m_file.get()) != size) fail();
    m_remaining -= static_cast<long long>(size);
  }

  void skip(long long size) {
    if (size > m_remaining) fail();
    if (std::fseek(m_file.get(), size, SEEK_CUR) != 0) fail();
    m_remaining -= size;
  }

  // Appends `count` values (already checked against the file size) to `out`, telling `counter`
  // the bytes read after every block of them.
  void readValues(int32_t count, std::vector<long double>& out,
                  ProgressCounter* counter = nullptr) {
    constexpr int kBlock = 4096;
    uint8_t buf[kBlock * 10];
    out.reserve(out.size() + count);
    for (int32_t done = 0; done < count;) {
      const int n = std::min(kBlock, count - done);
      readBytes(buf, static_cast<size_t>(n) * 10);
      for (int i = 0; i < n; ++i) {
        long double v;
        if (!decodeValue(buf + 10 * i, v)) fail();
        out.push_back(v);
      }
      done += n;
      if (counter) counter->at(passed());
    }
  }

  // Appends `count` values from the bytes at `offset` (already checked to be in the file) to
  // `out`, without moving the reading position: several threads may read different properties
  // at once. `read` is given the bytes read after every block of values; a true `stop` ends the
  // reading early.
  void readValuesAt(long long offset, int32_t count, std::vector<long double>& out,
                    const std::function<void(long long)>& read,
                    const std::atomic<bool>& stop) const {
    constexpr int kBlock = 4096;
    std::vector<uint8_t> buf(static_cast<size_t>(kBlock) * 10);
    out.reserve(out.size() + count);
    for (int32_t done = 0; done < count && !stop.load(std::memory_order_relaxed);) {
      const int n = std::min(kBlock, count - done);
      const size_t bytes = static_cast<size_t>(n) * 10;
      size_t got = 0;
      while (got < bytes) {
        const ssize_t r = ::pread(::fileno(m_file.get()), buf.data() + got, bytes - got,
                                  static_cast<off_t>(offset + static_cast<long long>(got)));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) fail();
        got += static_cast<size_t>(r);
      }
      for (int i = 0; i < n; ++i) {
        long double v;
        if (!decodeValue(buf.data() + 10 * i, v)) fail();
        out.push_back(v);
      }
      offset += static_cast<long long>(bytes);
      done += n;
      read(static_cast<long long>(bytes));
    }
  }

  [[noreturn]] void fail() const { throw damagedFile(m_fileName, kDamaged); }

 private:
  std::string m_fileName;
  FilePtr m_file;
  long long m_remaining = 0;
  long long m_size = 0;
};

std::string baseName(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

}  // namespace

int TStatsObject::addValues(const TValues& values) {
  m_properties.push_back(values.Clone());
  return propCount();
}

int TStatsObject::addValues(TValues&& values) {
  m_properties.push_back(std::move(values));
  return propCount();
}

TValues& TStatsObject::Prop(int i) {
  if (i < 0 || i >= propCount()) throw listIndexError(i);
  return m_properties[i];
}

const TValues& TStatsObject::Prop(int i) const {
  if (i < 0 || i >= propCount()) throw listIndexError(i);
  return m_properties[i];
}

int TStatsObject::MinValuesCount() const {
  if (m_properties.empty()) return 0;
  int least = m_properties.front().count();
  for (const TValues& p : m_properties) least = std::min(least, p.count());
  return least;
}

const std::string& TStatsObject::propName(int i) const {
  static const std::string kNone;
  Prop(i);  // the index rule
  return static_cast<size_t>(i) < m_names.size() ? m_names[static_cast<size_t>(i)] : kNone;
}

const std::string& TStatsObject::propLabel(int i) const {
  static const std::string kNone;
  Prop(i);  // the index rule
  return static_cast<size_t>(i) < m_labels.size() ? m_labels[static_cast<size_t>(i)] : kNone;
}

void TStatsObject::keepNameOf(const TStatsObject& from, int p) {
  m_names.resize(m_properties.size());
  m_names.back() = from.propName(p);
  m_labels.resize(m_properties.size());
  m_labels.back() = from.propLabel(p);
}

int TStatsObject::missingCount(int i) const {
  Prop(i);
  return static_cast<size_t>(i) < m_missingRows.size()
             ? static_cast<int>(m_missingRows[static_cast<size_t>(i)].size())
             : 0;
}

const std::vector<int32_t>& TStatsObject::missingRows(int i) const {
  static const std::vector<int32_t> kNone;
  Prop(i);
  return static_cast<size_t>(i) < m_missingRows.size() ? m_missingRows[static_cast<size_t>(i)]
                                                        : kNone;
}

bool TStatsObject::hasMissing() const {
  for (const auto& rows : m_missingRows)
    if (!rows.empty()) return true;
  return false;
}

TStatsObject TStatsObject::completeRows(const std::vector<int>& props, long long* dropped) const {
  TStatsObject out;
  out.name = name;
  bool missing = false;
  for (int p : props) missing = missing || missingCount(p) > 0;
  if (dropped) *dropped = 0;
  if (!missing) {
    for (int p : props) {
      out.addValues(Prop(p));
      out.keepNameOf(*this, p);
    }
    return out;
  }
  // Every property of a table spans the same rows: its values plus its missing cells.
  const auto rowsOf = [&](int p) {
    return static_cast<size_t>(Prop(p).count()) + static_cast<size_t>(missingCount(p));
  };
  const size_t rows = rowsOf(props.front());
  std::vector<char> incomplete(rows, 0);
  for (int p : props) {
    if (rowsOf(p) != rows) throw Error("The properties span different numbers of rows.");
    if (static_cast<size_t>(p) < m_missingRows.size())
      for (int32_t r : m_missingRows[static_cast<size_t>(p)])
        incomplete[static_cast<size_t>(r)] = 1;
  }
  const long long left = std::count(incomplete.begin(), incomplete.end(), 1);
  for (int p : props) {
    const std::vector<long double>& values = Prop(p).data();
    static const std::vector<int32_t> kNoRows;
    const std::vector<int32_t>& missingRows = static_cast<size_t>(p) < m_missingRows.size()
                                                  ? m_missingRows[static_cast<size_t>(p)]
                                                  : kNoRows;
    std::vector<long double> kept;
    kept.reserve(rows - static_cast<size_t>(left));
    size_t k = 0, m = 0;
    for (size_t r = 0; r < rows; ++r) {
      if (m < missingRows.size() && static_cast<size_t>(missingRows[m]) == r) {
        ++m;
        continue;
      }
      const long double v = values[k++];
      if (!incomplete[r]) kept.push_back(v);
    }
    out.m_properties.emplace_back(std::move(kept));
    out.keepNameOf(*this, p);
  }
  if (dropped) *dropped = left;
  return out;
}

long long TStatsObject::dropIncompleteRows() {
  long long dropped = 0;
  if (hasMissing()) {
    std::vector<int> all(static_cast<size_t>(propCount()));
    for (int i = 0; i < propCount(); ++i) all[static_cast<size_t>(i)] = i;
    TStatsObject complete = completeRows(all, &dropped);
    m_properties = std::move(complete.m_properties);
    m_names = std::move(complete.m_names);
    m_labels = std::move(complete.m_labels);
    m_missingRows.clear();
  }
  // Properties of different lengths (a statobject file, a composition) pair their values by
  // position: the rows past the shortest property miss a value in it.
  const int least = MinValuesCount();
  int longest = least;
  for (TValues& p : m_properties) {
    if (p.count() <= least) continue;
    longest = std::max(longest, p.count());
    p.edit().resize(static_cast<size_t>(least));
  }
  return dropped + (longest - least);
}

void TStatsObject::readObject(const std::string& fileName, const Progress& progress) {
  if (formatOfFile(fileName) == FileFormat::Statobject)
    readStaObject(fileName, progress);
  else
    readCsvObject(fileName, progress);
}

void TStatsObject::readStaObject(const std::string& fileName, const Progress& progress) {
  StaReader in(fileName);
  ProgressCounter counter(progress, in.size(), kReadProgressBytes);
  const int32_t nameBytes = in.readCountOf(1);
  std::string raw(static_cast<size_t>(nameBytes), '\0');
  in.readBytes(raw.data(), raw.size());
  std::u16string units;
  for (size_t i = 0; i + 1 < raw.size(); i += 2)  // an odd last byte is half a unit: dropped
    units.push_back(static_cast<char16_t>(static_cast<uint8_t>(raw[i]) |
                                          (static_cast<uint8_t>(raw[i + 1]) << 8)));
  const int32_t props = in.readCountOf(4);
  std::vector<TValues> read;
  read.reserve(props);
  // Decoding a value of ten bytes: a few steps (see core/base/parallel.h).
  const long double steps = 4.0L * static_cast<long double>(in.size()) / 10;
  const int parts = partsFor(ParallelSite::ObjectReader, steps, std::max(props, 1));
  if (parts == 1) {
    for (int32_t p = 0; p < props; ++p) {
      const int32_t c = in.readCountOf(10);
      std::vector<long double> values;
      in.readValues(c, values, &counter);
      read.emplace_back(std::move(values));
    }
  } else {
    // A large file: the properties are found first (every count checked as above), then read
    // by the parts, each taking the next property when it is done with one. A damaged file
    // fails with the same message whichever fault is met first. The calling thread, the one
    // that reports, starts with the first property whatever the others do, so that reports
    // come all along however the system shares the cores; once all are done the whole file
    // is reported read.
    std::vector<std::pair<long long, int32_t>> where;  // offset and count of each property
    where.reserve(static_cast<size_t>(props));
    long long skipped = 0;
    for (int32_t p = 0; p < props; ++p) {
      const int32_t c = in.readCountOf(10);
      where.emplace_back(in.passed(), c);
      in.skip(static_cast<long long>(c) * 10);
      skipped += static_cast<long long>(c) * 10;
    }
    std::vector<std::vector<long double>> values(static_cast<size_t>(props));
    // The bytes read so far: the header and the counts, not the values passed over.
    std::atomic<long long> bytes{in.passed() - skipped};
    runBlocks(parts, static_cast<size_t>(props), steps / props, {},
              [&](const Part& part, size_t first, size_t end) {
                const std::function<void(long long)> read = [&](long long more) {
                  const long long all = bytes.fetch_add(more, std::memory_order_relaxed) + more;
                  if (part.reports()) counter.at(all);
                };
                for (size_t p = first; p < end && !part.stopped(); ++p)
                  in.readValuesAt(where[p].first, where[p].second, values[p], read, part.stop);
              });
    reportProgress(progress, 1.0);
    for (std::vector<long double>& v : values) read.emplace_back(std::move(v));
  }
  name = utf16ToUtf8(units);
  for (TValues& v : read) m_properties.push_back(std::move(v));
}

void TStatsObject::readCsvObject(const std::string& fileName, const Progress& progress) {
  TDataTable table = readTableFile(fileName, progress);
  takeTable(table, fileName);
}

void TStatsObject::takeTable(TDataTable& table, const std::string& fileName) {
  m_names.resize(m_properties.size());
  m_labels.resize(m_properties.size());
  m_missingRows.resize(m_properties.size());
  for (TDataColumn& c : table.columns) {
    if (c.values.empty()) continue;  // texts only, kept for grouping
    m_properties.emplace_back(std::move(c.values));
    m_names.push_back(c.name);
    m_labels.push_back(c.label);
    m_missingRows.push_back(std::move(c.missingRows));
    c.values = {};
    c.missingRows = {};
  }
  notes.insert(notes.end(), table.notes.begin(), table.notes.end());
  layout = table.layout;
  textColumns.insert(textColumns.end(), table.textColumns.begin(), table.textColumns.end());
  name = baseName(fileName);
}

void TStatsObject::writeObject(const std::string& fileName) const {
  SafeFileWriter out(fileName);
  auto writeCount = [&](int32_t c) {
    const uint32_t u = static_cast<uint32_t>(c);
    const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                          static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    out.write(b, 4);
  };
  const std::u16string units = utf8ToUtf16(name);
  // The length field counts characters but only that many bytes of the UTF-16 text follow.
  const int32_t length = static_cast<int32_t>(units.size());
  std::string bytes;
  for (char16_t u : units) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  writeCount(length);
  out.write(bytes.data(), static_cast<size_t>(length));
  writeCount(propCount());
  std::vector<uint8_t> block;
  for (const TValues& p : m_properties) {
    writeCount(p.count());
    block.resize(static_cast<size_t>(p.count()) * 10);
    for (int i = 0; i < p.count(); ++i) encodeValue(p.data()[i], block.data() + 10 * i);
    out.write(block.data(), block.size());
  }
  out.commit();
}

void TValues::LoadFromObject(const std::string& fileName, int number) {
  try {
    StaReader in(fileName);
    in.skip(in.readCountOf(1));
    const int32_t props = in.readCountOf(4);
    if (number < 0 || number >= props) return;
    for (int p = 0; p < number; ++p) in.skip(static_cast<long long>(in.readCountOf(10)) * 10);
    const int32_t c = in.readCountOf(10);
    std::vector<long double> values;
    in.readValues(c, values);
    std::vector<long double>& x = edit();
    x.insert(x.end(), values.begin(), values.end());
  } catch (const Error&) {
    // Failures are swallowed here by design; a damaged property appends nothing.
  }
}

void readObjectOfCompleteRows(TStatsObject& obj, const std::string& fileName,
                              const Progress& progress, ReadNotes* notes) {
  obj.readObject(fileName, progress);
  const long long dropped = obj.dropIncompleteRows();
  if (!notes) return;
  notes->insert(notes->end(), obj.notes.begin(), obj.notes.end());
  if (dropped > 0) notes->push_back(incompleteRowsNote(fileName, dropped));
}

std::u16string utf8ToUtf16(const std::string& text) {
  std::u16string out;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= n || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    // Beyond the last code point UTF-16 has no pair of units for it.
    if (!ok || cp > 0x10FFFF) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    i += extra + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone half of a surrogate pair
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace statorium
