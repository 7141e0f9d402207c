// TSampleSession: every change of the working sample commits as a whole or leaves the session as
// it was (cancelled or failing at any report of its progress); undo and redo walk the changes
// and their abnormal-value modes; inserted and deleted values land where they belong.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/session/samplesession.h"
#include "tests/core/errortext.h"
#include "tests/support/near.h"

namespace statorium {
namespace {

using Xs = std::vector<long double>;

// 30 values with a negative first one, so that "Move" shifts them and x^2 unsorts them.
Xs someValues() {
  // The values rise strictly: each step adds 0.37 and the term 0.05 * ((7i) mod 5) moves by at
  // most 0.2, so i = 0 gives -2.5, i = 7 gives 0.29 and i = 29 gives 8.38.
  Xs xs;
  for (int i = 0; i < 30; ++i) xs.push_back(-2.5L + 0.37L * i + 0.05L * ((i * 7) % 5));
  return xs;
}

// The session is taken by value so a caller can pass one built with a smaller history budget;
// EXPECT_TRUE is used because an ASSERT macro cannot return from a function that returns a value,
// so a failed load is reported and the session is still returned.
TSampleSession loadedSession(TSampleSession session = TSampleSession()) {
  EXPECT_TRUE(session.load(TValues(someValues()), TSampleInputs()));
  return session;
}

// Everything of the session a step may change.
struct Snapshot {
  Xs sample, fileData, variantXs, classXs;
  int variantsTotal = 0;
  int undoCount = 0, redoCount = 0;
  std::size_t keptValues = 0;
  AbnormalMode mode = AbnormalMode::DontDrop;
  std::string classCountText, lawParams, criteria1, criteria2;
  int lawIndex = 0;
  std::size_t empiricalSteps = 0, histogramPoints = 0;
  std::uint64_t changes = 0;

