#include "core/io/xmlquick.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace statorium {

namespace {

using Table = std::array<bool, 256>;

template <typename Test>
constexpr Table table(Test test) {
  Table t{};
  for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = test(c);
  return t;
}

constexpr bool isLetter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The buffer keeps a zero byte after its data, which none of the tables below takes, so that the
// loops over them stop there without looking for the end of the data.

// Names are taken in ASCII only; the first character of a name, and the others.
constexpr Table kNameStart = table([](int c) { return isLetter(c) || c == '_'; });
constexpr Table kNameChar = table([](int c) {
  return isLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
});
constexpr Table kSpace =
    table([](int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
// Text taken as it stands: what needs a look of its own is markup and references, a carriage
// return (a line break to be made one), "]" (which may begin "]]>", refused in text), other
// control characters and the bytes of characters beyond ASCII.
constexpr Table kPlainText = table([](int c) {
  return (c >= 0x20 && c < 0x7f && c != '<' && c != '&' && c != ']') || c == '\t' || c == '\n';
});
// An attribute value's bytes taken as they stand, quotes included (its own one ends it).
constexpr Table kPlainValue =
    table([](int c) { return c >= 0x20 && c < 0x7f && c != '<' && c != '&'; });

bool isSpace(char c) {
  return kSpace[static_cast<unsigned char>(c)];
}

bool isBlankRun(const char* s, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (!isSpace(s[i])) return false;
  return true;
}

// The length of the character of XML encoded in UTF-8 at `p` (a byte beyond ASCII): 0 for a
// byte sequence that is none (overlong, a surrogate, beyond U+10FFFF, U+FFFE, U+FFFF), -1 when
// the buffer ends within it.
int utf8Length(const char* p, const char* e) {
  const auto byte = [&](int i) { return static_cast<unsigned char>(p[i]); };
  const unsigned c = byte(0);
  int n = 0;
  unsigned low = 0x80, high = 0xbf;
  if (c >= 0xc2 && c <= 0xdf) {
    n = 2;
  } else if (c >= 0xe0 && c <= 0xef) {
    n = 3;
    if (c == 0xe0) low = 0xa0;
    if (c == 0xed) high = 0x9f;
  } else if (c >= 0xf0 && c <= 0xf4) {
    n = 4;
    if (c == 0xf0) low = 0x90;
    if (c == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  for (int i = 1; i < n; ++i) {
    if (p + i >= e) return -1;
    const unsigned b = byte(i);
    if (b < (i == 1 ? low : 0x80u) || b > (i == 1 ? high : 0xbfu)) return 0;
  }
  if (c == 0xef && byte(1) == 0xbf && byte(2) >= 0xbe) return 0;
  return n;
}

bool isXmlChar(uint32_t c) {
  return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) ||
         (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
}

size_t encodeUtf8(uint32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xc0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3f));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xe0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out[2] = static_cast<char>(0x80 | (c & 0x3f));
    return 3;
  }
  out[0] = static_cast<char>(0xf0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3f));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
  out[3] = static_cast<char>(0x80 | (c & 0x3f));
  return 4;
}

// A reference is at most "&#x" and eight digits and ";" long.
constexpr ptrdiff_t kMaxReference = 12;

enum class Found : unsigned char { Yes, More, No };

// The character of the reference at `p` ("&"), and where it ends: a predefined entity or a
// character reference to a character of XML.
Found reference(const char* p, const char* e, uint32_t& c, const char*& next) {
  const char* const limit = std::min(e, p + kMaxReference);
  const void* semi = std::memchr(p + 1, ';', static_cast<size_t>(limit - (p + 1)));
  if (!semi) return e - p < kMaxReference ? Found::More : Found::No;
  next = static_cast<const char*>(semi) + 1;
  const std::string_view name(p + 1, static_cast<size_t>(next - 1 - (p + 1)));
  if (name == "lt") {
    c = '<';
  } else if (name == "gt") {
    c = '>';
  } else if (name == "amp") {
    c = '&';
  } else if (name == "quot") {
    c = '"';
  } else if (name == "apos") {
    c = '\'';
  } else if (name.size() >= 2 && name[0] == '#') {
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return Found::No;
    c = 0;
    for (char d : digits) {
      uint32_t v;
      if (d >= '0' && d <= '9')
        v = static_cast<uint32_t>(d - '0');
      else if (hex && d >= 'a' && d <= 'f')
        v = static_cast<uint32_t>(d - 'a' + 10);
      else if (hex && d >= 'A' && d <= 'F')
        v = static_cast<uint32_t>(d - 'A' + 10);
      else
        return Found::No;
      c = c * (hex ? 16 : 10) + v;
      if (c > 0x10ffff) return Found::No;
    }
    if (!isXmlChar(c)) return Found::No;
  } else {
    return Found::No;
  }
  return Found::Yes;
}

// Checks the characters of a comment's or an instruction's body from `q` up to the first
// `close` ("--" or "?>"); Yes with `q` past it.
Found body(const char*& q, const char* e, std::string_view close) {
  while (q < e) {
    const unsigned char c = static_cast<unsigned char>(*q);
    if (c == static_cast<unsigned char>(close[0])) {
      if (e - q < 2) return Found::More;
      if (q[1] == close[1]) {
        q += 2;
        return Found::Yes;
      }
      ++q;
    } else if (c >= 0x80) {
      const int n = utf8Length(q, e);
      if (n < 0) return Found::More;
      if (n == 0) return Found::No;
      q += n;
    } else if (c >= 0x20 || isSpace(static_cast<char>(c))) {
      ++q;
    } else {
      return Found::No;
    }
  }
  return Found::More;
}

// A name at `q`: a letter or "_", then letters, digits, "_", "." and "-", with at most one
// prefix before a ":" when `prefix`. Yes with `q` past it.
inline __attribute__((always_inline)) Found scanName(const char*& q, const char* e, bool prefix) {
  if (q == e) return Found::More;
  if (!kNameStart[static_cast<unsigned char>(*q)]) return Found::No;
  ++q;
  for (;;) {
    while (kNameChar[static_cast<unsigned char>(*q)]) ++q;
    if (q == e) return Found::More;
    if (*q != ':' || !prefix) return Found::Yes;
    prefix = false;
    if (++q == e) return Found::More;
    if (!kNameStart[static_cast<unsigned char>(*q)]) return Found::No;
    ++q;
  }
}

// Replaces the references and line breaks of the attribute value [s, end) in place, as the
// general parser does: a reference by its character, a carriage return with its line feed and
// any other line break or tab by one space. Returns the value's new end.
char* decodeValue(char* s, char* end) {
  char* w = s;
  for (const char* r = s; r < end;) {
    const char c = *r;
    if (c == '&') {
      uint32_t code = 0;
      const char* next = r;
      reference(r, end, code, next);  // found when the value was read
      w += encodeUtf8(code, w);
      r = next;
    } else if (c == '\r' || c == '\n' || c == '\t') {
      *w++ = ' ';
      r += c == '\r' && r + 1 < end && r[1] == '\n' ? 2 : 1;
    } else {
      *w++ = c;
      ++r;
    }
  }
  return w;
}

// The step for a token at `p` not found whole: more is needed when the buffer's end cut it,
// unless it is already longer than a token may be; else it is none the reader takes.
template <typename Step>
Step unfound(Found found, const char* p, const char* e) {
  return found == Found::More && e - p <= static_cast<ptrdiff_t>(kMaxXmlQuickToken) ? Step::More
                                                                                    : Step::GiveUp;
}

}  // namespace

