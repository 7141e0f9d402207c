/*
 * Drives an expat parser for XmlStream. Blocks go in through feed, or through buffer and
 * parseBuffer, and expat calls the static handlers in Callbacks, which keep the reader's depth and
 * tell it each element, its attributes and its text. A stop sets m_stopped and halts expat, and
 * every later call then only returns false; a stop comes when the reader finishes, throws, nests
 * too deep or meets an entity declaration. end() finishes the parse and reports, in this order, a
 * kept exception, a damage message, then expat's own error.
 */
#include "core/io/xmlstream.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <new>

namespace statorium {

namespace {

// An empty run counts as blank, since all_of holds on no characters.
bool isBlankRun(std::string_view run) {
  return std::all_of(run.begin(), run.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

}  // namespace

// Walks the name and value pairs up to the null name, so a missing attribute and an empty one both
// give "".
const char* xmlAttribute(const char** attributes, std::string_view name) {
  for (const char** a = attributes; *a; a += 2)
    if (name == a[0]) return a[1];
  return "";
}

// The first match wins: with local "id", both "r:id" and "id" match, whichever comes first.
const char* xmlLocalAttribute(const char** attributes, std::string_view local) {
  for (const char** a = attributes; *a; a += 2)
    if (xmlLocalName(a[0]) == local) return a[1];
  return "";
}

void appendXmlText(std::string& text, std::string_view run) {
  // With 131000 bytes kept and a limit of 131072, at most 72 more are appended; once full, nothing
  // is.
  if (text.size() < kMaxXmlTextBytes) text.append(run.substr(0, kMaxXmlTextBytes - text.size()));
}

// The parser's callbacks: each notes where the parser is (everything before that offset has
// been passed on), and runs the reader's step, keeping what it throws.
struct XmlStream::Callbacks {
  static XmlStream& at(void* self) {
    auto& s = *static_cast<XmlStream*>(self);
    // m_seen only grows; parsed() takes what lies past it as held by the parser.
    const XML_Index index = XML_GetCurrentByteIndex(s.m_parser.get());
    if (index > s.m_seen) s.m_seen = index;
    return s;
  }

  template <typename Step>
  static void guarded(XmlStream& s, Step step) {
    // After a stop, expat may still deliver an event; no reader step runs for it.
    if (s.m_stopped) return;
    try {
      step();
    } catch (...) {
      // Kept for end() to throw again, since nothing may be thrown through expat's C code.
      s.m_error = std::current_exception();
      s.stop();
    }
    // A reader that finishes during its step stops the parse right after that step.
    if (s.m_reader.finished()) s.stop();
  }

  static void onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    XmlStream& s = at(self);
    guarded(s, [&] {
      // Text before the tag belongs to the enclosing element, so it is told before the depth
      // rises.
      s.flush();
      // Checked before the increment, so the depth never passes kMaxXmlDepth: the 257th nested
      // start stops the parse.
      if (s.m_reader.m_depth == kMaxXmlDepth) {
        s.m_damage = "elements nested deeper than " + std::to_string(kMaxXmlDepth);
        s.stop();
        return;
      }
      ++s.m_reader.m_depth;
      s.m_reader.start(name, attributes);
    });
  }

  static void onEnd(void* self, const XML_Char*) {
    XmlStream& s = at(self);
    guarded(s, [&] {
      s.flush();
      s.m_reader.end();
      // What follows the root is of no interest, whatever it is.
      if (--s.m_reader.m_depth == 0) s.m_reader.finish();
    });
  }

  static void onText(void* self, const XML_Char* text, int size) {
    XmlStream& s = at(self);
    // Expat may split one run over several calls; the pieces are joined in m_run until the next
    // flush.
    if (s.m_stopped || !s.m_reader.wantsText()) return;
    const std::string_view run(text, static_cast<size_t>(size));
    // Stays true only while every piece so far is blank.
    s.m_runBlank = s.m_runBlank && isBlankRun(run);
    appendXmlText(s.m_run, run);
  }

  static void onCdataStart(void* self) {
    XmlStream& s = at(self);
    guarded(s, [&] {
      // Text before the section is told on its own, and the section's text forms a run of its own.
      s.flush();
      s.m_cdata = true;
    });
  }

  static void onCdataEnd(void* self) {
    XmlStream& s = at(self);
    guarded(s, [&] {
      // Flushed while m_cdata is still true, so a section of blanks only is told too.
      s.flush();
      s.m_cdata = false;
    });
  }

  // Passed over, but seen, so that the parser's position moves past them.
  static void onComment(void* self, const XML_Char*) { at(self); }
  static void onInstruction(void* self, const XML_Char*, const XML_Char*) { at(self); }

  static void onEntity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                       const XML_Char*, const XML_Char*, const XML_Char*) {
    XmlStream& s = at(self);
    if (s.m_stopped) return;
    // An entity declaration stops the parse however it is used.
    s.m_damage = "it declares entities";
    s.stop();
  }
};

XmlStream::XmlStream(XmlReader& reader)
    : m_reader(reader), m_parser(XML_ParserCreate(nullptr), &XML_ParserFree) {
  // A null parser here comes from allocation failing.
  if (!m_parser) throw std::bad_alloc();
  XML_Parser p = m_parser.get();
  // The handlers find this object through the user data, so it must stay at its address while
  // parsing.
  XML_SetUserData(p, this);
  XML_SetElementHandler(p, &Callbacks::onStart, &Callbacks::onEnd);
  XML_SetCharacterDataHandler(p, &Callbacks::onText);
  XML_SetCdataSectionHandler(p, &Callbacks::onCdataStart, &Callbacks::onCdataEnd);
  XML_SetCommentHandler(p, &Callbacks::onComment);
  XML_SetProcessingInstructionHandler(p, &Callbacks::onInstruction);
  XML_SetEntityDeclHandler(p, &Callbacks::onEntity);
}

XmlStream::~XmlStream() = default;

bool XmlStream::feed(const char* data, size_t size) {
  if (m_stopped || m_failed) return false;
  return parsed(XML_Parse(m_parser.get(), data, static_cast<int>(size), XML_FALSE), size);
}

char* XmlStream::buffer(size_t size) {
  if (m_stopped || m_failed) return nullptr;
  void* room = XML_GetBuffer(m_parser.get(), static_cast<int>(size));
  // Only memory refuses it here: the parser's complaint says so.
  if (!room) m_failed = true;
  return static_cast<char*>(room);
}

bool XmlStream::parseBuffer(size_t size) {
  if (m_stopped || m_failed) return false;
  return parsed(XML_ParseBuffer(m_parser.get(), static_cast<int>(size), XML_FALSE), size);
}

// What a block's parsing returned, for feed and parseBuffer.
bool XmlStream::parsed(int status, size_t size) {
  if (status != XML_STATUS_OK) {
    // A status that is not OK after stop() is the parser's abort, not a fault in the document, so
    // m_failed stays false.
    m_failed = !m_stopped;
    return false;
  }
  m_fed += static_cast<long long>(size);
  // With 20 MB fed and the last event at 3 MB, 17 MB are held unparsed, past the 16 MB limit.
  if (m_fed - m_seen > kMaxXmlTokenBytes) {
    m_damage = "a tag longer than " + std::to_string(kMaxXmlTokenBytes >> 20) + " MB";
    m_stopped = true;  // between two blocks: the parser is simply fed no more
    return false;
  }
  return !m_stopped;
}

std::string XmlStream::end() {
  if (!m_stopped && !m_failed)
    m_failed = XML_Parse(m_parser.get(), nullptr, 0, XML_TRUE) != XML_STATUS_OK && !m_stopped;
  if (m_error) std::rethrow_exception(m_error);
  if (!m_damage.empty()) return m_damage;
  return m_failed ? parserError() : "";
}

// The parser's complaint, in the words the readers of whole documents used for the commonest.
std::string XmlStream::parserError() const {
  const XML_Error code = XML_GetErrorCode(m_parser.get());
  // No elements with the depth still above zero means the document ended with elements open.
  if (code == XML_ERROR_TAG_MISMATCH || (code == XML_ERROR_NO_ELEMENTS && m_reader.depth() > 0))
    return "Start-end tags mismatch";
  if (code == XML_ERROR_NO_ELEMENTS) return "No document element found";
  std::string why = XML_ErrorString(code) ? XML_ErrorString(code) : "unknown error";
  // Expat's messages begin in lower case; only the first letter is raised.
  if (!why.empty()) why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
  return why + " at line " + std::to_string(XML_GetCurrentLineNumber(m_parser.get()));
}

// Stops the parsing from within a callback.
void XmlStream::stop() {
  // Called from inside a handler, so expat is told only once.
  if (!m_stopped) XML_StopParser(m_parser.get(), XML_FALSE);
  m_stopped = true;
}

// Tells the reader the text gathered since the last tag.
void XmlStream::flush() {
  // An empty run is never told; a blank one only when it is CDATA.
  if (!m_run.empty() && (m_cdata || !m_runBlank)) m_reader.text(m_run);
  m_run.clear();
  m_runBlank = true;
}

}  // namespace statorium
