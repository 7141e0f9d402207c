// The quick reader of sheets against the general parser: whatever it reads, it must tell the
// reader exactly what XmlStream tells it, and whatever it cannot vouch for it must leave to
// XmlStream, however the document is cut into blocks.

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/io/xmlquick.h"
#include "core/io/xmlstream.h"
#include "tests/core/xmlevents.h"

namespace statorium {
namespace {

using test::EventLog;

// The quick reading of `document` fed in blocks of `block` bytes: its log, or nothing when it
// gave up.
std::optional<std::string> quick(const std::string& document, size_t block) {
  EventLog reader;
  XmlQuickStream stream(reader);
  for (size_t at = 0; at < document.size(); at += block) {
    const size_t n = std::min(block, document.size() - at);
    char* room = stream.buffer(n);
    if (!room) break;
    std::copy_n(document.data() + at, n, room);
    if (!stream.parseBuffer(n)) break;
  }
  if (!stream.end()) return std::nullopt;
  return reader.log;
}

// The general parser's reading: its log and the damage it reports ("" for none).
std::pair<std::string, std::string> general(const std::string& document) {
  EventLog reader;
  XmlStream stream(reader);
  stream.feed(document.data(), document.size());
  std::string damage = stream.end();
  return {reader.log, damage};
}

const size_t kBlocks[] = {1, 2, 3, 5, 7, 64, size_t{1} << 20};

std::string nested(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<e>";
    close += "</e>";
  }
  return open + "1" + close;
}

TEST(XmlQuickStream, ReadsWhatSheetsHoldAsTheGeneralParserDoes) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  const std::vector<std::string> documents = {
      decl +
          "<worksheet xmlns=\"u\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
          "<c r=\"B1\"><v>-1.5E-3</v></c></row></sheetData></worksheet>",
      // Laid out with blanks and line ends of either kind, as some programs write.
      "<?xml version='1.0' encoding='utf-8'?>\r\n<worksheet>\r\n  <sheetData>\n    <row r=\"2\">"
      "\r\n      <c r=\"A2\">\n        <v>170.5</v>\r\n      </c>\n    </row>\n  </sheetData>\n"
      "</worksheet>\n",
      // Attributes in any order, either quote, blanks around "=" and before the end.
      "<w><c\n t = 'n'\tr=\"B2\" s='3' ><v >1</v ></c ><c r=\"C2\" s=\"1\" /><c/></w>",
      // Predefined entities and character references, in text and in attributes.
      "<w><t>a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;</t><c r=\"&#65;1\" n='&#x42;&#0067;'"
      " q=\"&apos;&quot;&lt;&gt;&amp;\"/><t>&#246;&#x65E5;&#x1F600;&#128512;&#9;&#13;&#10;</t></w>",
      // Text beyond ASCII, and markup characters where they are allowed.
      "<w a=\"Größe 日本 😀 >\"><t>Größe &gt; 日本語 😀 x>y ]a]]b</t><t>]</t></w>",
      // Comments and instructions before, in and after the text of an element.
      "<!-- made by hand --><?pi here?>\n<w><!----><v>1<!-- c - -->2<?pi x?>3</v>"
      "<?target?><!-- a - b --></w><!-- after -->",
      // A byte order mark; no declaration at all.
      "\xEF\xBB\xBF<?xml version=\"1.0\"?><w><v>7</v></w>",
      "\xEF\xBB\xBF<w><v>7</v></w>",
      "\n\n<w><v>8</v></w>",
      "<?xml version = \"1.0\"\n\tencoding = 'Utf-8'  standalone = 'no' ?><w><!-- \x7f --></w>",
      "<?xml-stylesheet href=\"a\"?><xmlw xmlns:xml2=\"u\" a:b=\"1\" b=\"2\"><v>9</v></xmlw>",
      // Line breaks in text become line feeds, in attributes spaces; references stay.
      "<w a=\"1\r\n2\t3\n4\r5\" b=\"&#13;&#10;&#9;\"><t>a\r\nb\rc\nd</t><t>\r</t></w>",
      // Runs of blanks only are left out; the text of elements not wanted is not taken.
      "<w>  <b/> \n <hidden>secret <b>shown</b> hidden</hidden>\t</w>",
      // Prefixed names, as some programs write them all.
      "<x:worksheet xmlns:x=\"u\" xmlns:r=\"v\"><x:sheetData><x:row r=\"1\"><x:c r:id=\"1\">"
      "<x:v>2</x:v></x:c></x:row></x:sheetData></x:worksheet>",
      // Whatever follows the root is not read, by either.
      "<w><v>1</v></w>junk <<< &bad; <!DOCTYPE",
      // A reader that finishes is told no more, whatever follows.
      "<w><v>1</v><stop/><v>2</v><b></c>",
      "<w><stop><v>2</v></stop>",
      nested(kMaxXmlDepth),
      // A run of text longer than the reader is told, blanks first.
      "<w><t>" + std::string(140000, ' ') + "x" + std::string(70000, 'y') + "</t></w>",
      "<w><t>" + std::string(200000, 'z') + "&amp;" + std::string(10, 'z') + "</t></w>",
  };
  for (const std::string& document : documents) {
    SCOPED_TRACE(document.substr(0, 100));
    const auto [log, damage] = general(document);
    ASSERT_EQ(damage, "");
    for (size_t block : kBlocks) {
      SCOPED_TRACE(block);
      const std::optional<std::string> read = quick(document, block);
      ASSERT_TRUE(read.has_value());
      EXPECT_EQ(*read, log);
    }
  }
  // One log written out, so that both readers cannot be wrong alike.
  EXPECT_EQ(general(documents[11]).first, "<w a=1 2 3 4 5 b=\r\n\t><t>[a\nb\nc\nd]</><t></></>");
  EXPECT_EQ(general(documents[5]).first, "<w><v>[123]</></>");
}

