#pragma once
// A quick reader of the plain XML that spreadsheet programs write into their sheets. A sheet of a
// million rows holds tens of millions of tags, and a general parser spends on them several times
// what the rest of the reading costs; this one reads only the small part of XML that sheets use,
// in place in its buffer, and tells the reader the very events XmlStream would tell it.
//
// It is the fast way, not the authority: it checks that what it reads is well formed, and gives
// up on anything it does not know for certain to be so (a document type, a CDATA section, an
// entity other than the five predefined ones, an encoding other than UTF-8, a name outside
// ASCII, a token longer than kMaxXmlQuickToken, a damaged document). The caller then reads the
// document again from its start with XmlStream, whose reading and complaints count.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/io/xmlstream.h"

namespace statorium {

/// A tag, a comment, an instruction or a run of text longer than this is left to XmlStream:
/// no sheet a program writes holds one, and it bounds what the quick reader holds.
inline constexpr size_t kMaxXmlQuickToken = size_t{1} << 20;

/// One pass of the quick reader over a document fed block by block into its own buffer. What
/// the reader throws passes through. The reader's nesting, its finish() and what follows the
/// root element are as with XmlStream.
class XmlQuickStream {
 public:
  explicit XmlQuickStream(XmlReader& reader);
  XmlQuickStream(const XmlQuickStream&) = delete;
  XmlQuickStream& operator=(const XmlQuickStream&) = delete;

  /// Room for the next block of at most `size` bytes, after what the blocks before left unread
  /// (a token cut by their end); null when no more is wanted.
  char* buffer(size_t size);
  /// Reads the `size` bytes written at buffer(); false when no more is wanted: the reader has
  /// finished, or the reading gave up.
  bool parseBuffer(size_t size);
  /// Ends the document after its last block: true when it was read up to its root element's end
  /// or until the reader finished; false when the reading gave up or the document stops short,
  /// and XmlStream must read it (and say what is wrong with it).
  bool end();

 private:
  // A tag with more attributes than this is left to XmlStream (a sheet's have a few).
  static constexpr size_t kMaxQuickAttributes = 32;

  enum class State : unsigned char { Start, Prolog, Content, Done, GaveUp };
  enum class Step : unsigned char { Done, More, GiveUp };
  struct Attribute {
    size_t nameBegin, nameEnd, valueBegin, valueEnd;
    bool decode;  // the value holds entities or line breaks to be replaced
  };

  void parse();
  Step declaration(const char*& p, const char* e);
  Step startTag(const char*& p, const char* e);
  Step endTag(const char*& p, const char* e);
  Step comment(const char*& p, const char* e);
  Step instruction(const char*& p, const char* e);
  Step text(const char*& p, const char* e);
  void addText(const char* s, size_t n, bool stays);
  void keepText();
  void flush() {
    if (m_inRun) flushRun();
  }
  void flushRun();
  void closeElement();
  void giveUp() { m_state = State::GaveUp; }

  XmlReader& m_reader;
  State m_state = State::Start;
  std::unique_ptr<char[]> m_buffer;
  size_t m_capacity = 0, m_begin = 0, m_end = 0;
  // The names of the open elements, one after another, and where each begins.
  std::vector<char> m_names;
  size_t m_namesSize = 0;
  std::array<size_t, kMaxXmlDepth + 1> m_nameStarts{};
  // A tag's attributes, where they lie in it and as the reader is told them.
  std::array<Attribute, kMaxQuickAttributes> m_attributes{};
  std::array<const char*, 2 * kMaxQuickAttributes + 1> m_attributeTexts{};
  // The text since the last tag: in the buffer while it lies there whole, else copied.
  const char* m_view = nullptr;
  size_t m_viewSize = 0;
  std::string m_run;
  bool m_runBlank = true;
  bool m_wanted = false;  // whether the reader takes the text of the current run
  bool m_inRun = false;
  size_t m_runBytes = 0;  // the bytes of the text since the last token
};

}  // namespace statorium
