/*
 * Edits a report's list of entries, writes a report as JSON, reads it back strictly, and builds
 * statorium-cli command lines that repeat an entry. Writing runs writeEntry for each entry and
 * stores picture bytes as base64. Reading parses the text with JsonReader into a Json tree, then
 * Members takes each expected member exactly once, so a missing, mistyped or unknown member
 * becomes a "damaged" Error that gives the reason. loadReport reads the file under
 * kReportFileLimit before parsing, and saveReport writes through SafeFileWriter and commits at the
 * end. The argument builders return word lists, which cliCommandLine quotes for a shell.
 */
#include "core/session/report.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/base/errors.h"
#include "core/io/safefile.h"

namespace statorium {

bool Report::moveUp(std::size_t index) {
  // Index 0 has nothing above it, and an index past the end changes nothing; both return false.
  if (index == 0 || index >= m_entries.size()) return false;
  std::swap(m_entries[index - 1], m_entries[index]);
  return true;
}

bool Report::moveDown(std::size_t index) {
  // The last entry has nothing below it: with 3 entries, index 2 returns false.
  if (index + 1 >= m_entries.size()) return false;
  std::swap(m_entries[index], m_entries[index + 1]);
  return true;
}

bool Report::remove(std::size_t index) {
  if (index >= m_entries.size()) return false;
  // Every later entry moves up by one index.
  m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

bool Report::setNote(std::size_t index, std::string note) {
  if (index >= m_entries.size()) return false;
  m_entries[index].note = std::move(note);
  return true;
}

// --- base64 ---

namespace {
// The standard base64 alphabet, indexed by 6-bit values 0..63.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kBase64. Any other character, '=' included, gives -1, which fromBase64 treats as
// invalid.
int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string toBase64(const std::string& bytes) {
  std::string out;
  // Four characters for every started group of three bytes: 5 bytes reserve (7/3)*4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Only whole groups of three go through here. The form i + 2 < size stays correct for 0 or 1
  // byte.
  for (; i + 2 < bytes.size(); i += 3) {
    // Three bytes are packed into 24 bits, then cut into four 6-bit indices.
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kBase64[v >> 18];
    out += kBase64[(v >> 12) & 63];
    out += kBase64[(v >> 6) & 63];
    out += kBase64[v & 63];
  }
  // One or two bytes remain and are padded with '=' to four characters. "M" gives "TQ==".
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                       (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0u);
    out += kBase64[v >> 18];
    out += kBase64[(v >> 12) & 63];
    out += two ? kBase64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

bool fromBase64(const std::string& text, std::string& bytes) {
  bytes.clear();
  // Only whole groups of four are accepted. Empty text gives no bytes and returns true.
  if (text.size() % 4 != 0) return false;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Padding is counted only in the last group: "x=" at the end is 1 and "==" is 2. An '='
    // anywhere else fails through base64Value.
    const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
    int v[4];
    for (int k = 0; k < 4; ++k) {
      // Padded positions count as 0 so that they do not fail.
      v[k] = k >= 4 - pad ? 0 : base64Value(text[i + k]);
      if (v[k] < 0) return false;
    }
    const unsigned n =
        unsigned(v[0]) << 18 | unsigned(v[1]) << 12 | unsigned(v[2]) << 6 | unsigned(v[3]);
    // Each padding sign means one byte less: pad 2 gives 1 byte and pad 1 gives 2 bytes.
    bytes += static_cast<char>(n >> 16);
    if (pad < 2) bytes += static_cast<char>((n >> 8) & 255);
    if (pad < 1) bytes += static_cast<char>(n & 255);
    // The bits a padded group leaves over must be zero, so that one text means one file.
    if ((pad == 1 && (v[2] & 3)) || (pad == 2 && (v[1] & 15))) return false;
  }
  return true;
}

// --- JSON writing ---

namespace {

void writeString(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

// Writes ["a", "b"] on one line.
void writeStrings(std::string& out, const std::vector<std::string>& list) {
  out += '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += ", ";
    writeString(out, list[i]);
  }
  out += ']';
}

// Writes `"name": ` with the indentation of an entry's member.
void member(std::string& out, const char* name, bool first = false) {
  // The first member opens without a comma. Every member starts on its own line, indented four
  // spaces.
  out += first ? "\n    " : ",\n    ";
  writeString(out, name);
  out += ": ";
}

void writeEntry(std::string& out, const ReportEntry& e) {
  out += "  {";
  // The reader looks members up by name, so this order only shapes the text.
  const std::pair<const char*, const std::string*> strings[] = {
      {"title", &e.title}, {"file", &e.file},       {"property", &e.property}, {"time", &e.time},
      {"note", &e.note},   {"command", &e.command}, {"sha256", &e.sha256}};
  bool first = true;
  for (const auto& [name, value] : strings) {
    member(out, name, first);
    first = false;
    writeString(out, *value);
  }
  // Each setting is written as a two-string array [name, value], which entryOf requires.
  member(out, "settings");
  out += '[';
  for (std::size_t i = 0; i < e.settings.size(); ++i) {
    if (i) out += ", ";
    writeStrings(out, {e.settings[i].first, e.settings[i].second});
  }
  out += ']';
  // The objects of a list member, one per line: `{"caption": ...` and what `rest` writes.
  const auto objects = [&out](const char* name, std::size_t count, const char* firstKey,
                              const std::function<void(std::size_t)>& rest) {
    member(out, name);
    out += '[';
    for (std::size_t i = 0; i < count; ++i) {
      // Each object of a list goes on its own line, indented six spaces.
      out += i ? ",\n      {\"" : "\n      {\"";
      out += firstKey;
      out += "\": ";
      rest(i);
      out += '}';
    }
    out += ']';
  };
  objects("texts", e.texts.size(), "caption", [&](std::size_t i) {
    writeString(out, e.texts[i].caption);
    out += ", \"lines\": ";
    writeStrings(out, e.texts[i].lines);
  });
  objects("grids", e.grids.size(), "caption", [&](std::size_t i) {
    writeString(out, e.grids[i].caption);
    out += ", \"cells\": [";
    for (std::size_t r = 0; r < e.grids[i].cells.size(); ++r) {
      // Each grid row goes on its own line, indented eight spaces.
      out += r ? ",\n        " : "\n        ";
      writeStrings(out, e.grids[i].cells[r]);
    }
    out += ']';
  });
  objects("verdicts", e.verdicts.size(), "text", [&](std::size_t i) {
    writeString(out, e.verdicts[i].text);
    out += ", \"p\": ";
    writeString(out, e.verdicts[i].p);
  });
  objects("pictures", e.pictures.size(), "caption", [&](std::size_t i) {
    writeString(out, e.pictures[i].caption);
    out += ", \"format\": ";
    writeString(out, e.pictures[i].format);
    out += ", \"base64\": ";
    writeString(out, toBase64(e.pictures[i].data));
    // An empty vector picture is left out. The reader then decodes "" to empty bytes.
    if (e.pictures[i].vector.empty()) return;
    out += ", \"vector\": ";
    writeString(out, toBase64(e.pictures[i].vector));
  });
  out += "\n  }";
}

}  // namespace

std::string reportToJson(const Report& report) {
  // reportFromJson checks this format name and version.
  std::string out = "{\"format\": \"statorium-report\", \"version\": 1, \"entries\": [";
  for (std::size_t i = 0; i < report.size(); ++i) {
    out += i ? ",\n" : "\n";
    writeEntry(out, report.entries()[i]);
  }
  // An empty report ends as "entries": []}, and any other report closes on its own line.
  out += report.empty() ? "]}\n" : "\n]}\n";
  return out;
}

// --- JSON reading ---

namespace {

// A parsed JSON value; the report needs strings, arrays, objects and one integer.
struct Json {
  // parse gives every value one of the first four kinds. Other is only the default.
  enum class Kind { String, Number, Array, Object, Other } kind = Kind::Other;
  std::string text;  // a string's value, a number's digits
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;
};

class JsonReader {
 public:
  // The top object is depth 0. The deepest value the report holds, a grid cell, is at depth 7.
  static constexpr int kDepthLimit = 16;

  explicit JsonReader(const std::string& text) : m_text(text) {}

  Json document() {
    Json value = parse(0);
    skipBlanks();
    // Anything but blanks after the value makes the text fail.
    if (m_pos != m_text.size()) fail("text after the end of the report");
    return value;
  }

  [[noreturn]] void fail(const std::string& why) const {
    // The position is counted from 1.
    throw ReaderFailure{why + " at byte " + std::to_string(m_pos + 1)};
  }

  // reportFromJson catches this and turns it into an Error.
  struct ReaderFailure {
    std::string why;
  };

 private:
  // Skips JSON's four whitespace characters only.
  void skipBlanks() {
    while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' ||
                                     m_text[m_pos] == '\r' || m_text[m_pos] == '\t'))
      ++m_pos;
  }

  // Fails at the end of the text, so no caller reads past it.
  char peek() {
    skipBlanks();
    if (m_pos >= m_text.size()) fail("unexpected end");
    return m_text[m_pos];
  }

  void expect(char c) {
    if (peek() != c) fail(std::string("'") + c + "' expected");
    ++m_pos;
  }

  Json parse(int depth) {
    if (depth > kDepthLimit) fail("nesting too deep");
    Json v;
    const char c = peek();
    if (c == '"') {
      v.kind = Json::Kind::String;
      v.text = parseString();
    } else if (c == '[') {
      v.kind = Json::Kind::Array;
      ++m_pos;
      // Handles an empty array. A trailing comma, as in [1,], fails because ']' cannot start a
      // value.
      if (peek() == ']') {
        ++m_pos;
        return v;
      }
      for (;;) {
        v.items.push_back(parse(depth + 1));
        if (peek() == ',') {
          ++m_pos;
          continue;
        }
        expect(']');
        break;
      }
    } else if (c == '{') {
      v.kind = Json::Kind::Object;
      ++m_pos;
      if (peek() == '}') {
        ++m_pos;
        return v;
      }
      for (;;) {
        if (peek() != '"') fail("a member's name expected");
        std::string name = parseString();
        // A repeated name is rejected here, because the Members map would otherwise keep only one
        // of them.
        for (const auto& m : v.members)
          if (m.first == name) fail("member \"" + name + "\" given twice");
        expect(':');
        v.members.emplace_back(std::move(name), parse(depth + 1));
        if (peek() == ',') {
          ++m_pos;
          continue;
        }
        expect('}');
        break;
      }
    } else if (c >= '0' && c <= '9') {
      v.kind = Json::Kind::Number;
      // Takes at most 9 digits. A tenth digit stops the loop, and the check after it fails, so
      // "1234567890" is refused.
      while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9' &&
             v.text.size() < 9)
        v.text += m_text[m_pos++];
      // Also refuses "1.5", "1e3" and "12-".
      if (m_pos < m_text.size() && std::strchr("0123456789.eE+-", m_text[m_pos]))
        fail("a whole number of at most 9 digits expected");
    } else {
      fail("a string, an array, an object or a number expected");
    }
    return v;
  }

  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  unsigned parseHex4() {
    if (m_pos + 4 > m_text.size()) fail("bad \\u escape");
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) {
      const int h = hexValue(m_text[m_pos++]);
      if (h < 0) fail("bad \\u escape");
      v = v << 4 | unsigned(h);
    }
    return v;
  }