TEST(XmlQuickStream, LeavesWhatItCannotVouchForToTheGeneralParser) {
  const std::string big(kMaxXmlQuickToken + 10, 'a');
  const std::string half(kMaxXmlQuickToken / 2, 'a');
  const std::vector<std::string> documents = {
      "<a><b></a></b>",           // tags that do not match
      "<a><b>1</b>",              // an element never closed
      "<a><b r=\"1",              // a tag cut short
      "",                         // nothing
      "<?xml version=\"1.0\"?>",  // a declaration only
      "<a>&nbsp;</a>",            // an entity it does not know
      "<a b=\"&foo;\"/>",         // ... in an attribute
      "<a>&#0;</a>",              // references to no character of XML
      "<a>&#xD800;</a>",
      "<a>&#xFFFE;</a>",
      "<a>&#x110000;</a>",
      "<a>&#X41;</a>",
      "<a>&#;</a>",
      "<a>&amp</a>",
      "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",                      // a document type
      "<a><![CDATA[1]]></a>",                                            // a CDATA section
      nested(300),                                                       // too deep
      "<a b=\"" + big + "\"/>",                                          // a tag beyond the bound
      "<a>" + big + "</a>",                                              // a run of text beyond it
      "<a><!--" + big + "--></a>",                                       // a comment beyond it
      "<" + half + "n><" + half + "m></" + half + "m></" + half + "n>",  // names beyond it
      "<a>x]]>y</a>",                                                    // "]]>" in text
      std::string("<a>\x01</a>"),                                        // control characters
      std::string("<a>\0</a>", 8),
      std::string("<a b=\"\x1f\"/>"),
      "<a>\xC3\x28</a>",  // bytes that are no UTF-8
      "<a>\xC0\xAF</a>",
      "<a>\xED\xA0\x80</a>",
      "<a>\xEF\xBF\xBF</a>",
      "<a>\xF4\x90\x80\x80</a>",
      "<a>\xC3</a>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>",  // other encodings
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>",
      std::string("\xFF\xFE<\0a\0/\0>\0", 10),
      "\xEF\xBB<a/>",
      "<?xml version=\"1.1\"?><a/>",
      "<?xml encoding=\"UTF-8\"?><a/>",
      "<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?><a/>",
      " <?xml version=\"1.0\"?><a/>",  // a declaration not at the start
      "<a><?xml version=\"1.0\"?></a>",
      "<a b=\"1\" b=\"2\"/>",  // an attribute twice
      "<a b=\"<\"/>",          // markup in a value
      "<a b=\"1\"c=\"2\"/>",   // attributes not apart
      "<a b=1/>",              // a value unquoted
      "<a b/>",
      "<a / >",
      "<a><!-- a -- b --></a>",  // "--" inside a comment
      "<a><!-- a ---></a>",
      "x<a/>",     // text before the root
      "<größe/>",  // a name beyond ASCII
      "<a:b:c/>",  // a name of two prefixes
      "<:a/>",
      "<a></b>",
      "<a></a:>",
      "<1a/>",
  };
  for (const std::string& document : documents) {
    SCOPED_TRACE(document.substr(0, 60));
    for (size_t block : kBlocks) {
      // A token cut into tiny blocks is read again from its start with each.
      if (document.size() > kMaxXmlQuickToken && block < 4096) continue;
      SCOPED_TRACE(block);
      EXPECT_FALSE(quick(document, block).has_value());
    }
  }
}