  // The defaulted operator== compares every field, so one comparison of snapshots taken before and
  // after a step catches a change to the sample, the file data, any view, the history, the mode,
  // the texts or the change counter; empiricalSteps is 0 when there is no empirical function.
  explicit Snapshot(const TSampleSession& s)
      : sample(s.analysis().sample.data()),
        fileData(s.analysis().fileData.data()),
        variantXs(s.analysis().variants.xs()),
        classXs(s.analysis().classes.xs()),
        variantsTotal(s.analysis().variants.m_Total),
        undoCount(s.history().undoCount()),
        redoCount(s.history().redoCount()),
        keptValues(s.history().keptValues()),
        mode(s.mode()),
        classCountText(s.analysis().classCountText),
        lawParams(s.analysis().lawParamsText),
        criteria1(s.analysis().criteria1Text),
        criteria2(s.analysis().criteria2Text),
        lawIndex(s.analysis().lawIndex),
        empiricalSteps(s.analysis().empirical ? s.analysis().empirical->count() : 0),
        histogramPoints(s.analysis().histogram.size()),
        changes(s.changes()) {}
  bool operator==(const Snapshot&) const = default;
};

// Starts from default inputs and lets the caller set only the fields a case needs.
TSampleInputs inputsWith(const std::function<void(TSampleInputs&)>& change) {
  TSampleInputs inputs;
  change(inputs);
  return inputs;
}

// A step of the session: how to reach the state it starts from, and the step itself.
struct StepCase {
  const char* name;
  // prepare brings a freshly loaded session to the state the step starts from; step runs the
  // action with the Progress it is handed, which the tests use to count, cancel or fail at each
  // report.
  std::function<void(TSampleSession&)> prepare;
  std::function<void(TSampleSession&, const Progress&)> step;
};

void nothing(TSampleSession&) {}

std::vector<StepCase> stepCases() {
  const TSampleInputs plain;
  const TSampleInputs gamma = inputsWith([](TSampleInputs& i) { i.gamma1Text = "0.1"; });
  const TSampleInputs interval = inputsWith([](TSampleInputs& i) {
    i.leftText = "-1";
    i.rightText = "5";
  });
  // Returns a step that calls transform with the kind and power captured by value; power is 1 for
  // the kinds that pass none.
  auto transform = [plain](SampleTransform kind, long double power = 1) {
    return [plain, kind, power](TSampleSession& s, const Progress& p) {
      s.transform(kind, plain, p, power);
    };
  };
  // Squaring values that run from -2.5 upward leaves them unsorted (6.25 comes before 4.12), so
  // this prepares an unsorted sample whose history step replaced the whole sample; inserted
  // prepares a single-value step for undo and redo.
  auto squared = [plain](TSampleSession& s) { s.transform(SampleTransform::Power, plain, {}, 2); };
  auto inserted = [plain](TSampleSession& s) { s.insert(1.25L, plain); };
  return {
      {"load another file", nothing,
       [plain](TSampleSession& s, const Progress& p) {
         // Ten values, unsorted, are loaded in place of the thirty.
         s.load(TValues({4, 8, 15, 16, 23, 42, 7, 9, 11, 3}), plain, p);
       }},
      {"drop by probabilities", nothing,
       [gamma](TSampleSession& s, const Progress& p) {
         s.applyAbnormalMode(AbnormalMode::GammaDrop, gamma, p);
       }},
      {"drop out of the interval", nothing,
       [interval](TSampleSession& s, const Progress& p) {
         s.applyAbnormalMode(AbnormalMode::IntervalDrop, interval, p);
       }},
      {"initial values after a drop",
       [interval](TSampleSession& s) { s.applyAbnormalMode(AbnormalMode::IntervalDrop, interval); },
       [plain](TSampleSession& s, const Progress& p) {
         // The prepared interval drop removed the values below -1, so this return to the loaded
         // values is a step that changes both the sample and the mode.
         s.applyAbnormalMode(AbnormalMode::DontDrop, plain, p);
       }},
      {"refresh at another level", nothing,
       [](TSampleSession& s, const Progress& p) {
         s.refresh(inputsWith([](TSampleInputs& i) { i.level = 0.01L; }), p);
       }},
      {"move to positive values", nothing, transform(SampleTransform::Positive)},
      {"ln", nothing, transform(SampleTransform::Ln)},
      {"exp", nothing, transform(SampleTransform::Exp)},
      {"standard values", nothing, transform(SampleTransform::Standard)},
      {"power", nothing, transform(SampleTransform::Power, 3)},
      {"insert into a sorted sample", nothing,
       [plain](TSampleSession& s, const Progress& p) { s.insert(0.5L, plain, p); }},
      {"insert into an unsorted sample", squared,
       [plain](TSampleSession& s, const Progress& p) { s.insert(0.5L, plain, p); }},
      {"delete", nothing, [plain](TSampleSession& s, const Progress& p) { s.remove(3, plain, p); }},
      {"undo", inserted, [plain](TSampleSession& s, const Progress& p) { s.undo(plain, p); }},
      {"undo of a replaced sample", squared,
       [plain](TSampleSession& s, const Progress& p) { s.undo(plain, p); }},
      {"redo",
       [plain, inserted](TSampleSession& s) {
         inserted(s);
         s.undo(plain);
       },
       [plain](TSampleSession& s, const Progress& p) { s.redo(plain, p); }},
      {"set the class count", nothing,
       [](TSampleSession& s, const Progress& p) {
         s.changeClassCount(inputsWith([](TSampleInputs& i) {
                              i.setClassCount = true;
                              i.classCountText = "3";
                            }),
                            p);
       }},
      {"function by classes", nothing,
       [](TSampleSession& s, const Progress& p) {
         s.changeFnMode(inputsWith([](TSampleInputs& i) { i.fnByClasses = true; }), p);
       }},
      {"choose a law", nothing,
       [](TSampleSession& s, const Progress& p) {
         s.chooseLaw(inputsWith([](TSampleInputs& i) { i.lawIndex = 0; }), p);
       }},
  };
}

TSampleSession preparedFor(const StepCase& c) {
  TSampleSession s = loadedSession();
  c.prepare(s);
  return s;
}

// The number of reports a complete run of the step makes.
int reportsOf(const StepCase& c) {
  // Runs a complete step on a fresh session with a progress that counts and never cancels; the
  // count bounds the cancel and failure loops below.
  TSampleSession s = preparedFor(c);
  int reports = 0;
  c.step(s, [&](double) {
    ++reports;
    return true;
  });
  return reports;
}

TEST(SampleSession, EveryStepCommitsOnceWhenLeftToRun) {
  for (const StepCase& c : stepCases()) {
    SCOPED_TRACE(c.name);
    TSampleSession s = preparedFor(c);
    // changes() counts commits, so a finished step must raise it by exactly one, and each step
    // must report progress at least once or the loops below would test nothing.
    const std::uint64_t before = s.changes();
    c.step(s, {});
    EXPECT_EQ(s.changes(), before + 1);
    EXPECT_GT(reportsOf(c), 0);
  }
}

TEST(SampleSession, ACancelAtAnyReportLeavesTheSessionAsItWas) {
  for (const StepCase& c : stepCases()) {
    const int reports = reportsOf(c);
    // The progress lets the first at reports pass and returns false at report at, so at = 0
    // cancels at the very first report; every such cancel must throw Cancelled and restore the
    // snapshot.
    for (int at = 0; at < reports; ++at) {
      SCOPED_TRACE(std::string(c.name) + ", cancelled at report " + std::to_string(at));
      TSampleSession s = preparedFor(c);
      const Snapshot before(s);
      int seen = 0;
      EXPECT_THROW(c.step(s, [&](double) { return seen++ < at; }), Cancelled);
      EXPECT_EQ(Snapshot(s), before);
    }
  }
}

// A failure at any report either leaves the session as it was or commits the step whole: the
// sample, the mode and the history are those of a complete run.
TEST(SampleSession, AFailureAtAnyReportLeavesTheSessionAsItWasOrCommitsTheStep) {
  for (const StepCase& c : stepCases()) {
    // A finished run of the same step gives the state that a committed failure must match.
    TSampleSession complete = preparedFor(c);
    c.step(complete, {});
    const int reports = reportsOf(c);
    for (int at = 0; at < reports; ++at) {
      SCOPED_TRACE(std::string(c.name) + ", failing at report " + std::to_string(at));
      TSampleSession s = preparedFor(c);
      const Snapshot before(s);
      int seen = 0;
      try {
        c.step(s, [&](double) {
          // The Error thrown from inside the progress report escapes the step and is swallowed
          // here, since only the state afterwards is checked.
          if (seen++ == at) throw Error("failure");
          return true;
        });
      } catch (const Error&) {
      }
      // An unchanged counter means nothing was committed, so the whole snapshot must be as before;
      // otherwise exactly one commit happened, and the sample, file data, mode and history counts
      // must equal the complete run's, while views and texts are not compared.
      if (s.changes() == before.changes) {
        EXPECT_EQ(Snapshot(s), before);
        continue;
      }
      EXPECT_EQ(s.changes(), before.changes + 1);
      EXPECT_EQ(s.analysis().sample.data(), complete.analysis().sample.data());
      EXPECT_EQ(s.analysis().fileData.data(), complete.analysis().fileData.data());
      EXPECT_EQ(s.mode(), complete.mode());
      EXPECT_EQ(s.history().undoCount(), complete.history().undoCount());
      EXPECT_EQ(s.history().redoCount(), complete.history().redoCount());
    }
  }
}

TEST(SampleSession, AFailingTransformationChangesNothing) {
  // The values run from -2.5 to about 8.5: x^1e6 overflows, x^0.5 of a negative x is invalid.
  for (long double power : {1e6L, 0.5L, -1e6L + 1}) {
    SCOPED_TRACE(static_cast<double>(power));
    TSampleSession s = loadedSession();
    // One insert first gives the history a step, so the snapshot also checks that a failed
    // transformation leaves the undo stack alone.
    s.insert(1, TSampleInputs());
    const Snapshot before(s);
    EXPECT_THROW(s.transform(SampleTransform::Power, TSampleInputs(), {}, power), FloatError);
    EXPECT_EQ(Snapshot(s), before);
  }
}

// A power is refused as a whole: 0 before anything is computed, and a power whose values the
// analysis cannot take (all equal) after it, with the sample, its analysis and the history as
// they were.
TEST(SampleSession, ARefusedPowerLeavesTheSampleAsItWas) {
  const struct {
    const char* name;
    Xs values;
    long double power;
    std::string error;
  } cases[] = {
      {"0", someValues(), 0, "A power of 0 makes every value 1; enter another power."},
      {"0 of a sample it leaves", {1, 1, 1, 1}, 0,
       "A power of 0 makes every value 1; enter another power."},
      {"2 of +-2", {-2, 2, -2, 2, 2}, 2,
       "Class count error: all 5 values are 4; the characteristics and the classes need values "
       "that differ."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSampleSession s;
    try {
      s.load(TValues(c.values), TSampleInputs());
    } catch (const Error&) {
      // four equal values: loaded with what the analysis reached
    }
    // before records whatever state the load reached, so a refusal must restore exactly that.
    const Snapshot before(s);
    int reports = 0;
    EXPECT_EQ(test::errorText([&] {
                s.transform(SampleTransform::Power, TSampleInputs(), [&](double) {
                  ++reports;
                  return true;
                }, c.power);
              }),
              c.error);
    EXPECT_EQ(Snapshot(s), before);
    // A power of 0 is refused before any progress report; the +-2 case fails only after squaring,
    // when every value is 4.
    if (c.power == 0) EXPECT_EQ(reports, 0);
  }
}

// The cause of a failure is told by the steps of the views too, not only by the refresh.
TEST(SampleSession, TheViewsOfASampleWithoutSpreadSayWhy) {
  const std::string error =
      "Class count error: all 4 values are 5; the characteristics and the classes need values "
      "that differ.";
  TSampleSession s;
  // Load and the class-count view step must throw the same message naming the count and the value;
  // changeClassCount runs on the session left by the failed load.
  EXPECT_EQ(test::errorText([&] { s.load(TValues({5, 5, 5, 5}), TSampleInputs()); }), error);
  const TSampleInputs three = inputsWith([](TSampleInputs& i) {
    i.setClassCount = true;
    i.classCountText = "3";
  });
  EXPECT_EQ(test::errorText([&] { s.changeClassCount(three); }), error);
}

TEST(SampleSession, TransformationsThatLeaveTheSampleAsItIsChangeNothing) {
  TSampleSession positive;
  // 1 to 5 are already positive, so the move has nothing to do; the interval 100 to 200 drops
  // every value (the largest is 8.38), leaving an empty sample for the standard transform.
  ASSERT_TRUE(positive.load(TValues({1, 2, 3, 4, 5}), TSampleInputs()));
  TSampleSession empty = loadedSession();
  empty.applyAbnormalMode(AbnormalMode::IntervalDrop, inputsWith([](TSampleInputs& i) {
                            i.leftText = "100";
                            i.rightText = "200";
                          }));
  ASSERT_TRUE(empty.analysis().sample.empty());
  const struct {
    TSampleSession* session;
    SampleTransform kind;
  } cases[] = {{&positive, SampleTransform::Positive}, {&empty, SampleTransform::Standard}};
  for (const auto& c : cases) {
    const Snapshot before(*c.session);
    // transform returns false when the sample would stay as it is, and then records no step and
    // leaves every view as it was.
    EXPECT_FALSE(c.session->transform(c.kind, TSampleInputs()));
    EXPECT_EQ(Snapshot(*c.session), before);
  }
}

TEST(SampleSession, LoadingNoValuesChangesNothingAndLoadingValuesForgetsTheHistory) {
  TSampleSession s = loadedSession();
  s.insert(7, TSampleInputs());
  // Two steps give the session a history, so the checks below see that an empty load keeps it and
  // a real load clears it.
  s.applyAbnormalMode(AbnormalMode::IntervalDrop, TSampleInputs());
  const Snapshot before(s);
  EXPECT_FALSE(s.load(TValues(), TSampleInputs()));
  EXPECT_EQ(Snapshot(s), before);

  // The values loaded are sorted into both the file data and the sample: 5, 3, 4, 1 becomes 1, 3,
  // 4, 5.
  EXPECT_TRUE(s.load(TValues({5, 3, 4, 1}), TSampleInputs()));
  EXPECT_EQ(s.analysis().fileData.data(), (Xs{1, 3, 4, 5}));
  EXPECT_EQ(s.analysis().sample.data(), (Xs{1, 3, 4, 5}));
  EXPECT_EQ(s.mode(), AbnormalMode::DontDrop);
  EXPECT_FALSE(s.history().canUndo());
  EXPECT_FALSE(s.history().canRedo());
}

// ---- Undo and redo ----

// A change of the session and the sample and mode it leaves.
struct Change {
  const char* name;
  std::function<void(TSampleSession&)> make;
};

TEST(SampleSession, UndoAndRedoWalkEveryKindOfChangeWithItsMode) {
  const TSampleInputs interval = inputsWith([](TSampleInputs& i) {
    i.leftText = "0";
    i.rightText = "6";
  });
  const TSampleInputs gamma = inputsWith([](TSampleInputs& i) { i.gamma1Text = "0.2"; });
  const std::vector<Change> changes = {
      {"insert", [](TSampleSession& s) { s.insert(2.5L, TSampleInputs()); }},
      {"interval",
       [&](TSampleSession& s) { s.applyAbnormalMode(AbnormalMode::IntervalDrop, interval); }},
      {"delete", [](TSampleSession& s) { s.remove(0, TSampleInputs()); }},
      {"exp", [](TSampleSession& s) { s.transform(SampleTransform::Exp, TSampleInputs()); }},
      {"gamma", [&](TSampleSession& s) { s.applyAbnormalMode(AbnormalMode::GammaDrop, gamma); }},
      {"initial",
       [](TSampleSession& s) { s.applyAbnormalMode(AbnormalMode::DontDrop, TSampleInputs()); }},
      {"power",
       [](TSampleSession& s) { s.transform(SampleTransform::Power, TSampleInputs(), {}, 2); }},
  };
  TSampleSession s = loadedSession();
  // samples[k] and modes[k] hold the state after k changes, index 0 being the loaded state, so the
  // undo of change k must give back entry k.
  std::vector<Xs> samples = {s.analysis().sample.data()};
  std::vector<AbnormalMode> modes = {s.mode()};
  for (const Change& c : changes) {
    c.make(s);
    samples.push_back(s.analysis().sample.data());
    modes.push_back(s.mode());
    // Each change must alter the sample, or an undo landing on the wrong state could pass
    // unnoticed.
    ASSERT_NE(samples.back(), samples[samples.size() - 2]) << c.name;
  }
  const std::size_t n = changes.size();
  ASSERT_EQ(s.history().undoCount(), static_cast<int>(n));
  // k-- > 0 runs k from n - 1 down to 0 without the unsigned k wrapping below zero.
  for (std::size_t k = n; k-- > 0;) {
    SCOPED_TRACE(std::string("undo of ") + changes[k].name);
    EXPECT_TRUE(s.undo(TSampleInputs()));
    EXPECT_EQ(s.analysis().sample.data(), samples[k]);
    EXPECT_EQ(s.mode(), modes[k]);
    // The variation series must be rebuilt for each restored sample, counting all its values.
    EXPECT_EQ(s.analysis().variants.m_Total, static_cast<int>(samples[k].size()));
  }
  EXPECT_FALSE(s.undo(TSampleInputs()));
  for (std::size_t k = 1; k <= n; ++k) {
    SCOPED_TRACE(std::string("redo of ") + changes[k - 1].name);
    EXPECT_TRUE(s.redo(TSampleInputs()));
    EXPECT_EQ(s.analysis().sample.data(), samples[k]);
    EXPECT_EQ(s.mode(), modes[k]);
  }
  EXPECT_FALSE(s.redo(TSampleInputs()));
  // The file data stays the loaded values throughout.
  TSampleSession fresh = loadedSession();
  EXPECT_EQ(s.analysis().fileData.data(), fresh.analysis().fileData.data());
}

TEST(SampleSession, ANewChangeAfterAnUndoForgetsWhatCouldBeRedone) {
  TSampleSession s = loadedSession();
  s.insert(1, TSampleInputs());
  s.insert(2, TSampleInputs());
  ASSERT_TRUE(s.undo(TSampleInputs()));
  ASSERT_TRUE(s.history().canRedo());
  s.remove(0, TSampleInputs());
  EXPECT_FALSE(s.history().canRedo());
  // After the undo only the first insert remains; the removal then discards the redo of the
  // second, leaving two undo steps: the first insert and the removal.
  EXPECT_EQ(s.history().undoCount(), 2);
}

TEST(SampleSession, ModeChangesAreStepsOnlyWhenTheyChangeSomething) {
  const TSampleInputs wide = inputsWith([](TSampleInputs& i) {
    i.leftText = "-100";
    i.rightText = "100";
  });
  const struct {
    const char* name;
    AbnormalMode first, second;
    TSampleInputs inputs;
    int steps;  // recorded by the two
  } cases[] = {
      // "Initial" on the sample as loaded changes neither the sample nor the mode.
      {"initial twice", AbnormalMode::DontDrop, AbnormalMode::DontDrop, TSampleInputs(), 0},
      // An interval holding every value changes the mode only: a step all the same.
      {"wide interval", AbnormalMode::IntervalDrop, AbnormalMode::IntervalDrop, wide, 1},
      {"interval, then initial", AbnormalMode::IntervalDrop, AbnormalMode::DontDrop, wide, 2},
  };
  // Each case starts from the loaded sample; the wide interval -100 to 100 holds every value, so
  // the sample always ends equal to the file data.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSampleSession s = loadedSession();
    s.applyAbnormalMode(c.first, c.inputs);
    s.applyAbnormalMode(c.second, c.inputs);
    EXPECT_EQ(s.history().undoCount(), c.steps);
    EXPECT_EQ(s.mode(), c.second);
    EXPECT_EQ(s.analysis().sample.data(), s.analysis().fileData.data());
  }
}

TEST(SampleSession, AWholeSampleBeyondTheBudgetCannotBeUndoneNorAnythingBeforeIt) {
  // Room for 20 values: inserted values fit, the sample of 30 as a whole does not.
  TSampleSession s = loadedSession(TSampleSession(20));
  s.insert(1, TSampleInputs());
  s.remove(0, TSampleInputs());
  EXPECT_EQ(s.history().undoCount(), 2);
  // The insert and the removal record single values, so both fit; Exp then replaces all 30 values
  // at once, more than the 20 allowed, which clears the history rather than keeping part of it.
  s.transform(SampleTransform::Exp, TSampleInputs());
  EXPECT_FALSE(s.history().canUndo());
  EXPECT_LE(s.history().keptValues(), 20u);
}

TEST(SampleSession, TheViewStepsKeepTheSampleAndTheHistory) {
  TSampleSession s = loadedSession();
  s.insert(3, TSampleInputs());
  const Xs sample = s.analysis().sample.data();
  const TSampleInputs byClasses = inputsWith([](TSampleInputs& i) {
    i.setClassCount = true;
    i.classCountText = "4";
    i.fnByClasses = true;
    i.lawIndex = 0;
  });
  // Class count, function mode and law are view steps: they leave the sample and add no history,
  // so the undo count stays at the insert's 1.
  s.changeClassCount(byClasses);
  s.changeFnMode(byClasses);
  s.chooseLaw(byClasses);
  EXPECT_EQ(s.analysis().sample.data(), sample);
  EXPECT_EQ(s.analysis().variants.m_Total, static_cast<int>(sample.size()));
  EXPECT_EQ(s.analysis().classes.count(), 4);
  EXPECT_EQ(s.analysis().lawIndex, 0);
  EXPECT_EQ(s.history().undoCount(), 1);
  // TSampleInputs::of(s.analysis()) carries the current view settings into the undo, so the four
  // classes survive the insert being taken out.
  EXPECT_TRUE(s.undo(TSampleInputs::of(s.analysis())));
  EXPECT_EQ(s.analysis().classes.count(), 4);
}

// ---- Inserted and deleted values ----

// The sorted sample of someValues() with `extra` values.
Xs sortedWith(const Xs& extra) {
  // Appends the extra values and sorts, which keeps someValues() in its rising order with the
  // extras placed among them.
  Xs xs = someValues();
  xs.insert(xs.end(), extra.begin(), extra.end());
  std::sort(xs.begin(), xs.end());
  return xs;
}

TEST(SampleSession, InsertsAValueWhereItBelongsAndUndoTakesThatValueOut) {
  const struct {
    Xs extra;  // besides someValues()
    long double value;
    bool signedZero;  // 0 and -0 compare equal: the position is the one with the value's sign
  } cases[] = {
      {{}, -10, false},          {{}, 100, false},        {{}, 1.0L, false},
      {{2, 2, 2}, 2, false},     {{0, 0}, -0.0L, true},   {{-0.0L, -0.0L}, 0, true},
      {{-0.0L, 0}, -0.0L, true}, {{7.25L}, 7.25L, false},
  };
  // -10 lands at 0 and 100 at 30, past every value; with three 2s already present lower_bound
  // picks the first of the equal values, and 7.25 likewise goes before its twin.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.extra) + " + " +
                 std::to_string(static_cast<double>(c.value)));
    const Xs before = sortedWith(c.extra);
    TSampleSession s;
    ASSERT_TRUE(s.load(TValues(before), TSampleInputs()));
    const int at = s.insert(c.value, TSampleInputs());
    // lower_bound treats 0 and -0 as equal, so for signed zeros only the value and its sign bit at
    // the returned index are checked.
    if (!c.signedZero) {
      EXPECT_EQ(at, std::lower_bound(before.begin(), before.end(), c.value) - before.begin());
    }
    const Xs& after = s.analysis().sample.data();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
    EXPECT_EQ(after[at], c.value);
    EXPECT_EQ(std::signbit(after[at]), std::signbit(c.value));
    ASSERT_TRUE(s.undo(TSampleInputs()));
    EXPECT_EQ(s.analysis().sample.data(), before);
    ASSERT_TRUE(s.redo(TSampleInputs()));
    // The redo must put back the same signed zero, not just an equal value.
    EXPECT_EQ(std::signbit(s.analysis().sample.data()[at]), std::signbit(c.value));
  }
}