XmlQuickStream::XmlQuickStream(XmlReader& reader) : m_reader(reader) {}

char* XmlQuickStream::buffer(size_t size) {
  if (m_state == State::Done || m_state == State::GaveUp) return nullptr;
  const size_t left = m_end - m_begin;
  // One byte more for the zero after the data.
  if (left + size + 1 > m_capacity) {
    const size_t capacity = std::max(left + size + 1, m_capacity * 2);
    std::unique_ptr<char[]> bigger(new char[capacity]);
    if (left) std::memcpy(bigger.get(), m_buffer.get() + m_begin, left);
    m_buffer = std::move(bigger);
    m_capacity = capacity;
  } else if (m_begin > 0 && left > 0) {
    std::memmove(m_buffer.get(), m_buffer.get() + m_begin, left);
  }
  m_begin = 0;
  m_end = left;
  return m_buffer.get() + m_end;
}

bool XmlQuickStream::parseBuffer(size_t size) {
  if (m_state == State::Done || m_state == State::GaveUp) return false;
  m_end += size;
  m_buffer[m_end] = '\0';
  parse();
  return m_state != State::Done && m_state != State::GaveUp;
}

bool XmlQuickStream::end() {
  if (m_state == State::Done) return true;
  // A document that stops short is damaged, and the general parser says how.
  giveUp();
  return false;
}

