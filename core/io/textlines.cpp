#include "core/io/textlines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/errors.h"

namespace statorium {

namespace {

// Closes the descriptor when the reading ends, however it ends.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return m_fd; }

 private:
  int m_fd;
};

void refuseIrregular(const std::string& fileName, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) throw cannotOpenFile(fileName, std::strerror(EISDIR));
  // A pipe or a device may never end, or block the program until a writer comes.
  if (!S_ISREG(st.st_mode)) throw cannotOpenFile(fileName, "It is not a regular file.");
}

// Opens a regular file for reading without ever blocking on it.
int openRegular(const std::string& fileName, struct stat& st) {
  if (::stat(fileName.c_str(), &st) != 0) throw cannotOpenFile(fileName, std::strerror(errno));
  refuseIrregular(fileName, st);
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw cannotOpenFile(fileName, std::strerror(errno));
  if (::fstat(fd, &st) != 0) {
    const int code = errno;
    ::close(fd);
    throw cannotOpenFile(fileName, std::strerror(code));
  }
  if (!S_ISREG(st.st_mode)) {  // replaced between the two looks
    ::close(fd);
    refuseIrregular(fileName, st);
  }
  return fd;
}

enum class Encoding { Utf8, Cp1252, Utf16LE, Utf16BE };

// The characters of Windows-1252's bytes 0x80 to 0x9F; the five it leaves unassigned stand for
// the control characters of the same codes, as web browsers read them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void appendCp1252(std::string& out, unsigned char byte) {
  appendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char32_t{byte});
}

// The length of the well-formed UTF-8 character that starts at p (no overlong forms, no
// surrogates, nothing beyond U+10FFFF); 0 when none starts there; -1 when one starts there but
// the n bytes end inside it.
int utf8Length(const unsigned char* p, size_t n) {
  const unsigned c = p[0];
  int len = 0;
  unsigned low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (int k = 1; k < len; ++k) {
    if (static_cast<size_t>(k) >= n) return -1;
    const unsigned b = p[k];
    if (b < (k == 1 ? low : 0x80u) || b > (k == 1 ? high : 0xBFu)) return 0;
  }
  return len;
}

// The position of the first byte from 0x80 on among the n bytes at p; n when there is none.
size_t firstHighByte(const char* p, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word & 0x8080808080808080ULL) break;
  }
  for (; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) >= 0x80) return i;
  return n;
}

// The bytes of a text file as UTF-8: a UTF-8 byte order mark dropped, UTF-16 converted.
class TextSource {
 public:
  TextSource(int fd, const std::string& fileName) : m_fd(fd), m_fileName(fileName) {
    m_head.resize(4096);
    m_head.resize(readRaw(reinterpret_cast<unsigned char*>(m_head.data()), m_head.size()));
    const auto* h = reinterpret_cast<const unsigned char*>(m_head.data());
    const size_t n = m_head.size();
    if (n >= 3 && h[0] == 0xEF && h[1] == 0xBB && h[2] == 0xBF) {
      m_headPos = 3;
    } else if (n >= 2 && h[0] == 0xFF && h[1] == 0xFE) {
      m_encoding = Encoding::Utf16LE;
      m_headPos = 2;
    } else if (n >= 2 && h[0] == 0xFE && h[1] == 0xFF) {
      m_encoding = Encoding::Utf16BE;
      m_headPos = 2;
    } else if (n >= 4 && h[0] != 0 && h[1] == 0 && h[2] != 0 && h[3] == 0) {
      m_encoding = Encoding::Utf16LE;  // text of Latin letters and digits without a mark
    } else if (n >= 4 && h[0] == 0 && h[1] != 0 && h[2] == 0 && h[3] != 0) {
      m_encoding = Encoding::Utf16BE;
    } else {
      // Text that is no UTF-8 is the 8-bit text of the systems that write it most (spreadsheets
      // on Windows save CSV files so): one byte that UTF-8 cannot hold decides the whole file.
      for (size_t i = m_headPos; i < n;) {
        const int len = h[i] < 0x80 ? 1 : utf8Length(h + i, n - i);
        if (len == 0) {
          m_encoding = Encoding::Cp1252;
          break;
        }
        if (len < 0) break;  // cut off by the end of the first bytes
        i += static_cast<size_t>(len);
      }
    }
  }

  // The bytes of the file read so far.
  long long passed() const { return m_passed; }