TEST(SampleSession, InsertingIntoAnUnsortedSampleSortsItAndKeepsItWholeForUndo) {
  TSampleSession s = loadedSession();
  s.transform(SampleTransform::Power, TSampleInputs(), {}, 2);
  // Squaring makes the sample unsorted; the insert sorts it, so the undo must give back the whole
  // unsorted order, not just take one value out.
  const Xs unsorted = s.analysis().sample.data();
  ASSERT_FALSE(std::is_sorted(unsorted.begin(), unsorted.end()));
  const int at = s.insert(0.5L, TSampleInputs());
  const Xs& after = s.analysis().sample.data();
  EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
  EXPECT_EQ(after[at], 0.5L);
  ASSERT_TRUE(s.undo(TSampleInputs()));
  EXPECT_EQ(s.analysis().sample.data(), unsorted);
}

TEST(SampleSession, DeletesTheValueAtAPositionInsideTheSampleOnly) {
  const Xs values = sortedWith({});
  const long long last = static_cast<long long>(values.size()) - 1;
  const struct {
    long long index;
    bool inside;  // otherwise the session stays as it was
  } cases[] = {{0, true},   {15, true},        {last, true},
               {-1, false}, {last + 1, false}, {1LL << 40, false}};
  // Valid indices run from 0 to last = 29; -1, 30 and 1 << 40, which does not fit in an int, must
  // return false and leave every field as it was.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    TSampleSession s;
    ASSERT_TRUE(s.load(TValues(values), TSampleInputs()));
    const Snapshot before(s);
    EXPECT_EQ(s.remove(c.index, TSampleInputs()), c.inside);
    if (!c.inside) {
      EXPECT_EQ(Snapshot(s), before);
      continue;
    }
    Xs expected = values;
    expected.erase(expected.begin() + c.index);
    EXPECT_EQ(s.analysis().sample.data(), expected);
    ASSERT_TRUE(s.undo(TSampleInputs()));
    EXPECT_EQ(s.analysis().sample.data(), values);
  }
}