void XmlQuickStream::parse() {
  char* const base = m_buffer.get();
  const char* p = base + m_begin;
  const char* const e = base + m_end;
  Step step = Step::Done;
  while (p < e && step == Step::Done) {
    if (m_state == State::Content) {
      if (*p != '<')
        step = text(p, e);
      else if (e - p < 2)
        step = Step::More;
      else if (p[1] == '/')
        step = endTag(p, e);
      else if (p[1] == '!')
        step = comment(p, e);
      else if (p[1] == '?')
        step = instruction(p, e);
      else
        step = startTag(p, e);
    } else if (m_state == State::Prolog) {
      if (isSpace(*p))
        ++p;
      else if (*p != '<')
        step = Step::GiveUp;
      else if (e - p < 2)
        step = Step::More;
      else if (p[1] == '!')
        step = comment(p, e);
      else if (p[1] == '?')
        step = instruction(p, e);
      else
        step = startTag(p, e);
    } else if (m_state == State::Start) {
      step = declaration(p, e);
    } else {
      break;
    }
  }
  if (step == Step::GiveUp) giveUp();
  m_begin = static_cast<size_t>(p - base);
  keepText();  // the buffer moves before the next block
}

// The document's first bytes: a byte order mark of UTF-8 and the XML declaration, both
// optional. The declaration is taken only as version 1.0 in UTF-8.
XmlQuickStream::Step XmlQuickStream::declaration(const char*& p, const char* e) {
  const char* q = p;
  if (static_cast<unsigned char>(*q) == 0xef) {
    if (e - q < 3) return Step::More;
    if (q[1] != '\xbb' || q[2] != '\xbf') return Step::GiveUp;
    q += 3;
  }
  constexpr std::string_view open = "<?xml";
  const size_t seen = std::min(static_cast<size_t>(e - q), open.size() + 1);
  if (std::memcmp(q, open.data(), std::min(seen, open.size())) == 0) {
    if (seen <= open.size()) return Step::More;
    if (isSpace(q[open.size()])) {
      const std::string_view rest(q, static_cast<size_t>(e - q));
      const size_t close = rest.find("?>");
      if (close == std::string_view::npos) return unfound<Step>(Found::More, p, e);
      if (close > kMaxXmlQuickToken) return Step::GiveUp;
      // Its pseudo-attributes: version, then perhaps encoding, then perhaps standalone.
      const char* d = q + open.size();
      const char* const stop = q + close;
      const std::string_view names[] = {"version", "encoding", "standalone"};
      size_t next = 0;
      for (;;) {
        const char* blank = d;
        while (d < stop && isSpace(*d)) ++d;
        if (d == stop) break;
        if (d == blank) return Step::GiveUp;
        const char* nameStart = d;
        while (d < stop && isLetter(static_cast<unsigned char>(*d))) ++d;
        const std::string_view name(nameStart, static_cast<size_t>(d - nameStart));
        while (d < stop && isSpace(*d)) ++d;
        if (d == stop || *d != '=') return Step::GiveUp;
        ++d;
        while (d < stop && isSpace(*d)) ++d;
        if (d == stop || (*d != '"' && *d != '\'')) return Step::GiveUp;
        const char quote = *d++;
        const char* valueStart = d;
        while (d < stop && *d != quote) ++d;
        if (d == stop) return Step::GiveUp;
        std::string value(valueStart, static_cast<size_t>(d - valueStart));
        ++d;
        while (next < 3 && names[next] != name) {
          if (next == 0) return Step::GiveUp;  // the version comes first, always
          ++next;
        }
        if (next == 3) return Step::GiveUp;
        for (char& c : value) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        if ((next == 0 && value != "1.0") || (next == 1 && value != "UTF-8") ||
            (next == 2 && value != "YES" && value != "NO"))
          return Step::GiveUp;
        ++next;
      }
      if (next == 0) return Step::GiveUp;
      q = stop + 2;
    }
  }
  p = q;
  m_state = State::Prolog;
  return Step::Done;
}