  // Up to `cap` (at least 8) bytes of text; 0 at the end of the file.
  size_t read(char* out, size_t cap) {
    if (m_encoding == Encoding::Utf8 || m_encoding == Encoding::Cp1252) return readBytes(out, cap);
    // Two bytes of UTF-16 give at most three of UTF-8, four bytes (a surrogate pair) four.
    const size_t want = std::max<size_t>(4, (cap / 3) * 2 & ~size_t{1});
    size_t produced = 0;
    while (produced == 0) {
      const size_t have = m_pending.size();
      if (have < want) {
        m_pending.resize(want);
        size_t got = 0;
        if (m_headPos < m_head.size()) {
          got = std::min(want - have, m_head.size() - m_headPos);
          std::memcpy(m_pending.data() + have, m_head.data() + m_headPos, got);
          m_headPos += got;
        } else {
          got = readRaw(m_pending.data() + have, want - have);
        }
        m_pending.resize(have + got);
        if (got == 0) m_atEnd = true;
      }
      size_t used = 0;
      produced = decode(out, used);
      m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(used));
      if (produced == 0 && m_atEnd) return 0;
    }
    return produced;
  }

 private:
  // The next raw bytes of the file, the first ones read included; 0 at its end.
  size_t readFile(char* out, size_t cap) {
    if (m_headPos < m_head.size()) {
      const size_t n = std::min(cap, m_head.size() - m_headPos);
      std::memcpy(out, m_head.data() + m_headPos, n);
      m_headPos += n;
      return n;
    }
    return readRaw(reinterpret_cast<unsigned char*>(out), cap);
  }

  // UTF-8 text passes as it is read; a byte that UTF-8 cannot hold, or a whole Windows-1252
  // file, is converted into m_converted, from which the text is then handed out.
  size_t readBytes(char* out, size_t cap) {
    for (;;) {
      if (m_convertedPos < m_converted.size()) {
        const size_t n = std::min(cap, m_converted.size() - m_convertedPos);
        std::memcpy(out, m_converted.data() + m_convertedPos, n);
        m_convertedPos += n;
        return n;
      }
      m_converted.clear();
      m_convertedPos = 0;
      // The start of a character that the previous read cut off comes first.
      const size_t carried = m_carry.size();
      std::memcpy(out, m_carry.data(), carried);
      m_carry.clear();
      const size_t got = readFile(out + carried, cap - carried);
      const size_t n = carried + got;
      if (n == 0) return 0;
      const auto* u = reinterpret_cast<const unsigned char*>(out);
      if (m_encoding == Encoding::Cp1252) {
        for (size_t i = 0; i < n; ++i) appendCp1252(m_converted, u[i]);
        continue;
      }
      size_t i = firstHighByte(out, n);
      if (i == n) return n;  // plain ASCII, the common case
      while (i < n) {
        const int len = u[i] < 0x80 ? 1 : utf8Length(u + i, n - i);
        if (len <= 0) break;
        i += static_cast<size_t>(len);
      }
      if (i == n) return n;
      if (utf8Length(u + i, n - i) < 0 && got > 0) {
        // A character cut off by the end of what was read: it comes whole with the next read.
        m_carry.assign(out + i, out + n);
        if (i > 0) return i;
        continue;
      }
      // A byte that UTF-8 cannot hold (or a character cut off by the end of the file): the text
      // before it is handed out now, the rest converted, every such byte read as Windows-1252.
      const size_t valid = i;
      while (i < n) {
        const int len = u[i] < 0x80 ? 1 : utf8Length(u + i, n - i);
        if (len > 0) {
          m_converted.append(out + i, static_cast<size_t>(len));
          i += static_cast<size_t>(len);
        } else if (len < 0 && got > 0) {
          m_carry.assign(out + i, out + n);
          break;
        } else {
          appendCp1252(m_converted, u[i++]);
        }
      }
      if (valid > 0) return valid;
    }
  }

  size_t readRaw(unsigned char* out, size_t size) {
    for (;;) {
      const ssize_t got = ::read(m_fd, out, size);
      if (got >= 0) {
        m_passed += got;
        return static_cast<size_t>(got);
      }
      if (errno == EINTR) continue;
      throw damagedFile(m_fileName, std::strerror(errno));
    }
  }

  unsigned unit(size_t i) const {
    const unsigned a = m_pending[i], b = m_pending[i + 1];
    return m_encoding == Encoding::Utf16LE ? (a | b << 8) : (a << 8 | b);
  }

  // Converts the whole units of m_pending; `used` receives the bytes taken.
  size_t decode(char* out, size_t& used) {
    size_t o = 0, i = 0;
    const size_t n = m_pending.size();
    while (i + 1 < n) {
      char32_t cp = unit(i);
      size_t step = 2;
      if (cp >= 0xD800 && cp <= 0xDBFF) {
        if (i + 3 >= n && !m_atEnd) break;  // its second half has not come yet
        const unsigned low = i + 3 < n ? unit(i + 2) : 0;
        if (low >= 0xDC00 && low <= 0xDFFF) {
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          step = 4;
        } else {
          cp = 0xFFFD;
        }
      } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
        cp = 0xFFFD;
      }
      if (cp < 0x80) {
        out[o++] = static_cast<char>(cp);
      } else if (cp < 0x800) {
        out[o++] = static_cast<char>(0xC0 | (cp >> 6));
        out[o++] = static_cast<char>(0x80 | (cp & 0x3F));
      } else if (cp < 0x10000) {
        out[o++] = static_cast<char>(0xE0 | (cp >> 12));
        out[o++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[o++] = static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        out[o++] = static_cast<char>(0xF0 | (cp >> 18));
        out[o++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out[o++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[o++] = static_cast<char>(0x80 | (cp & 0x3F));
      }
      i += step;
    }
    if (m_atEnd && i + 1 == n) i = n;  // an odd last byte is half a character: dropped
    used = i;
    return o;
  }

  int m_fd;
  const std::string& m_fileName;
  Encoding m_encoding = Encoding::Utf8;
  std::string m_head;  // the first bytes, read to tell the encoding
  size_t m_headPos = 0;
  std::vector<unsigned char> m_pending;  // UTF-16 bytes not yet converted
  std::string m_converted;  // 8-bit text converted to UTF-8, handed out from m_convertedPos
  size_t m_convertedPos = 0;
  std::string m_carry;  // the start of a UTF-8 character cut off by the end of a read
  bool m_atEnd = false;
  long long m_passed = 0;
};

}  // namespace

