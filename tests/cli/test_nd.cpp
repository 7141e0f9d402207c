// statorium-cli nd, dependence, regression and nd-similarity: the grids as printed, the main
// components file and its protection, the regression of one property, the similarity check of
// files, failures and usage errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "core/base/numtext.h"
#include "core/numeric/quantiles.h"
#include "tests/cli/clirunner.h"
#include "tests/core/stafiles.h"
#include "tests/support/tempdir.h"

namespace {

using statorium::test::CliOutcome;
using statorium::test::linesOf;
using statorium::test::runCli;
using statorium::test::TempDir;
using statorium::test::writeStaFile;
using Lines = std::vector<std::string>;

// x = 1..5 and y = 2x: means 3 and 6, variances 2.5 and 10, correlation 1, the eigenvalues
// 2 and 0.
const std::string kTwoProperties =
    "Sample averages\n"
    "  #1\t  #2\n"
    "3.0000\t6.0000\n"
    "\n"
    "Sample dispersions and covariations\n"
    "\t  #1\t  #2\n"
    "  #1\t2.5000\t5.0000\n"
    "  #2\t5.0000\t10.0000\n"
    "\n"
    "Sample pair correlations\n"
    "\t  #1\t  #2\n"
    "  #1\t1\t1.0000\n"
    "  #2\t1.0000\t1\n"
    "\n"
    "R's own values and vectors\n"
    "\tF1*\tF2\n"
    "X1\t0.7071\t0.7071\n"
    "X2\t0.7071\t-0.7071\n"
    "\n"
    "MMC table\n"
    "\tLambda\tLk/n\tDisp_k\n"
    "  #1\t2.0000\t1.0000\t0.5000\n"
    "  #2\t0.0000\t0.0000\t0.5000\n"
    "\n"
    "Transformed data\n"
    "X'\t  k1\t  k2\n"
    "  l1\t-1.7889\t0.0000\n"
    "  l2\t-0.8944\t0.0000\n"
    "  l3\t0.0000\t0.0000\n"
    "  l4\t0.8944\t0.0000\n"
    "  l5\t1.7889\t0.0000\n"
    "\n"
    "There are 1 main components\n";

class NDCommands : public ::testing::Test {
 protected:
  TempDir dir;
  std::string two = writeStaFile(dir, "data.sta", {{1, 2, 3, 4, 5}, {2, 4, 6, 8, 10}});
};

TEST_F(NDCommands, NdPrintsTheGridsAndWritesTheMainComponentsBesideTheFile) {
  const CliOutcome r = runCli({"nd", two});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, kTwoProperties);
  statorium::TStatsObject written;
  written.readObject(dir.file("datai.sta"));
  ASSERT_EQ(written.propCount(), 1);
  EXPECT_EQ(statorium::formatFixed(written.Prop(0).getAt(0), 4), "-1.7889");

  // A second run keeps the file it would replace, after printing everything; a path named on
  // the command line is replaced.
  const std::string before = TempDir::read(dir.file("datai.sta"));
  const CliOutcome again = runCli({"nd", two, "--standard"});
  EXPECT_EQ(again.code, 1);
  EXPECT_EQ(again.err, "The file \"" + dir.file("datai.sta") +
                           "\" already exists. Name the main components file with --components "
                           "to replace it.\n");
  EXPECT_EQ(linesOf(again.out)[2], "0.0000\t0.0000");  // standardized
  EXPECT_EQ(linesOf(again.out).back(), "There are 1 main components");
  const std::string elsewhere = dir.write("elsewhere.sta", "old");
  EXPECT_EQ(runCli({"nd", "--components", elsewhere, two}).code, 0);
  EXPECT_EQ(TempDir::read(elsewhere), before);
}

TEST_F(NDCommands, NdFailuresAndUsage) {
  const std::string one = writeStaFile(dir, "one.sta", {{1, 2, 3}});
  const CliOutcome single = runCli({"nd", one});
  EXPECT_EQ(single.code, 1);
  EXPECT_EQ(single.out, "");
  EXPECT_EQ(single.err,
            "The statobject has fewer than two properties: no multi-dimensional analysis.\n");
  EXPECT_EQ(runCli({"nd", dir.file("none.sta")}).code, 1);
  for (const Lines& args : {Lines{"nd"}, Lines{"nd", two, "--components"}, Lines{"nd", two, "-x"},
                            Lines{"nd", two, two}})
    EXPECT_EQ(runCli(args).code, 2) << args.back();

  const statorium::DecimalSeparatorScope comma(',');
  EXPECT_EQ(linesOf(runCli({"nd", two, "--components", dir.file("c.sta")}).out)[2],
            "3,0000\t6,0000");
}