  // Encodes a code point as 1 to 4 UTF-8 bytes by range: U+00E9 gives C3 A9.
  static void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | cp >> 6);
      out += static_cast<char>(0x80 | (cp & 63));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | cp >> 12);
      out += static_cast<char>(0x80 | ((cp >> 6) & 63));
      out += static_cast<char>(0x80 | (cp & 63));
    } else {
      out += static_cast<char>(0xF0 | cp >> 18);
      out += static_cast<char>(0x80 | ((cp >> 12) & 63));
      out += static_cast<char>(0x80 | ((cp >> 6) & 63));
      out += static_cast<char>(0x80 | (cp & 63));
    }
  }

  // Must be called with m_pos on the opening quote.
  std::string parseString() {
    ++m_pos;  // the opening quote
    std::string out;
    for (;;) {
      if (m_pos >= m_text.size()) fail("unterminated string");
      const unsigned char c = static_cast<unsigned char>(m_text[m_pos++]);
      if (c == '"') return out;
      // Raw control bytes must be escaped inside JSON strings.
      if (c < 0x20) fail("control character in a string");
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (m_pos >= m_text.size()) fail("unterminated string");
      const char e = m_text[m_pos++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned cp = parseHex4();
          if (cp >= 0xD800 && cp < 0xDC00) {
            if (m_pos + 2 > m_text.size() || m_text[m_pos] != '\\' || m_text[m_pos + 1] != 'u')
              fail("lone surrogate in a string");
            m_pos += 2;
            const unsigned low = parseHex4();
            if (low < 0xDC00 || low >= 0xE000) fail("lone surrogate in a string");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp < 0xE000) {
            fail("lone surrogate in a string");
          }
          appendUtf8(out, cp);
          break;
        }
        default:
          fail("bad escape in a string");
      }
    }
  }

  // The reader holds a reference, so the text must outlive it. reportFromJson keeps its argument
  // alive for the whole parse.
  const std::string& m_text;
  std::size_t m_pos = 0;
};