TEST(SampleSession, TheAnalysisFollowsTheSample) {
  TSampleSession s;
  // Removing index 7 takes out the 9 and inserting 9 puts it back, so the standard transform sees
  // eight values.
  ASSERT_TRUE(s.load(TValues({2, 4, 4, 4, 5, 5, 7, 9}), TSampleInputs()));
  s.remove(7, TSampleInputs());
  s.insert(9, TSampleInputs());
  s.transform(SampleTransform::Standard, TSampleInputs());
  // Standard values: mean 0, and the variation series counts every value.
  long double sum = 0;
  for (long double x : s.analysis().sample.data()) sum += x;
  EXPECT_NEAR_REL(sum, 0.0L, 1e-15L);
  EXPECT_EQ(s.analysis().variants.m_Total, 8);
  EXPECT_TRUE(s.analysis().characteristicsShown);
}

// Whether the working sample holds changes that no file keeps, after each action of a run:
// I insert, D delete, E e^x, X drop by a narrow interval, N "Initial", U undo, R redo, S saved,
// C a new class count (a view step), L the file loaded again.
TEST(SampleSession, UnsavedChangesFollowTheSampleToTheLastSaveOrLoad) {
  const TSampleInputs narrow = inputsWith([](TSampleInputs& i) {
    i.leftText = "-1";
    i.rightText = "1";
  });
  const struct {
    const char* actions;
    const char* unsaved;  // after each action: 1 when there are unsaved changes
    // Cases that set 20 use a history too small for a whole sample of 31 values.
    std::size_t budget = TSampleHistory::kValueBudget;
  } cases[] = {
      {"IURU", "1010"},
      {"ISDUURR", "1010001"},  // the second undo gives the loaded values back
      {"ENC", "100"},
      {"XSIU", "1010"},
      {"ISUDUR", "100101"},  // a new step after the undo leaves the saved sample out of reach
      {"ESCD", "1001"},
      {"IL", "10"},
      {"ISEU", "1011", 20},  // the whole sample beyond the budget: no undo reaches the save
      {"IE", "11", 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.actions);
    // Each run starts from the loaded values with nothing unsaved; the loaded values count as kept
    // by a file, so in ISUDUR the first undo gives 0 and so does the undo after D.
    TSampleSession s = loadedSession(TSampleSession(c.budget));
    EXPECT_FALSE(s.unsavedChanges());
    for (std::size_t i = 0; c.actions[i]; ++i) {
      switch (c.actions[i]) {
        case 'I': s.insert(100, TSampleInputs()); break;
        case 'D': s.remove(0, TSampleInputs()); break;
        case 'E': s.transform(SampleTransform::Exp, TSampleInputs()); break;
        case 'X': s.applyAbnormalMode(AbnormalMode::IntervalDrop, narrow); break;
        case 'N': s.applyAbnormalMode(AbnormalMode::DontDrop, TSampleInputs()); break;
        case 'U': s.undo(TSampleInputs()); break;
        case 'R': s.redo(TSampleInputs()); break;
        // markSaved makes the current sample the saved one; ISEU shows that an undo cannot reach
        // it once the history has been cleared.
        case 'S': s.markSaved(); break;
        case 'C': s.changeClassCount(inputsWith([](TSampleInputs& in) {
                    in.setClassCount = true;
                    in.classCountText = "3";
                  }));
          break;
        // Loading the file again makes its values the reference, so nothing is unsaved after it.
        case 'L': s.load(TValues(someValues()), TSampleInputs()); break;
      }
      // c.unsaved[i] is the expected flag after action i, so each string is as long as its
      // actions.
      EXPECT_EQ(s.unsavedChanges(), c.unsaved[i] == '1') << "after action " << i + 1;
    }
  }
}

}  // namespace
}  // namespace statorium