long long regularFileSize(const std::string& fileName) {
  struct stat st;
  if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_size);
}

void requireReadableFile(const std::string& fileName) {
  struct stat st;
  FileDescriptor fd(openRegular(fileName, st));
}

const char* lineStartFrom(const char* begin, const char* end, const char* p) {
  if (p <= begin) return begin;
  for (const char* q = p; q < end; ++q) {
    // A line starts after a line feed, or after a carriage return not followed by one.
    if (q[-1] == '\n' || (q[-1] == '\r' && *q != '\n')) return q;
  }
  return end;
}

void forEachLineRun(const std::string& fileName,
                    const std::function<long long(const char*, const char*)>& onRun,
                    const Progress& progress, size_t maxLine, LongLines longLines) {
  struct stat st;
  FileDescriptor fd(openRegular(fileName, st));
  TextSource source(fd.get(), fileName);

  // Reports come once a chunk, so a chunk is no larger than the stride of the reports. A short
  // file gets a buffer of its own size: every fresh page costs a fault, and on a virtual machine
  // a chunk's worth of them outweighs reading the file.
  constexpr size_t kChunk = static_cast<size_t>(kReadProgressBytes);
  const size_t size = static_cast<size_t>(st.st_size);
  std::vector<char> buffer(std::max<size_t>(size < kChunk ? size + 16 : kChunk, 64));
  ProgressCounter counter(progress, static_cast<long long>(size), kReadProgressBytes);
  size_t kept = 0;        // bytes of an unfinished line carried over from the previous chunk
  bool skipLf = false;    // the previous chunk ended in a carriage return
  bool skipLine = false;  // the rest of a line cut short is passed over
  long long lineNumber = 0;
  for (;;) {
    if (kept >= maxLine) {
      if (longLines == LongLines::Fail)
        throw Error("Line " + std::to_string(lineNumber + 1) + " of \"" + fileName +
                    "\" is longer than " + std::to_string(maxLine) + " bytes.");
      const long long took = onRun(buffer.data(), buffer.data() + maxLine);
      if (took < 0) return;
      lineNumber += took;
      kept = 0;
      skipLine = true;
    } else if (buffer.size() - kept < 16) {
      buffer.resize(std::min(buffer.size() * 2, maxLine + 16));  // a long line
    }
    const size_t got = source.read(buffer.data() + kept, buffer.size() - kept);
    counter.at(source.passed());
    if (got == 0) {
      if (kept > 0 && !skipLine) onRun(buffer.data(), buffer.data() + kept);
      return;
    }
    const char* const begin = buffer.data();
    const char* const end = begin + kept + got;
    const char* line = begin;
    if (skipLf) {
      skipLf = false;
      if (*line == '\n') ++line;
    }
    if (skipLine) {
      // The rest of the line cut short goes up to its end, which this chunk may not hold.
      const char* stop = line;
      while (stop < end && *stop != '\n' && *stop != '\r') ++stop;
      if (stop == end) {
        kept = 0;
        continue;
      }
      skipLine = false;
      line = stop + 1;
      if (*stop == '\r') {
        if (line == end)
          skipLf = true;
        else if (*line == '\n')
          ++line;
      }
    }
    // The whole lines of the chunk: up to its last line end.
    const char* runEnd = end;
    while (runEnd > line && runEnd[-1] != '\n' && runEnd[-1] != '\r') --runEnd;
    if (runEnd > line) {
      // A carriage return at the end of the chunk may be the first half of a line end.
      if (runEnd == end && runEnd[-1] == '\r') skipLf = true;
      const long long took = onRun(line, runEnd);
      if (took < 0) return;
      lineNumber += took;
    }
    kept = static_cast<size_t>(end - runEnd);
    if (kept > 0 && runEnd != begin) std::memmove(buffer.data(), runEnd, kept);
  }
}

void forEachLine(const std::string& fileName, const std::function<bool(std::string_view)>& onLine,
                 const Progress& progress, size_t maxLine, LongLines longLines) {
  forEachLineRun(
      fileName,
      [&onLine](const char* begin, const char* end) { return forEachLineOf(begin, end, onLine); },
      progress, maxLine, longLines);
}

}  // namespace statorium