using Failure = JsonReader::ReaderFailure;

// The members of an object, each taken once; whatever is left at the end is unknown.
class Members {
 public:
  // The map points into `object`, which must outlive this Members. Names are unique, because the
  // reader rejects repeats.
  Members(const Json& object, const std::string& what) : m_what(what) {
    if (object.kind != Json::Kind::Object) throw Failure{what + " is not an object"};
    for (const auto& [name, value] : object.members) m_left.emplace(name, &value);
  }

  // Taking a member removes it, so that done() sees only unknown ones. A missing member or one of
  // the wrong kind throws.
  const Json& take(const std::string& name, Json::Kind kind) {
    auto it = m_left.find(name);
    if (it == m_left.end()) throw Failure{m_what + " has no \"" + name + "\""};
    const Json* v = it->second;
    m_left.erase(it);
    if (v->kind != kind) throw Failure{"\"" + name + "\" of " + m_what + " has the wrong kind"};
    return *v;
  }

  std::string string(const std::string& name) { return take(name, Json::Kind::String).text; }
  /// A string member that may be left out: "" then.
  std::string optionalString(const std::string& name) {
    // An absent member gives "". A present one of the wrong kind still fails.
    return m_left.count(name) ? string(name) : std::string();
  }

  const std::vector<Json>& array(const std::string& name) {
    return take(name, Json::Kind::Array).items;
  }

