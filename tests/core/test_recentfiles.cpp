// The list of recently opened files and the opening of one of them as it was opened.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/session/recentfiles.h"
#include "tests/core/errortext.h"
#include "tests/core/packagewriters.h"
#include "tests/support/tempdir.h"

namespace statorium {
namespace {

using test::errorText;
using test::TempDir;
using Values = std::vector<long double>;

TRecentFile file(const std::string& name, std::optional<int> property = std::nullopt) {
  TRecentFile f;
  f.fileName = name;
  f.choice.property = property;
  return f;
}

std::vector<std::string> names(const TRecentFiles& list) {
  std::vector<std::string> out;
  for (const TRecentFile& f : list.entries()) out.push_back(f.fileName);
  return out;
}

// Newest first; a file opened again moves to the top with its newest choice; the ninth file
// pushes the oldest out.
TEST(RecentFiles, NewestFirstWithoutRepeatsAndAtMostEight) {
  TRecentFiles list;
  for (int i = 1; i <= 9; ++i) list.add(file("/d/f" + std::to_string(i) + ".txt"));
  EXPECT_EQ(names(list), (std::vector<std::string>{"/d/f9.txt", "/d/f8.txt", "/d/f7.txt",
                                                   "/d/f6.txt", "/d/f5.txt", "/d/f4.txt",
                                                   "/d/f3.txt", "/d/f2.txt"}));
  list.add(file("/d/f5.txt", 2));
  ASSERT_EQ(list.entries().size(), TRecentFiles::kLimit);
  EXPECT_EQ(list.entries()[0], file("/d/f5.txt", 2));
  EXPECT_EQ(list.entries()[5].fileName, "/d/f4.txt");
  list.add(file(""));
  EXPECT_EQ(list.entries()[0].fileName, "/d/f5.txt");
  EXPECT_TRUE(list.remove("/d/f8.txt"));
  EXPECT_FALSE(list.remove("/d/f8.txt"));
  EXPECT_EQ(list.entries().size(), 7u);
}

// A list read back keeps its first entry of each file, drops empty names and stops at eight.
TEST(RecentFiles, AssignedListIsCleaned) {
  std::vector<TRecentFile> kept{file("/a", 1), file(""), file("/b"), file("/a", 3)};
  for (int i = 0; i < 10; ++i) kept.push_back(file("/x" + std::to_string(i)));
  TRecentFiles list;
  list.assign(kept);
  ASSERT_EQ(list.entries().size(), TRecentFiles::kLimit);
  EXPECT_EQ(list.entries()[0], file("/a", 1));
  EXPECT_EQ(list.entries()[1].fileName, "/b");
  EXPECT_EQ(list.entries()[7].fileName, "/x5");
}

TEST(RecentFiles, EntryTexts) {
  struct Case {
    TRecentFile file;
    std::size_t position;
    std::string text;
  };
  TRecentFile named = file("/data/body.csv", 1);
  named.choice.propertyName = "weight";
  TRecentFile sheet = file("/data/R&D trial.xlsx", 0);
  sheet.choice.sheet = "Yields & costs";
  sheet.choice.propertyName = "yield";
  const Case cases[] = {
      {file("/data/shafts.txt"), 0, "&1 shafts.txt"},
      {named, 1, "&2 body.csv: weight"},
      {file("plain.sta", 2), 7, "&8 plain.sta: property 3"},
      {sheet, 2, "&3 R&&D trial.xlsx [Yields && costs]: yield"},
  };
  for (const Case& c : cases) EXPECT_EQ(recentEntryText(c.file, c.position), c.text);
}

class RecentReopening : public ::testing::Test {
 protected:
  TempDir dir;
  PropertyChooser never = [this](TStatsObject&) {
    ++asked;
    return 0;
  };
  int asked = 0;
};

// The property is found by its name wherever the column went; one without a name by its
// position; gone, it is the error a property the file does not have always gives.
TEST_F(RecentReopening, PropertyByNameOrPositionWithoutAsking) {
  const std::string csv = dir.write("body.csv", "height,weight\n170,60\n180,80\n");
  TOpenChoice first;
  const TValues chosen =
      openValues(csv, [](TStatsObject&) { return 1; }, {}, nullptr, &first);
  EXPECT_EQ(chosen.data(), (Values{60, 80}));
  EXPECT_EQ(first.property, 1);
  EXPECT_EQ(first.propertyName, "weight");
  EXPECT_EQ(first.namesRow, true);

  dir.write("body.csv", "weight,age,height\n61,30,171\n81,40,181\n");
  TOpenChoice again;
  EXPECT_EQ(reopenValues(csv, first, never, {}, nullptr, &again).data(), (Values{61, 81}));
  EXPECT_EQ(again.property, 0);
  EXPECT_EQ(asked, 0);

  dir.write("body.csv", "height,age\n172,31\n182,41\n");
  EXPECT_EQ(errorText([&] { reopenValues(csv, first, never); }),
            "The file \"" + csv + "\" has no property weight");
  TOpenChoice third;
  third.property = 2;
  const std::string bare = dir.write("bare.csv", "1,2\n3,4\n");
  EXPECT_EQ(errorText([&] { reopenValues(bare, third, never); }),
            "The file \"" + bare + "\" has no property 3");
  third.property = 1;
  EXPECT_EQ(reopenValues(bare, third, never).data(), (Values{2, 4}));
  EXPECT_EQ(errorText([&] { reopenValues(dir.file("gone.csv"), first, never); }),
            errorText([&] { openValues(dir.file("gone.csv"), never); }));
  EXPECT_EQ(asked, 0);
}

// Without a remembered property the file is opened as ever, asking when it has several.
TEST_F(RecentReopening, NothingRememberedAsksAsOpeningDoes) {
  const std::string csv = dir.write("two.csv", "a,b\n1,2\n3,4\n");
  TOpenChoice chosen;
  EXPECT_EQ(reopenValues(csv, {}, never, {}, nullptr, &chosen).data(), (Values{1, 3}));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(chosen.property, 0);
}

// The sheet is remembered by name: the chooser notes it at the first opening, and the reopening
// reads that sheet without asking, or fails when the workbook no longer has it.
TEST_F(RecentReopening, SheetByName) {
  const std::string path = dir.file("two.xlsx");
  test::writeZip(path, test::workbookParts({"<row><c><v>1</v></c></row><row><c><v>2</v></c></row>",
                                            "<row><c><v>5</v></c></row><row><c><v>6</v></c></row>"}));
  TOpenChoice first;
  {
    const ScopedSheetChooser sheets(
        rememberingSheet([](const std::string&, const SheetList&) { return size_t{1}; }, first));
    EXPECT_EQ(openValues(path, never, {}, nullptr, &first).data(), (Values{5, 6}));
  }
  EXPECT_EQ(first.sheet, "Sheet2");
  int sheetAsked = 0;
  const ScopedSheetChooser refuse([&](const std::string&, const SheetList&) {
    ++sheetAsked;
    return std::optional<size_t>();
  });
  TOpenChoice again;
  EXPECT_EQ(reopenValues(path, first, never, {}, nullptr, &again).data(), (Values{5, 6}));
  EXPECT_EQ(again.sheet, "Sheet2");
  first.sheet = "Gone";
  EXPECT_EQ(errorText([&] { reopenValues(path, first, never); }),
            "Cannot read \"" + path + "\": it has no sheet \"Gone\".");
  EXPECT_EQ(sheetAsked, 0);
}

}  // namespace
}  // namespace statorium
