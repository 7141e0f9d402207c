// The stream parser fed in blocks written into its own buffer: what the reader is told and how a
// damaged document fails must not depend on where the blocks end.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/io/xmlstream.h"
#include "tests/core/xmlevents.h"

namespace statorium {
namespace {

using test::EventLog;

// Parses `document` in blocks of `block` bytes written at buffer(); returns the log and the
// damage end() reports.
std::pair<std::string, std::string> parseInBlocks(const std::string& document, size_t block) {
  EventLog reader;
  XmlStream stream(reader);
  for (size_t at = 0; at < document.size(); at += block) {
    const size_t n = std::min(block, document.size() - at);
    char* room = stream.buffer(n);
    if (!room) break;
    std::copy_n(document.data() + at, n, room);
    if (!stream.parseBuffer(n)) break;
  }
  std::string damage = stream.end();
  return {reader.log, damage};
}

std::pair<std::string, std::string> parseWhole(const std::string& document) {
  EventLog reader;
  XmlStream stream(reader);
  stream.feed(document.data(), document.size());
  std::string damage = stream.end();
  return {reader.log, damage};
}

TEST(XmlStream, BlocksInItsOwnBufferReadAsTheWholeDocument) {
  const std::string sheet =
      "<?xml version=\"1.0\"?><x:sheet xmlns:x=\"u\"><row r=\"1\"><c r=\"A1\" t=\"s\"><v>12.5</v>"
      "</c><c r=\"B1\"><v>-3e2</v></c></row><row r=\"2\"><c><is><t>a &amp; b</t></is></c></row>"
      "</x:sheet>";
  const std::string damaged = "<sheet><row><c><v>1</v></row></sheet>";
  for (const std::string& document : {sheet, damaged}) {
    const auto whole = parseWhole(document);
    for (size_t block : {size_t{1}, size_t{3}, size_t{17}, size_t{4096}}) {
      SCOPED_TRACE(block);
      EXPECT_EQ(parseInBlocks(document, block), whole);
    }
  }
  EXPECT_EQ(parseWhole(sheet).first,
            "<x:sheet xmlns:x=u><row r=1><c r=A1 t=s><v>[12.5]</></><c r=B1><v>[-3e2]</></></>"
            "<row r=2><c><is><t>[a & b]</></></></></>");
  EXPECT_EQ(parseWhole(damaged).second, "Start-end tags mismatch");
}

TEST(XmlStream, TagLongerThanItsBoundFailsWhateverTheBlocks) {
  // One attribute value beyond the bound, never closed by the end of its tag.
  std::string document = "<sheet><c r=\"";
  document.append(static_cast<size_t>(kMaxXmlTokenBytes) + 2, 'A');
  document += "\"/></sheet>";
  EXPECT_EQ(parseInBlocks(document, size_t{1} << 20).second, "a tag longer than 16 MB");
}

}  // namespace
}  // namespace statorium