XmlQuickStream::Step XmlQuickStream::startTag(const char*& p, const char* e) {
  const char* q = p + 1;
  Found found = scanName(q, e, true);
  if (found != Found::Yes) return unfound<Step>(found, p, e);
  const size_t nameSize = static_cast<size_t>(q - (p + 1));
  size_t count = 0;
  bool empty = false;
  for (;;) {
    const char* blank = q;
    while (isSpace(*q)) ++q;
    if (q == e) return unfound<Step>(Found::More, p, e);
    if (*q == '>') {
      ++q;
      break;
    }
    if (*q == '/') {
      if (e - q < 2) return unfound<Step>(Found::More, p, e);
      if (q[1] != '>') return Step::GiveUp;
      q += 2;
      empty = true;
      break;
    }
    if (q == blank || count == kMaxQuickAttributes) return Step::GiveUp;
    Attribute& a = m_attributes[count];
    a.decode = false;
    a.nameBegin = static_cast<size_t>(q - p);
    found = scanName(q, e, true);
    if (found != Found::Yes) return unfound<Step>(found, p, e);
    a.nameEnd = static_cast<size_t>(q - p);
    while (isSpace(*q)) ++q;
    if (q == e) return unfound<Step>(Found::More, p, e);
    if (*q++ != '=') return Step::GiveUp;
    while (isSpace(*q)) ++q;
    if (q == e) return unfound<Step>(Found::More, p, e);
    const char quote = *q++;
    if (quote != '"' && quote != '\'') return Step::GiveUp;
    a.valueBegin = static_cast<size_t>(q - p);
    for (;;) {
      while (*q != quote && kPlainValue[static_cast<unsigned char>(*q)]) ++q;
      if (q == e) return unfound<Step>(Found::More, p, e);
      const unsigned char c = static_cast<unsigned char>(*q);
      if (c == static_cast<unsigned char>(quote)) break;
      if (c == '&') {
        uint32_t code;
        const char* next;
        found = reference(q, e, code, next);
        if (found != Found::Yes) return unfound<Step>(found, p, e);
        q = next;
        a.decode = true;
      } else if (c == '\t' || c == '\n' || c == '\r') {
        ++q;
        a.decode = true;
      } else if (c >= 0x80) {
        const int n = utf8Length(q, e);
        if (n < 0) return unfound<Step>(Found::More, p, e);
        if (n == 0) return Step::GiveUp;
        q += n;
      } else {
        return Step::GiveUp;  // "<" or a control character
      }
    }
    a.valueEnd = static_cast<size_t>(q - p);
    ++q;
    const size_t size = a.nameEnd - a.nameBegin;
    for (size_t i = 0; i < count; ++i) {
      const Attribute& b = m_attributes[i];
      if (b.nameEnd - b.nameBegin == size &&
          std::memcmp(p + b.nameBegin, p + a.nameBegin, size) == 0)
        return Step::GiveUp;
    }
    ++count;
  }
  if (q - p > static_cast<ptrdiff_t>(kMaxXmlQuickToken)) return Step::GiveUp;
  // The names of the open elements are held as a token is: a few bytes in any sheet.
  if (m_reader.m_depth == kMaxXmlDepth || m_namesSize + nameSize > kMaxXmlQuickToken)
    return Step::GiveUp;

  // The tag is well formed: its names and values are ended in place, as the reader takes them.
  char* const tag = const_cast<char*>(p);
  for (size_t i = 0; i < count; ++i) {
    const Attribute& a = m_attributes[i];
    tag[a.nameEnd] = '\0';
    char* const value = tag + a.valueBegin;
    if (a.decode)
      *decodeValue(value, tag + a.valueEnd) = '\0';
    else
      tag[a.valueEnd] = '\0';
    m_attributeTexts[2 * i] = tag + a.nameBegin;
    m_attributeTexts[2 * i + 1] = value;
  }
  m_attributeTexts[2 * count] = nullptr;
  tag[1 + nameSize] = '\0';
  p = q;

  m_runBytes = 0;
  flush();
  if (m_state == State::Prolog) m_state = State::Content;
  // The name is kept for its end tag, in the stack of names.
  const int depth = m_reader.m_depth++;
  m_nameStarts[static_cast<size_t>(depth)] = m_namesSize;
  if (m_namesSize + nameSize > m_names.size())
    m_names.resize(std::max(2 * m_names.size(), m_namesSize + nameSize + 1024));
  char* const kept = m_names.data() + m_namesSize;
  for (size_t i = 0; i < nameSize; ++i) kept[i] = tag[1 + i];
  m_namesSize += nameSize;
  m_reader.start(std::string_view(tag + 1, nameSize), m_attributeTexts.data());
  if (m_reader.finished()) {
    m_state = State::Done;
    return Step::Done;
  }
  if (empty) closeElement();
  return Step::Done;
}

