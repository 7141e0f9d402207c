// How the main window's working sample was made, for the describe command of its report entry:
// the file with its choices, the abnormal-value mode, the transformations in order, undo and
// redo, the edits and sheets that no command repeats, and the exact texts of the numbers.

#include <gtest/gtest.h>

#include "core/base/numtext.h"
#include "core/session/report.h"
#include "core/session/sampleprovenance.h"

namespace statorium {
namespace {

using Kind = DescribeStep::Kind;

std::string command(const TSampleProvenance& p, std::string* why = nullptr) {
  DescribeSettings base;
  base.level = "0.05";
  const std::optional<DescribeSettings> d = p.describe(base, why);
  return d ? cliCommandLine(describeArguments(*d)) : std::string("-");
}

TEST(SampleProvenance, FollowsTheStepsUndoAndRedo) {
  TSampleProvenance p;
  std::string why;
  EXPECT_EQ(command(p, &why), "-");
  EXPECT_EQ(why, "no file was opened");
  TOpenChoice choice;
  choice.property = 1;
  choice.propertyName = "weight";
  choice.namesRow = true;
  p.loaded("/d/body north.csv", choice);
  const std::string open =
      "statorium-cli describe '/d/body north.csv' --property weight "
      "--header yes --level 0.05";
  EXPECT_EQ(command(p), open);
  p.transformed({Kind::Power, "2"});
  p.transformed({Kind::Ln, ""});
  EXPECT_EQ(command(p), open + " --transform 'power 2, ln'");
  // A mode starts again from the values loaded.
  p.modeChanged(AbnormalMode::IntervalDrop, "1", "9");
  EXPECT_EQ(command(p), open + " --drop-interval 1 9");
  p.transformed({Kind::Standard, ""});
  EXPECT_EQ(command(p), open + " --drop-interval 1 9 --transform standard");
  p.undone();
  p.undone();
  EXPECT_EQ(command(p), open + " --transform 'power 2, ln'");
  p.redone();
  EXPECT_EQ(command(p), open + " --drop-interval 1 9");
  p.edited();
  EXPECT_EQ(command(p, &why), "-");
  EXPECT_EQ(why, "values were inserted or deleted by hand");
  p.undone();
  EXPECT_EQ(command(p), open + " --drop-interval 1 9");
  // A new step forgets what could be redone.
  p.modeChanged(AbnormalMode::DontDrop, "", "");
  p.redone();
  EXPECT_EQ(command(p), open);
  // Saved, the sample is what the saved file holds.
  p.transformed({Kind::Exp, ""});
  p.edited();
  p.saved("/d/s.txt");
  EXPECT_EQ(command(p), "statorium-cli describe /d/s.txt --level 0.05");
  // The first property of a file without names is its number.
  TOpenChoice second;
  second.property = 2;
  p.loaded("/d/x.sta", second);
  EXPECT_EQ(p.property(), "3");
  TOpenChoice sheet;
  sheet.sheet = "Yields";
  p.loaded("/d/trial.xlsx", sheet);
  EXPECT_EQ(command(p, &why), "-");
  EXPECT_EQ(why, "the sheet \"Yields\" was chosen");
}

TEST(SampleProvenance, StepsNameTheirNumbersExactlyWithAPoint) {
  // A point in every locale: the comma parts the steps of --transform.
  const DecimalSeparatorScope comma(',');
  EXPECT_EQ(exactNumberText(2), "2");
  EXPECT_EQ(exactNumberText(0.5L), "0.5");
  EXPECT_EQ(exactNumberText(0.1L), "0.1");
  EXPECT_EQ(exactNumberText(-1e-30L), "-1e-30");
  // 1/3 needs every digit the extended real holds.
  const long double third = 1.0L / 3;
  long double back = 0;
  ASSERT_TRUE(parsePointNumber(exactNumberText(third), back));
  EXPECT_EQ(back, third);

  const std::vector<DescribeStep> steps = {
      describeStep(SampleTransform::Positive, 1),  describeStep(SampleTransform::Ln, 1),
      describeStep(SampleTransform::Exp, 1),       describeStep(SampleTransform::Standard, 1),
      describeStep(SampleTransform::Power, third), describeStep(SampleTransform::Power, 0.5L)};
  EXPECT_EQ(transformText(steps),
            "move, ln, exp, standard, power " + exactNumberText(third) + ", power 0.5");
}

}  // namespace
}  // namespace statorium