// Random damage to a sheet, byte by byte: the quick reader takes a mutant only when the general
// parser reads it without complaint, and then tells exactly what it tells.
TEST(XmlQuickStream, DamagedSheetsAreNeverReadOtherwise) {
  const std::string sheet =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c --><x:worksheet "
      "xmlns:x=\"u\">"
      "<sheetData><row r=\"1\" spans=\"1:3\"><c r=\"A1\" t=\"inlineStr\"><is><t>Gr&#246;&#xDF;e"
      " &amp; 日本</t></is></c><c r='B1' s=\"2\"/></row>\r\n<row r=\"2\"><c r=\"A2\"><v>1.5</v>"
      "</c><c r=\"B2\"><f>A2*2</f><v>3</v></c><?pi x?></row></sheetData></x:worksheet>";
  // Rarer things: line breaks, comments and instructions inside text, references and blanks in
  // attributes, text not taken, a reader that finishes.
  const std::string odd =
      "<?xml version='1.0'?>\r\n<w a = '1&#10;\r\n2' b=\"&lt;&#x1F600;\"><t>a\r\nb]x<!-- c - -->"
      "d&#13;</t>\t<hidden>h<b/>i</hidden><?p q?><e\n/><stop/></w>";
  const std::string alphabet = "<>/&;\"'= !-?]#x:a\r\n\t\xC3\x80\x01\xEF\xBF";
  std::mt19937 random(7);
  const auto pick = [&](size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(random);
  };
  int taken = 0, left = 0;
  for (int trial = 0; trial < 10000; ++trial) {
    std::string mutant = trial % 3 ? sheet : odd;
    for (size_t k = 1 + pick(3); k > 0; --k) {
      const size_t at = pick(mutant.size());
      switch (pick(4)) {
        case 0:
          mutant.erase(at, 1 + pick(3));
          break;
        case 1:
          mutant.insert(at, 1, alphabet[pick(alphabet.size())]);
          break;
        case 2:
          mutant[at] = alphabet[pick(alphabet.size())];
          break;
        default:
          mutant.insert(at, mutant.substr(pick(mutant.size()), 1 + pick(8)));
      }
    }
    const auto [log, damage] = general(mutant);
    const size_t block = trial % 2 ? 1 + pick(16) : size_t{1} << 20;
    const std::optional<std::string> read = quick(mutant, block);
    if (!read) {
      ++left;
      continue;
    }
    ++taken;
    ASSERT_EQ(damage, "") << mutant;
    ASSERT_EQ(*read, log) << mutant;
  }
  // Both ways were taken often, so that the comparison says something.
  EXPECT_GT(taken, 100);
  EXPECT_GT(left, 300);
}

// The sheet parts of every workbook among the test files, which spreadsheet programs wrote.
std::vector<std::pair<std::string, std::string>> programSheets() {
  std::vector<std::pair<std::string, std::string>> sheets;
  const std::filesystem::path source = STATORIUM_SOURCE_DIR;
  for (const char* folder : {"tests/data", "tests/fuzz/corpus"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source / folder)) {
      // Files damaged on purpose are the general parser's to refuse.
      if (entry.path().extension() != ".xlsx" ||
          entry.path().filename().string().rfind("damaged", 0) == 0)
        continue;
      int error = 0;
      zip_t* zip = zip_open(entry.path().c_str(), ZIP_RDONLY, &error);
      if (!zip) continue;
      for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        const std::string name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
        if (name.rfind("xl/worksheets/", 0) != 0 || name.find('/', 14) != std::string::npos)
          continue;
        zip_stat_t st;
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (!file || zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
        std::string bytes(st.size, '\0');
        zip_fread(file, bytes.data(), st.size);
        zip_fclose(file);
        sheets.emplace_back(entry.path().filename().string() + ":" + name, std::move(bytes));
      }
      zip_discard(zip);
    }
  return sheets;
}

TEST(XmlQuickStream, TheSheetsOfSpreadsheetProgramsAreReadQuickly) {
  const auto sheets = programSheets();
  ASSERT_GE(sheets.size(), 12u);
  for (const auto& [name, bytes] : sheets) {
    SCOPED_TRACE(name);
    const auto [log, damage] = general(bytes);
    ASSERT_EQ(damage, "");
    for (size_t block : {size_t{7}, size_t{1} << 20}) {
      const std::optional<std::string> read = quick(bytes, block);
      ASSERT_TRUE(read.has_value()) << block;
      EXPECT_EQ(*read, log) << block;
    }
  }
}

}  // namespace
}  // namespace statorium