XmlQuickStream::Step XmlQuickStream::endTag(const char*& p, const char* e) {
  const char* q = p + 2;
  const Found found = scanName(q, e, true);
  if (found != Found::Yes) return unfound<Step>(found, p, e);
  const char* const name = p + 2;
  const size_t size = static_cast<size_t>(q - name);
  while (isSpace(*q)) ++q;
  if (q == e) return unfound<Step>(Found::More, p, e);
  if (*q != '>' || m_reader.m_depth == 0) return Step::GiveUp;
  // It closes the element open last.
  const size_t start = m_nameStarts[static_cast<size_t>(m_reader.m_depth - 1)];
  if (m_namesSize - start != size) return Step::GiveUp;
  const char* const open = m_names.data() + start;
  for (size_t i = 0; i < size; ++i)
    if (open[i] != name[i]) return Step::GiveUp;
  p = q + 1;
  m_runBytes = 0;
  closeElement();
  return Step::Done;
}

// The element at the reader's depth ends.
void XmlQuickStream::closeElement() {
  flush();
  m_reader.end();
  // What follows the root is of no interest, whatever it is.
  m_namesSize = m_nameStarts[static_cast<size_t>(--m_reader.m_depth)];
  if (m_reader.m_depth == 0) m_reader.finish();
  if (m_reader.finished()) m_state = State::Done;
}

XmlQuickStream::Step XmlQuickStream::comment(const char*& p, const char* e) {
  if (e - p < 4) return Step::More;
  if (p[2] != '-' || p[3] != '-') return Step::GiveUp;  // a document type or a CDATA section
  const char* q = p + 4;
  const Found found = body(q, e, "--");
  if (found == Found::More) return unfound<Step>(Found::More, p, e);
  if (found == Found::No) return Step::GiveUp;
  // "--" ends a comment, and only with ">".
  if (q == e) return unfound<Step>(Found::More, p, e);
  if (*q != '>' || q + 1 - p > static_cast<ptrdiff_t>(kMaxXmlQuickToken)) return Step::GiveUp;
  p = q + 1;
  m_runBytes = 0;
  return Step::Done;
}

XmlQuickStream::Step XmlQuickStream::instruction(const char*& p, const char* e) {
  const char* q = p + 2;
  Found found = scanName(q, e, false);
  if (found != Found::Yes) return unfound<Step>(found, p, e);
  // "xml" in any case names no instruction: a declaration belongs at the very start.
  const char* target = p + 2;
  if (q - target == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
      (target[2] | 0x20) == 'l')
    return Step::GiveUp;
  // The target ends the instruction, or a blank sets it apart from the rest.
  if (*q == '?') {
    if (e - q < 2) return unfound<Step>(Found::More, p, e);
    if (q[1] != '>') return Step::GiveUp;
  } else if (!isSpace(*q)) {
    return Step::GiveUp;
  }
  found = body(q, e, "?>");
  if (found == Found::More) return unfound<Step>(Found::More, p, e);
  if (found == Found::No || q - p > static_cast<ptrdiff_t>(kMaxXmlQuickToken)) return Step::GiveUp;
  p = q;
  m_runBytes = 0;
  return Step::Done;
}