  // The map is sorted, so the leftover name that comes first alphabetically is the one reported.
  void done() const {
    if (!m_left.empty())
      throw Failure{m_what + " has an unknown member \"" + m_left.begin()->first + "\""};
  }

 private:
  std::string m_what;
  std::map<std::string, const Json*> m_left;
};

std::vector<std::string> stringsOf(const Json& v, const std::string& what) {
  if (v.kind != Json::Kind::Array) throw Failure{what + " is not an array"};
  std::vector<std::string> out;
  for (const Json& item : v.items) {
    if (item.kind != Json::Kind::String) throw Failure{what + " holds a non-string"};
    out.push_back(item.text);
  }
  return out;
}

ReportEntry entryOf(const Json& v, std::size_t index) {
  // Entries are counted from 1 in messages.
  const std::string what = "entry " + std::to_string(index + 1);
  Members m(v, what);
  ReportEntry e;
  e.title = m.string("title");
  e.file = m.string("file");
  e.property = m.string("property");
  e.time = m.string("time");
  e.note = m.string("note");
  e.command = m.string("command");
  e.sha256 = m.string("sha256");
  for (const Json& pair : m.array("settings")) {
    std::vector<std::string> s = stringsOf(pair, "a setting of " + what);
    // Each setting must have exactly two strings.
    if (s.size() != 2) throw Failure{"a setting of " + what + " is not a [name, value] pair"};
    e.settings.emplace_back(std::move(s[0]), std::move(s[1]));
  }
  for (const Json& t : m.array("texts")) {
    Members tm(t, "a text of " + what);
    ReportText text{tm.string("caption"), stringsOf(tm.take("lines", Json::Kind::Array), what)};
    tm.done();
    e.texts.push_back(std::move(text));
  }
  for (const Json& g : m.array("grids")) {
    Members gm(g, "a grid of " + what);
    ReportGrid grid;
    grid.caption = gm.string("caption");
    for (const Json& row : gm.array("cells")) grid.cells.push_back(stringsOf(row, what));
    gm.done();
    e.grids.push_back(std::move(grid));
  }
  for (const Json& d : m.array("verdicts")) {
    Members dm(d, "a verdict of " + what);
    ReportVerdict verdict{dm.string("text"), dm.string("p")};
    dm.done();
    e.verdicts.push_back(std::move(verdict));
  }
  for (const Json& p : m.array("pictures")) {
    Members pm(p, "a picture of " + what);
    ReportPicture picture;
    picture.caption = pm.string("caption");
    picture.format = pm.string("format");
    // base64 is required and vector is optional. An absent vector decodes from "" to empty bytes
    // and succeeds.
    if (!fromBase64(pm.string("base64"), picture.data) ||
        !fromBase64(pm.optionalString("vector"), picture.vector))
      throw Failure{"a picture of " + what + " is not valid base64"};
    // Called after every known member is taken, so any extra member fails.
    pm.done();
    e.pictures.push_back(std::move(picture));
  }
  m.done();
  return e;
}

