#pragma once
// An XML document read as it streams by, block by block: a reader is told each element, its
// attributes and its text as they come, and keeps what it needs, so that a document costs the
// memory of what is kept, not of its elements. The nesting is counted, never recursed into.

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

struct XML_ParserStruct;

namespace statorium {

/// Elements nested deeper than this make a damaged document: no spreadsheet part nests more
/// than a few dozen, a hostile one nests them by the hundred thousand.
inline constexpr int kMaxXmlDepth = 256;

/// A run of text is told to the reader up to this many bytes (the 32767 characters a
/// spreadsheet program lets a cell hold, in UTF-8), however long the document makes it.
inline constexpr size_t kMaxXmlTextBytes = size_t{1} << 17;

/// The parser holds a tag, a comment or a declaration whole until it ends: one longer than this
/// makes a damaged document rather than a buffer as long as the document.
inline constexpr long long kMaxXmlTokenBytes = 1LL << 24;

/// What a document's elements say, told as it streams by (XmlStream).
class XmlReader {
 public:
  virtual ~XmlReader() = default;
  /// An element opens at depth() (the root is at 1); `attributes` are pairs of name and value,
  /// ending with a null name.
  virtual void start(std::string_view name, const char** attributes) = 0;
  /// The element at depth() closes.
  virtual void end() = 0;
  /// A run of text directly inside the element at depth(), between two tags, of at most
  /// kMaxXmlTextBytes. A run of blanks only is left out (it lays the document out), unless it
  /// is a CDATA section.
  virtual void text(std::string_view run) = 0;
  /// Whether the element at depth() is one whose text the reader takes; the text of others is
  /// not even gathered.
  virtual bool wantsText() const = 0;

  int depth() const { return m_depth; }
  /// Asks that the document be read no further: the reader has what it needs.
  void finish() { m_finished = true; }
  bool finished() const { return m_finished; }

 private:
  friend class XmlStream;
  friend class XmlQuickStream;
  int m_depth = 0;
  bool m_finished = false;
};

/// The element's or attribute's name without its namespace prefix.
inline std::string_view xmlLocalName(std::string_view name) {
  // Names are a few letters long: looked through in place rather than by a library search.
  for (size_t i = 0; i < name.size(); ++i)
    if (name[i] == ':') return name.substr(i + 1);
  return name;
}
/// The value of the attribute named `name` exactly, or "".
const char* xmlAttribute(const char** attributes, std::string_view name);
/// The value of the first attribute whose name without prefix is `local`, or "".
const char* xmlLocalAttribute(const char** attributes, std::string_view local);
/// Appends `run` to `text` as far as kMaxXmlTextBytes allows.
void appendXmlText(std::string& text, std::string_view run);

/// One pass of the parser over a document fed block by block. The parser's callbacks run inside
/// its C code, so nothing is thrown through them: what the reader throws is kept, the parsing
/// stopped, and the exception thrown again by end(). Entity declarations are refused (a
/// spreadsheet's parts declare none; declared ones serve to expand a few bytes into gigabytes),
/// and what follows the root element is not read.
class XmlStream {
 public:
  explicit XmlStream(XmlReader& reader);
  ~XmlStream();
  XmlStream(const XmlStream&) = delete;
  XmlStream& operator=(const XmlStream&) = delete;

  /// Parses the next block; false when no more is wanted: the reader has finished or threw, or
  /// the document is damaged.
  bool feed(const char* data, size_t size);
  /// Room for the next block of at most `size` bytes inside the parser's own buffer, so that a
  /// block written there is parsed where it lies instead of being copied in (parseBuffer); null
  /// when no more is wanted, as after a feed that returned false.
  char* buffer(size_t size);
  /// Parses the `size` bytes written at buffer() as the next block; returns what feed does.
  bool parseBuffer(size_t size);
  /// Ends the document after its last block, or after a feed that returned false. Throws what
  /// the reader threw; otherwise returns why the document is damaged, or "" when it is not: XML
  /// that is not well formed (in the parser's words), elements nested deeper than kMaxXmlDepth,
  /// a token longer than kMaxXmlTokenBytes, an entity declaration.
  std::string end();

 private:
  struct Callbacks;
  std::string parserError() const;
  void stop();
  void flush();
  bool parsed(int status, size_t size);

  XmlReader& m_reader;
  std::unique_ptr<XML_ParserStruct, void (*)(XML_ParserStruct*)> m_parser;
  std::string m_run;       // the text since the last tag, as far as it is kept
  bool m_runBlank = true;  // and whether all of it is blanks
  bool m_cdata = false;
  bool m_stopped = false;
  bool m_failed = false;  // the parser found the document not well formed
  long long m_fed = 0;    // the bytes fed so far
  long long m_seen = 0;   // the offset of the last event: what the parser holds comes after
  std::string m_damage;
  std::exception_ptr m_error;
};

}  // namespace statorium