XmlQuickStream::Step XmlQuickStream::text(const char*& p, const char* e) {
  if (!m_inRun) {
    m_inRun = true;
    m_wanted = m_reader.wantsText();
  }
  if (m_viewSize == 0 && m_run.empty()) {
    // The common run: plain text up to the next tag, taken where it lies.
    const char* s = p;
    while (kPlainText[static_cast<unsigned char>(*p)]) ++p;
    const size_t n = static_cast<size_t>(p - s);
    m_runBytes += n;
    if (m_runBytes > kMaxXmlQuickToken) return Step::GiveUp;
    if (m_wanted && n > 0) {
      m_view = s;
      m_viewSize = n;
      m_runBlank = isBlankRun(s, n);
    }
    if (p == e || *p == '<') return Step::Done;
  }
  for (;;) {
    const char* s = p;
    while (kPlainText[static_cast<unsigned char>(*p)]) ++p;
    if (p > s) addText(s, static_cast<size_t>(p - s), true);
    m_runBytes += static_cast<size_t>(p - s);
    if (m_runBytes > kMaxXmlQuickToken) return Step::GiveUp;
    if (p == e || *p == '<') return Step::Done;
    const unsigned char c = static_cast<unsigned char>(*p);
    const char* next = p + 1;
    if (c == '&') {
      uint32_t code;
      const Found found = reference(p, e, code, next);
      if (found == Found::More) return Step::More;
      if (found == Found::No) return Step::GiveUp;
      char utf8[4];
      addText(utf8, encodeUtf8(code, utf8), false);
    } else if (c == '\r') {
      // A carriage return and the line feed after it make one line feed.
      if (p + 1 == e) return Step::More;
      if (p[1] == '\n') ++next;
      addText("\n", 1, false);
    } else if (c == ']') {
      if (e - p < 3) return Step::More;
      if (p[1] == ']' && p[2] == '>') return Step::GiveUp;
      addText(p, 1, true);
    } else if (c >= 0x80) {
      const int n = utf8Length(p, e);
      if (n < 0) return Step::More;
      if (n == 0) return Step::GiveUp;
      next = p + n;
      addText(p, static_cast<size_t>(n), true);
    } else {
      return Step::GiveUp;  // a control character
    }
    m_runBytes += static_cast<size_t>(next - p);
    p = next;
  }
}

// Adds a piece of the current run of text, when the reader takes it: `stays` when it lies in
// the buffer, where the run is left as long as it is one piece there.
void XmlQuickStream::addText(const char* s, size_t n, bool stays) {
  if (!m_wanted) return;
  m_runBlank = m_runBlank && isBlankRun(s, n);
  if (stays && m_run.empty()) {
    if (m_viewSize == 0) {
      m_view = s;
      m_viewSize = n;
      return;
    }
    if (m_view + m_viewSize == s) {
      m_viewSize += n;
      return;
    }
  }
  keepText();
  appendXmlText(m_run, std::string_view(s, n));
}

// Copies the run of text out of the buffer.
void XmlQuickStream::keepText() {
  if (m_viewSize == 0) return;
  appendXmlText(m_run, std::string_view(m_view, m_viewSize));
  m_viewSize = 0;
}

// Tells the reader the text since the last tag, as XmlStream does: a run of blanks only is
// left out.
void XmlQuickStream::flushRun() {
  if (m_viewSize > 0) {
    if (!m_runBlank)
      m_reader.text(std::string_view(m_view, std::min(m_viewSize, kMaxXmlTextBytes)));
    m_viewSize = 0;
  } else if (!m_run.empty()) {
    if (!m_runBlank) m_reader.text(m_run);
    m_run.clear();
  }
  m_runBlank = true;
  m_inRun = false;
}

}  // namespace statorium