// A CSV file wider than the readers take is refused at its first line, naming the file and the
// bound; one within the bound whose analysis would not fit in memory is refused before any work.
TEST_F(NDCommands, NdRefusesTooWideAFileAndTooLargeAnAnalysis) {
  const auto row = [](int columns, int value) {
    std::string line = std::to_string(value);
    for (int j = 1; j < columns; ++j) line += "," + std::to_string(value + j % 7);
    return line + "\n";
  };
  const std::string wide = dir.write("wide.csv", row(100001, 1));
  const CliOutcome refused = runCli({"nd", wide});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "The file \"" + wide + "\" has too many columns: more than 100000.\n");

  const std::string large = dir.write("large.csv", row(100000, 1) + row(100000, 2) + row(100000, 4));
  const CliOutcome tooLarge = runCli({"nd", large});
  EXPECT_EQ(tooLarge.code, 1);
  EXPECT_EQ(tooLarge.out, "");
  EXPECT_EQ(tooLarge.err,
            "There is not enough memory for the multi-dimensional analysis of 100000 properties: "
            "it needs about 1200 GB.\n");
}

// x3 = x1 + x2 + noise over twenty observations (the fixture of the core's dependence tests).
std::vector<std::vector<long double>> noisySum() {
  std::vector<std::vector<long double>> p(3);
  for (int l = 0; l < 20; ++l) {
    p[0].push_back(l + (l * 37) % 7);
    p[1].push_back(0.5L * l + 2 * ((l * 53) % 11));
    p[2].push_back(p[0].back() + p[1].back() + 0.5L * ((l * 71) % 11 - 5));
  }
  return p;
}

TEST_F(NDCommands, DependencePrintsBothGrids) {
  const std::string sum = writeStaFile(dir, "sum.sta", noisySum());
  const CliOutcome r = runCli({"dependence", sum});
  ASSERT_EQ(r.code, 0) << r.err;
  const Lines lines = linesOf(r.out);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Sample partial correlations");
  EXPECT_EQ(lines[1], "\t  #1\t  #2\t  #3");
  EXPECT_EQ(lines[2], "  #1\t\t-0.9139\t0.9645");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "Sample correlations");
  EXPECT_EQ(lines[7], "  #1\t  #2\t  #3");
  EXPECT_EQ(lines[8], "0.9745\t0.9841\t0.9933");
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(runCli({"dependence", two, two}).code, 2);
  EXPECT_EQ(runCli({"dependence", writeStaFile(dir, "one.sta", {{1, 2, 3}})}).code, 1);
}

// A statobject whose properties have different numbers of values is analysed on the rows every
// property has, as if the longer ones ended there, and says how many rows it left out.
TEST_F(NDCommands, PropertiesOfDifferentLengthsTakeTheRowsAllHave) {
  // Three properties loosely tied to each other, 30 rows; the second ends after 24.
  std::vector<std::vector<long double>> ragged(3);
  for (int l = 0; l < 30; ++l) {
    ragged[0].push_back((l * 37) % 29 + 0.25L * l);
    ragged[1].push_back(0.5L * ragged[0].back() + (l * 53) % 17);
    ragged[2].push_back(ragged[0].back() + (l * 71) % 23);
  }
  std::vector<std::vector<long double>> cut = ragged;
  ragged[1].resize(24);
  for (auto& p : cut) p.resize(24);
  const std::string raggedFile = writeStaFile(dir, "ragged.sta", ragged);
  const std::string cutFile = writeStaFile(dir, "cut.sta", cut);
  const std::string note = "Left out 6 rows of \"" + raggedFile + "\" with missing values.";
  const std::string components = (dir.path() / "c.sta").string();
  // "@" stands for the file analysed.
  for (const Lines& command :
       {Lines{"dependence", "@"}, Lines{"regression", "@", "3"},
        Lines{"nd", "@", "--components", components}, Lines{"nd-similarity", cutFile, "@"}}) {
    Lines onRagged = command, onCut = command;
    std::replace(onRagged.begin(), onRagged.end(), std::string("@"), raggedFile);
    std::replace(onCut.begin(), onCut.end(), std::string("@"), cutFile);
    const CliOutcome r = runCli(onRagged);
    const CliOutcome c = runCli(onCut);
    ASSERT_EQ(c.code, 0) << command[0] << ": " << c.err;
    EXPECT_EQ(r.code, 0) << command[0] << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << command[0];
    EXPECT_NE(r.err.find(note), std::string::npos) << command[0] << ": " << r.err;
  }
}

