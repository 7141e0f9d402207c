// The examples of the manual and the README, run on the example data: every line they show
// must be what statorium-cli prints, in the order it prints it, so the documents stay true.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/clirunner.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using statorium::test::CliOutcome;
using statorium::test::linesOf;
using statorium::test::runCli;
using statorium::test::TempDir;
using Lines = std::vector<std::string>;

const fs::path kSource = STATORIUM_SOURCE_DIR;

// One "$ statorium-cli ..." command of a document with the lines shown after it.
struct Example {
  int line = 0;  // where the command stands in the document
  std::vector<std::string> args;
  Lines shown;
};

Lines splitWords(const std::string& text) {
  Lines words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The commands of the document's shell blocks that run `program`.
std::vector<Example> examplesOf(const fs::path& document, const std::string& program) {
  std::ifstream in(document);
  std::vector<Example> examples;
  bool inBlock = false;
  Example* current = nullptr;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.rfind("```", 0) == 0) {
      inBlock = !inBlock && line == "```sh";
      current = nullptr;
      continue;
    }
    if (!inBlock) continue;
    if (line.rfind("$ ", 0) == 0) {
      current = nullptr;
      Lines words = splitWords(line.substr(2));
      if (words.empty() || words.front() != program) continue;
      words.erase(words.begin());
      examples.push_back({number, words, {}});
      current = &examples.back();
    } else if (current) {
      current->shown.push_back(line);
    }
  }
  return examples;
}

// Empty when `shown` ("..." standing for left-out lines) is what `printed` holds, else why not.
std::string mismatch(const Lines& shown, const Lines& printed) {
  size_t at = 0;
  bool skipping = false;
  for (const std::string& line : shown) {
    if (line == "...") {
      skipping = true;
      continue;
    }
    if (!skipping) {
      if (at >= printed.size() || printed[at] != line)
        return "expected \"" + line + "\" at printed line " + std::to_string(at + 1) + ", got \"" +
               (at < printed.size() ? printed[at] : std::string("(end)")) + "\"";
      ++at;
      continue;
    }
    while (at < printed.size() && printed[at] != line) ++at;
    if (at == printed.size()) return "\"" + line + "\" is not printed (in this order)";
    ++at;
    skipping = false;
  }
  if (!skipping && at != printed.size())
    return "more is printed than shown, from \"" + printed[at] + "\"";
  return {};
}

struct Document {
  const char* path;     // in the source tree
  const char* program;  // how its examples call statorium-cli
  const char* folder;   // where they run, within a copy of the example data
};

class DocumentExamples : public testing::TestWithParam<Document> {};

TEST_P(DocumentExamples, PrintWhatTheyShow) {
  const Document& doc = GetParam();
  const std::vector<Example> examples = examplesOf(kSource / doc.path, doc.program);
  ASSERT_FALSE(examples.empty()) << doc.path << " shows no example";

  // The example data copied where the document's commands expect it, since some commands
  // write files beside it.
  TempDir tmp;
  const fs::path data = tmp.path() / "data" / "examples";
  fs::create_directories(data);
  fs::copy(kSource / "data" / "examples", data, fs::copy_options::recursive);
  const fs::path before = fs::current_path();
  fs::current_path(tmp.path() / doc.folder);
  for (const Example& e : examples) {
    const CliOutcome o = runCli(e.args);
    Lines printed = linesOf(o.err);  // notes on left-out values come first
    for (const std::string& line : linesOf(o.out)) printed.push_back(line);
    EXPECT_EQ(o.code, 0) << doc.path << ":" << e.line << ": " << o.err;
    EXPECT_EQ(mismatch(e.shown, printed), "") << doc.path << ":" << e.line;
  }
  fs::current_path(before);
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentExamples,
                         testing::Values(Document{"docs/manual.md", "statorium-cli",
                                                  "data/examples"},
                                         Document{"README.md", "build/bin/statorium-cli", "."}),
                         [](const testing::TestParamInfo<Document>& info) {
                           return std::string(info.index == 0 ? "manual" : "readme");
                         });

// The comparison itself: "..." stands for any number of lines, nothing else is skipped.
TEST(DocumentExamples, ShownLinesMustMatchInOrder) {
  const Lines printed = {"a", "b", "c", "d"};
  struct Case {
    Lines shown;
    bool matches;
  } cases[] = {
      {{"a", "b", "c", "d"}, true},    {{"a", "...", "d"}, true},
      {{"...", "c", "d"}, true},       {{"a", "..."}, true},
      {{"a", "c", "d"}, false},        {{"a", "b", "c"}, false},
      {{"a", "...", "b", "a"}, false}, {{"b", "..."}, false},
      {{"...", "e"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(mismatch(c.shown, printed).empty(), c.matches);
}

}  // namespace
