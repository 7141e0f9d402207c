// The shared widgets and the floating-point fault flags that drawing code leaves raised: a
// handler starts from clear flags, the events handled while progress is shown leave the work's
// flags as they were, and a grid cell whose text fails is painted blank instead of throwing out
// of the paint.

#include <QtTest>
#include <cfenv>

#include "core/base/errors.h"
#include "core/base/fpfault.h"
#include "tests/support/fakeprompter.h"
#include "widgets/functiongridmodel.h"
#include "widgets/guard.h"
#include "widgets/prompter.h"
#include "widgets/stringgrid.h"

namespace {

constexpr int kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

}  // namespace

class TestFaultFlags : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { std::feclearexcept(FE_ALL_EXCEPT); }

  // Flags left raised before the user's action are not a fault of its computation.
  void aHandlerStartsFromClearFlags() {
    TFakePrompter prompter;
    std::feraiseexcept(kFaults);
    bool ran = false;
    runGuarded(prompter, nullptr, [&] {
      statorium::finiteOrThrow(1.5L);
      ran = true;
    });
    QVERIFY(ran);
    QCOMPARE(prompter.errors, QStringList());
    // A fault of the handler's own is still reported.
    runGuarded(prompter, nullptr, [] {
      volatile long double zero = 0;
      statorium::finiteOrThrow(1 / zero);
    });
    QCOMPARE(prompter.errors, QStringList{"Floating point division by zero"});
  }

  // The progress display handles events in the middle of the work's arithmetic: whatever those
  // raise or clear, the work finds its own flags as it left them.
  void theProgressLeavesTheWorksFlagsAsTheyWere_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("handlerClears");
    QTest::newRow("a handler raises") << 0 << false;
    QTest::newRow("a handler clears") << FE_DIVBYZERO << true;
  }

  void theProgressLeavesTheWorksFlagsAsTheyWere() {
    QFETCH(int, before);
    QFETCH(bool, handlerClears);
    TQtPrompter prompter;
    const std::unique_ptr<TProgress> progress =
        prompter.startProgress(nullptr, QStringLiteral("Working..."), 100);
    bool handled = false;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
          if (handlerClears)
            std::feclearexcept(FE_ALL_EXCEPT);
          else
            std::feraiseexcept(kFaults);
          handled = true;
        },
        Qt::QueuedConnection);
    std::feclearexcept(FE_ALL_EXCEPT);
    if (before) std::feraiseexcept(before);
    QVERIFY(progress->setValue(1));
    QVERIFY(handled);
    QCOMPARE(std::fetestexcept(kFaults), before);
  }

  // A text or hint function that throws leaves its cell blank; the grid paints the rest.
  void aCellThatFailsIsPaintedBlank() {
    TFunctionGridModel model;
    auto failing = [](int column, int row) -> std::string {
      if (column == 1 && row == 1)
        throw statorium::FloatError(statorium::FloatError::Kind::Invalid);
      return std::to_string(column) + ":" + std::to_string(row);
    };
    model.setGrid(3, 3, 1, 1, failing, failing);
    const QModelIndex bad = model.index(1, 1);
    QVariant text, hint;
    try {
      text = model.data(bad, Qt::DisplayRole);
      hint = model.data(bad, Qt::ToolTipRole);
    } catch (...) {
      QFAIL("data() threw");
    }
    QVERIFY(!text.isValid());
    QVERIFY(!hint.isValid());
    QCOMPARE(model.data(model.index(2, 1)).toString(), QStringLiteral("1:2"));
    TStringGrid grid;
    grid.setModel(&model);
    grid.resize(300, 120);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(!grid.grab().isNull());
    QCOMPARE(grid.cellText(1, 1), QString());
    QCOMPARE(grid.cellText(2, 2), QStringLiteral("2:2"));
  }
};

QTEST_MAIN(TestFaultFlags)
#include "tst_faultflags.moc"