TEST_F(NDCommands, RegressionOfOneProperty) {
  const std::string sum = writeStaFile(dir, "sum.sta", noisySum());
  const CliOutcome r = runCli({"regression", sum, "3"});
  ASSERT_EQ(r.code, 0) << r.err;
  const Lines lines = linesOf(r.out);
  ASSERT_EQ(lines.size(), 7u + 25u + 5u);
  EXPECT_EQ(lines[0], "Regression parameters");
  EXPECT_EQ(lines[1].rfind(" Ak-\t", 0), 0u);
  EXPECT_EQ(lines[4], "\t\t");
  EXPECT_EQ(lines[5].rfind(" st. Ak\t", 0), 0u);
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "Intervals");
  EXPECT_EQ(lines[8], "\tvalue-\tvalue\tvalue+");
  EXPECT_EQ(lines[9].rfind("D*D\t", 0), 0u);
  EXPECT_EQ(lines[10], "\t\t\t");
  EXPECT_EQ(lines[11].rfind("Y1\t", 0), 0u);
  EXPECT_EQ(lines[30].rfind("Y20\t", 0), 0u);
  EXPECT_EQ(lines[31], "");
  EXPECT_EQ(lines[32], "Regression is important (f > F):");
  // Two coefficients and no constant term: R's lm(x3 ~ x1 + x2 - 1) has F = 3499.61 on 2 and 18
  // degrees of freedom.
  EXPECT_EQ(lines[33], "f = 3499.6098");
  EXPECT_EQ(lines[34], "F(.05, n1, n2) = " + statorium::formatFixed(statorium::f(0.05L, 2, 18), 4));
  EXPECT_EQ(lines[36], "R2 = " + statorium::formatFixed(0.9933L * 0.9933L, 4));
  // The model check's p-value after its verdict: F(2, 18) beyond f = 3500 (R: 4.8e-24).
  const Lines withP = linesOf(runCli({"regression", sum, "3", "--p-values"}).out);
  ASSERT_EQ(withP.size(), lines.size() + 1);
  EXPECT_EQ(withP[32], lines[32]);
  EXPECT_EQ(withP[33], "p < 0.0001");
  EXPECT_EQ(withP[34], lines[33]);

  // Three pairwise unrelated properties: no multiple correlation is important.
  const std::string unrelated = writeStaFile(
      dir, "unrelated.sta",
      {{1, 2, 3, 4, 5, 6, 7, 8}, {1, -1, -1, 1, 1, -1, -1, 1}, {1, 1, -1, -1, -1, -1, 1, 1}});
  const CliOutcome none = runCli({"regression", unrelated, "1"});
  EXPECT_EQ(none.code, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "This correlation is not important.\n");
  const CliOutcome missing = runCli({"regression", sum, "4"});
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.err.rfind(
                "statorium-cli regression: The file \"" + sum + "\" has no property 4\n", 0),
            0u)
      << missing.err;
  for (const Lines& args : {Lines{"regression", sum}, Lines{"regression", sum, "0"},
                            Lines{"regression", sum, "1", "2"}, Lines{"regression"}})
    EXPECT_EQ(runCli(args).code, 2) << args.size();
}

TEST_F(NDCommands, SimilarityOfStatobjectFiles) {
  // The critical values of two equal statobjects of 20 observations of 2 properties, by hand:
  // Box's 7.8147 / (1 - (2/19 - 1/38) 13/18), James' 5.9915 (1 + 1/38 + 5.9915 / 76) and
  // Hotelling's 37.5 (2/37) ln 20.
  const std::string xx = "8.287", x2 = "6.621", x3 = "6.072";
  const std::string sum = writeStaFile(dir, "sum.sta", {noisySum()[0], noisySum()[1]});
  const CliOutcome same = runCli({"nd-similarity", sum, sum});
  ASSERT_EQ(same.code, 0) << same.err;
  EXPECT_EQ(same.out, "V = 0.000\nX^2(0.05,3) = " + xx +
                          "\n-----------------------------\nAccepted. DC1 = DC2 = ... = DC2\n\n"
                          "V = 0.000\nX^2(0.05,2) = " +
                          x2 +
                          "\n-----------------------------\nAccepted. E1 = E2 = ... = E2\n\n\n"
                          "V = 0.000\nX^2(0.05,2) = " +
                          x3 + "\n-----------------------------\nAccepted. E1 = E2\n");

  // With --p-values each verdict is followed by its p-value: 1 for statistics of 0.
  const CliOutcome withP = runCli({"nd-similarity", "--p-values", sum, sum});
  ASSERT_EQ(withP.code, 0) << withP.err;
  EXPECT_EQ(withP.out, "V = 0.000\nX^2(0.05,3) = " + xx +
                           "\n-----------------------------\nAccepted. DC1 = DC2 = ... = DC2\n"
                           "p = 1.0000\n\nV = 0.000\nX^2(0.05,2) = " +
                           x2 +
                           "\n-----------------------------\nAccepted. E1 = E2 = ... = E2\n"
                           "p = 1.0000\n\n\nV = 0.000\nX^2(0.05,2) = " +
                           x3 + "\n-----------------------------\nAccepted. E1 = E2\np = 1.0000\n");

  // A file that is no statobject file is an error naming it.
  const std::string text = dir.write("series.txt", "1\n2\n3\n");
  const CliOutcome one = runCli({"nd-similarity", sum, text});
  EXPECT_EQ(one.code, 1);
  EXPECT_EQ(one.out, "");
  EXPECT_EQ(one.err, "The file \"" + text + "\" is not a statobject file.\n");

  const CliOutcome mixed =
      runCli({"nd-similarity", sum, writeStaFile(dir, "three.sta", noisySum())});
  EXPECT_EQ(mixed.code, 1);
  EXPECT_EQ(mixed.err,
            "The statobjects have different numbers of properties: #1 has 2, #2 has 3.\n");
  EXPECT_EQ(runCli({"nd-similarity", sum}).code, 2);
  EXPECT_EQ(runCli({"nd-similarity", sum, sum, "--x"}).code, 2);
}

}  // namespace