Error damagedReport(const std::string& fileName, const std::string& why) {
  return Error("The report \"" + fileName + "\" is damaged: " + why + ".");
}

}  // namespace

Report reportFromJson(const std::string& text, const std::string& fileName) {
  // The size is checked before any parsing.
  if (text.size() > kReportFileLimit) throw damagedReport(fileName, "it is too large");
  Report report;
  try {
    JsonReader reader(text);
    const Json document = reader.document();
    Members top(document, "the report");
    // The format is checked before the version, so JSON from some other program gets "not a
    // Statorium report".
    if (top.string("format") != "statorium-report") throw Failure{"it is not a Statorium report"};
    // The version is compared as its digits: only "1" passes, and "01" fails.
    if (top.take("version", Json::Kind::Number).text != "1")
      throw Failure{"it is of a version this program does not know"};
    const std::vector<Json>& entries = top.array("entries");
    for (std::size_t i = 0; i < entries.size(); ++i) report.add(entryOf(entries[i], i));
    top.done();
  } catch (const Failure& failure) {
    throw damagedReport(fileName, failure.why);
  }
  return report;
}

void saveReport(const Report& report, const std::string& fileName) {
  SafeFileWriter writer(fileName);
  writer.write(reportToJson(report));
  writer.commit();
}

Report loadReport(const std::string& fileName) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  struct stat st {};
  // A directory is refused up front with EISDIR's message. A failed stat is left to fopen, which
  // reports its own errno.
  if (::stat(fileName.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    throw cannotOpenFile(fileName, std::strerror(EISDIR));
  std::unique_ptr<std::FILE, Closer> file(std::fopen(fileName.c_str(), "rb"));
  if (!file) throw cannotOpenFile(fileName, std::strerror(errno));
  std::string text;
  char buffer[65536];
  for (;;) {
    // Reads in 64 KiB chunks. The limit is checked after each chunk, so at most one chunk beyond
    // it is ever held.
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    text.append(buffer, n);
    if (text.size() > kReportFileLimit) throw damagedReport(fileName, "it is too large");
    // A short read means end of file or an error, and ferror tells the two apart.
    if (n < sizeof buffer) {
      if (std::ferror(file.get())) throw cannotOpenFile(fileName, std::strerror(errno));
      break;
    }
  }
  return reportFromJson(text, fileName);
}

// --- command lines ---

std::string shellQuote(const std::string& argument) {
  // An empty argument must still reach the shell as an argument.
  if (argument.empty()) return "''";
  bool plain = true;
  for (unsigned char c : argument)
    if (!(std::isalnum(c) || std::strchr("-_./:=,+@%", c))) plain = false;
  if (plain) return argument;
  std::string out = "'";
  for (char c : argument) {
    // A single quote cannot appear inside single quotes, so each one closes, escapes and reopens:
    // it's becomes 'it'\''s'.
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

std::string cliCommandLine(const std::vector<std::string>& arguments) {
  // {"describe", "my file.csv"} gives statorium-cli describe 'my file.csv'.
  std::string line = "statorium-cli";
  for (const std::string& a : arguments) {
    line += ' ';
    line += shellQuote(a);
  }
  return line;
}

std::string notRepeatable(const std::string& why) {
  return "Not repeatable from the file alone: " + why + ".";
}

std::string withPValuesOption(const std::string& command) {
  // The experiment's --p-values adds rows to its grids, which the window keeps in the hints: its
  // entry holds the verdicts alone, and its command prints them so.
  static const char* const kWithVerdicts[] = {"describe", "two-series", "many-series",
                                              "nd-similarity", "twod", "regression",
                                              "generate"};
  const std::string program = "statorium-cli ";
  // Searches anywhere in the text, because a sentence may come before the command.
  const size_t at = command.find(program);
  if (at == std::string::npos) return command;
  const size_t begin = at + program.size();
  // Takes the subcommand up to the next space. With no space, find gives npos and substr runs to
  // the end.
  const std::string name = command.substr(begin, command.find(' ', begin) - begin);
  for (const char* known : kWithVerdicts)
    // The command ends the text (a sentence before it, when it repeats a like run).
    if (name == known) return command + " --p-values";
  return command;
}

// Names the steps in order, separated by commas; power carries its argument: "power 2, ln".
std::string transformText(const std::vector<DescribeStep>& steps) {
  std::string text;
  for (const DescribeStep& s : steps) {
    if (!text.empty()) text += ", ";
    switch (s.kind) {
      case DescribeStep::Kind::Power:
        text += "power " + s.argument;
        break;
      case DescribeStep::Kind::Ln:
        text += "ln";
        break;
      case DescribeStep::Kind::Exp:
        text += "exp";
        break;
      case DescribeStep::Kind::Standard:
        text += "standard";
        break;
      case DescribeStep::Kind::Move:
        text += "move";
        break;
    }
  }
  return text;
}

std::vector<std::string> describeArguments(const DescribeSettings& s) {
  std::vector<std::string> a = {"describe", s.file};
  if (!s.property.empty()) a.insert(a.end(), {"--property", s.property});
  if (!s.header.empty()) a.insert(a.end(), {"--header", s.header});
  if (!s.classes.empty()) a.insert(a.end(), {"--classes", s.classes});
  if (!s.law.empty()) a.insert(a.end(), {"--law", s.law});
  // The level is always written, and 0.05 is used when none is set.
  a.insert(a.end(), {"--level", s.level.empty() ? std::string("0.05") : s.level});
  if (s.drop == DescribeSettings::Drop::Gamma)
    a.insert(a.end(), {"--drop-gamma", s.dropLeft, s.dropRight});
  else if (s.drop == DescribeSettings::Drop::Interval)
    a.insert(a.end(), {"--drop-interval", s.dropLeft, s.dropRight});
  if (!s.steps.empty()) a.insert(a.end(), {"--transform", transformText(s.steps)});
  return a;
}

namespace {
void addProperty(std::vector<std::string>& a, const std::string& property) {
  // Property "1" is left out, as is an empty one.
  if (!property.empty() && property != "1") a.insert(a.end(), {"--property", property});
}
}  // namespace

std::vector<std::string> twoSeriesArguments(const std::string& first, const std::string& second,
                                            bool dependent, const std::string& property,
                                            bool effects) {
  std::vector<std::string> a = {"two-series", first, second};
  if (dependent) a.push_back("--dependent");
  addProperty(a, property);
  if (effects) a.push_back("--effects");
  return a;
}

std::vector<std::string> manySeriesArguments(const std::vector<std::string>& files,
                                             const std::string& property, bool effects) {
  std::vector<std::string> a = {"many-series"};
  a.insert(a.end(), files.begin(), files.end());
  addProperty(a, property);
  if (effects) a.push_back("--effects");
  return a;
}

std::vector<std::string> ndSimilarityArguments(const std::vector<std::string>& files) {
  std::vector<std::string> a = {"nd-similarity"};
  a.insert(a.end(), files.begin(), files.end());
  return a;
}

std::vector<std::string> twodArguments(const std::string& file, int x, int y, bool independent) {
  // x and y are written as decimal numbers.
  std::vector<std::string> a = {"twod", file, "--x", std::to_string(x), "--y", std::to_string(y)};
  if (independent) a.push_back("--independent");
  return a;
}

std::vector<std::string> ndArguments(const std::string& file, bool standard,
                                     const std::string& components) {
  std::vector<std::string> a = {"nd", file};
  if (standard) a.push_back("--standard");
  if (!components.empty()) a.insert(a.end(), {"--components", components});
  return a;
}

std::vector<std::string> dependenceArguments(const std::string& file) {
  return {"dependence", file};
}

std::vector<std::string> regressionArguments(const std::string& file, int property) {
  return {"regression", file, std::to_string(property)};
}

std::vector<std::string> generateArguments(
    const std::string& law, const std::string& size,
    const std::vector<std::pair<std::string, std::string>>& parameters, const std::string& out) {
  std::vector<std::string> a = {"generate", "--law", law, "--size", size};
  // Parameters go in the order given, as option then value, before --out.
  for (const auto& [option, value] : parameters) a.insert(a.end(), {option, value});
  a.insert(a.end(), {"--out", out});
  return a;
}

std::vector<std::string> experimentArguments(
    const std::string& law, const std::string& size, const std::string& checks,
    const std::vector<std::pair<std::string, std::string>>& parameters) {
  // Same pattern as generate, without --out.
  std::vector<std::string> a = {"experiment", "--law", law, "--size", size, "--checks", checks};
  for (const auto& [option, value] : parameters) a.insert(a.end(), {option, value});
  return a;
}

}  // namespace statorium
