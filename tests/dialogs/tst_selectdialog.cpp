// The characteristic selection dialog: what it shows, which choices it asks for, and what the
// caller gets back after OK and after cancel; and the choice of one item in its style.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QtTest>

#include "core/session/sampleopening.h"
#include "dialogs/selectdialog.h"
#include "tests/core/packagewriters.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/tempdir.h"
#include "tests/support/windowtexts.h"
#include "widgets/choicedialog.h"
#include "widgets/radiogroup.h"
#include "widgets/stringgrid.h"

using statorium::TStatsObject;
using statorium::TValues;
using statorium::test::TempDir;

namespace {

// Builds the path of a file among the exported test data under the source tree, so that the tests
// read the same file wherever they run from.
std::string exported(const char* name) {
  return std::string(STATORIUM_SOURCE_DIR) + "/tests/data/exports/header/" + name;
}

TStatsObject objectWithLengths(std::initializer_list<int> lengths) {
  TStatsObject obj;
  int p = 0;
  for (int n : lengths) {
    TValues v;
    // The half keeps every value off a whole number, so a cell shown as "0.5000" can only be this
    // value printed with four decimals.
    for (int i = 0; i < n; ++i) v.Add(p * 100 + i + 0.5L);
    obj.addValues(v);
    ++p;
  }
  return obj;
}

}  // namespace

// Each private slot is one test of the selection dialog, run by Qt Test. The dialogs shown through
// the fake prompter are driven by scripts queued beforehand, which inspect or click the dialog and
// return the result it closes with.
class TestSelectDialog : public QObject {
  Q_OBJECT

 private:
  // Shared by every test, so init() must reset it; otherwise a script queued but not used, or a
  // message left over, would leak into the next test.
  TFakePrompter prompter;

 private slots:
  // Qt Test calls this before each test function, so each one starts with no queued scripts,
  // messages or errors.
  void init() { prompter = TFakePrompter(); }

  void showsTheShortestLengthUnderNumberedHeaders() {
    TfrmSelect select(prompter, nullptr);
    const TStatsObject obj = objectWithLengths({5, 8, 3});
    QStringList headers, firstItems, column0;
    int rows = -1;
    // The script sees the dialog as it is shown and records what it holds; returning Rejected
    // closes it without a choice, so the caller's pointer keeps its entry value.
    prompter.dialogScripts.push_back([&](QDialog* d) {
      auto* grid = d->findChild<TStringGrid*>("datas");
      rows = grid->model()->rowCount();
      for (int c = 0; c < grid->model()->columnCount(); ++c)
        headers << grid->model()->headerData(c, Qt::Horizontal).toString();
      for (int r = 0; r < rows; ++r) column0 << grid->cellText(r, 0);
      auto* first = d->findChild<TRadioGroup*>("rgFirst");
      for (int i = 0; i < first->itemCount(); ++i) firstItems << first->itemText(i);
      return int(QDialog::Rejected);
    });
    // The entry value of the pointer is the preset choice, and the dialog writes the chosen
    // property back through it on OK.
    const TValues* first = &obj.Prop(0);
    select.ShowModal(obj, &first, nullptr);
    QCOMPARE(rows, 3);
    QCOMPARE(headers, (QStringList{"  #1", "  #2", "  #3"}));
    QCOMPARE(firstItems, headers);
    // Only three rows, the length of the shortest property, even though the longest has 8 values;
    // column 0 holds the first property's values, 0.5 to 2.5.
    QCOMPARE(column0, (QStringList{"0.5000", "1.5000", "2.5000"}));
  }

  // A package file's variable labels are the hints of its properties, in the choices and over
  // the grid's columns; a property without a label has none.
  void variableLabelsAreTheHintsOfTheProperties() {
    TempDir dir;
    statorium::test::PackageVariable height =
        statorium::test::numericVariable("HGT", {170, 180, 175});
    // Only the first variable gets a label, so the second must show an empty hint rather than a
    // repeat of the first.
    height.label = "Height, cm";
    const std::string path = dir.file("people.sav");
    statorium::test::writePackageFile(
        path, {height, statorium::test::numericVariable("WGT", {70, 80, 75})});
    TStatsObject obj;
    obj.readObject(path);
    QStringList choiceHints, secondHints, headerHints;
    prompter.dialogScripts.push_back([&](QDialog* d) {
      for (const char* group : {"rgFirst", "rgSecond"})
        for (QRadioButton* b : d->findChild<TRadioGroup*>(group)->findChildren<QRadioButton*>())
          (group == std::string("rgFirst") ? choiceHints : secondHints) << b->toolTip();
      auto* grid = d->findChild<TStringGrid*>("datas");
      for (int c = 0; c < grid->model()->columnCount(); ++c)
        headerHints << grid->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
      return int(QDialog::Rejected);
    });
    TfrmSelect select(prompter, nullptr);
    const TValues* first = &obj.Prop(0);
    select.ShowModal(obj, &first, nullptr);
    // One entry per property in order: the labelled one, then "" for the one without a label. The
    // two radio groups and the grid's header must all agree.
    const QStringList expected{"Height, cm", ""};
    QCOMPARE(choiceHints, expected);
    QCOMPARE(secondHints, expected);
    QCOMPARE(headerHints, expected);
  }

  // Every name over the grid and in the choices, and every value in the grid, shows whole: a
  // name or a number cut at an edge would read as another one.
  void namesAndValuesShowWhole() {
    // The long names and the large negative and fractional values are there to need more width
    // than a default column or radio button gives.
    TempDir dir;
    TStatsObject obj;
    obj.readCsvObject(dir.write("long.csv",
                                "height;temperature;body mass index\n"
                                "170;-1500000.75;98765432.125\n"
                                "180;36.6;1234567.5\n"));
    QStringList cut;
    prompter.dialogScripts.push_back([&](QDialog* d) {
      // Lets the shown dialog lay out its widgets first; measured before that, widths and section
      // sizes would not be final.
      QApplication::processEvents();
      auto* grid = d->findChild<TStringGrid*>("datas");
      cut << statorium::test::cellsNotShownWhole(grid);
      const QHeaderView* header = grid->horizontalHeader();
      // A header section must hold the text's advance plus the style's margin on each side; a name
      // any wider is cut at an edge.
      const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
      for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const QString name = grid->model()->headerData(c, Qt::Horizontal).toString();
        if (header->fontMetrics().horizontalAdvance(name) + 2 * margin > header->sectionSize(c))
          cut << "header " + name;
      }
      for (const char* group : {"rgFirst", "rgSecond"})
        for (QRadioButton* b : d->findChild<TRadioGroup*>(group)->findChildren<QRadioButton*>()) {
          // The item within its group's view, at the width it asks for.
          const QWidget* view = b->parentWidget()->parentWidget();
          // A button is cut either when it is narrower than it asks to be, or when its asked-for
          // width, mapped into the group's view, runs past the view's right edge.
          if (b->width() < b->sizeHint().width() ||
              b->mapTo(view, QPoint(b->sizeHint().width(), 0)).x() > view->width())
            cut << QString(group) + " " + b->text();
        }
      return int(QDialog::Rejected);
    });
    TfrmSelect select(prompter, nullptr);
    const TValues* first = &obj.Prop(0);
    select.ShowModal(obj, &first, nullptr);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
  }

  // A table's header names stand beside the numbers, in the grid and in the choices.
  void namesFromTheFilesHeaderStandBesideTheNumbers() {
    TempDir dir;
    TStatsObject obj;
    // The middle header is empty, so that column shows only its number, with no trailing name.
    obj.readCsvObject(dir.write("body.csv", "height;;body weight\n170;1;70\n180;2;80\n"));
    QStringList headers, firstItems;
    prompter.dialogScripts.push_back([&](QDialog* d) {
      auto* grid = d->findChild<TStringGrid*>("datas");
      for (int c = 0; c < grid->model()->columnCount(); ++c)
        headers << grid->model()->headerData(c, Qt::Horizontal).toString();
      auto* first = d->findChild<TRadioGroup*>("rgFirst");
      for (int i = 0; i < first->itemCount(); ++i) firstItems << first->itemText(i);
      return int(QDialog::Rejected);
    });
    TfrmSelect select(prompter, nullptr);
    const TValues* first = &obj.Prop(0);
    select.ShowModal(obj, &first, nullptr);
    QCOMPARE(headers, (QStringList{"  #1 height", "  #2", "  #3 body weight"}));
    QCOMPARE(firstItems, headers);
  }

  // Four rows cross asking for one or two properties with OK or cancel. The picks 2 and 0 always
  // differ, so OK is never refused for choosing the same property twice.
  void answersTheAskedChoices_data() {
    QTest::addColumn<bool>("askSecond");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("firstPick");
    QTest::addColumn<int>("secondPick");
    QTest::addColumn<int>("expectedFirst");
    QTest::addColumn<int>("expectedSecond");  // -1: stays none
    QTest::newRow("first only, OK") << false << true << 2 << 0 << 2 << -1;
    QTest::newRow("first only, cancel keeps the entry value")
        << false << false << 2 << 0 << 0 << -1;
    QTest::newRow("both, OK") << true << true << 2 << 0 << 2 << 0;
    // On cancel, both pointers keep the entry values 0 and 1.
    QTest::newRow("both, cancel") << true << false << 2 << 0 << 0 << 1;
  }

  void answersTheAskedChoices() {
    QFETCH(bool, askSecond);
    QFETCH(bool, accept);
    QFETCH(int, firstPick);
    QFETCH(int, secondPick);
    QFETCH(int, expectedFirst);
    QFETCH(int, expectedSecond);
    TfrmSelect select(prompter, nullptr);
    const TStatsObject obj = objectWithLengths({4, 4, 4});
    bool firstEnabled = false, secondEnabled = false;
    int presetFirst = -1, presetSecond = -1;
    // Reads the presets and enabled states before clicking, then picks, then presses OK ("ok") or
    // cancel ("BitBtn1"). The dialog's result after the click is returned as what it closed with.
    prompter.dialogScripts.push_back([&](QDialog* d) {
      auto* s = qobject_cast<TfrmSelect*>(d);
      firstEnabled = d->findChild<TRadioGroup*>("rgFirst")->isEnabled();
      secondEnabled = d->findChild<TRadioGroup*>("rgSecond")->isEnabled();
      presetFirst = s->firstIndex();
      presetSecond = s->secondIndex();
      d->findChild<TRadioGroup*>("rgFirst")->clickItem(firstPick);
      d->findChild<TRadioGroup*>("rgSecond")->clickItem(secondPick);
      d->findChild<QPushButton*>(accept ? "ok" : "BitBtn1")->click();
      return d->result();
    });
    const TValues* first = &obj.Prop(0);
    // A null second pointer means only one property is asked for; it must then stay null whatever
    // is picked in the second group.
    const TValues* second = askSecond ? &obj.Prop(1) : nullptr;
    const int result = select.ShowModal(obj, &first, &second);
    QCOMPARE(result, accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // The second group shows property 1 preset even when no second property was asked for; it is
    // only disabled then.
    QCOMPARE(presetFirst, 0);
    QCOMPARE(presetSecond, 1);
    QVERIFY(firstEnabled);
    QCOMPARE(secondEnabled, askSecond);
    QCOMPARE(first, &obj.Prop(expectedFirst));
    QCOMPARE(second, expectedSecond < 0 ? nullptr : &obj.Prop(expectedSecond));
  }

  // With a single property there is nothing else to preset in the second group, so both groups
  // point at index 0.
  void aSinglePropertyIsChosenInBothGroups() {
    TfrmSelect select(prompter, nullptr);
    const TStatsObject obj = objectWithLengths({2});
    int firstIndex = -1, secondIndex = -1;
    prompter.dialogScripts.push_back([&](QDialog* d) {
      auto* s = qobject_cast<TfrmSelect*>(d);
      firstIndex = s->firstIndex();
      secondIndex = s->secondIndex();
      return int(QDialog::Accepted);
    });
    const TValues* first = &obj.Prop(0);
    const TValues* second = &obj.Prop(0);
    select.ShowModal(obj, &first, &second);
    QCOMPARE(firstIndex, 0);
    QCOMPARE(secondIndex, 0);
  }

  void okIsRefusedWithoutAChoice() {
    TfrmSelect select(prompter, nullptr);
    const TStatsObject obj = objectWithLengths({2, 2});
    bool closedWithoutChoice = true;
    prompter.dialogScripts.push_back([&](QDialog* d) {
      // Clearing the second group leaves OK with no pair to answer. The dialog must stay shown,
      // which is read back before a valid choice is made.
      d->findChild<TRadioGroup*>("rgSecond")->setItemIndex(-1);
      d->findChild<QPushButton*>("ok")->click();
      closedWithoutChoice = !d->isVisible();
      // Once a choice is made again, the same OK closes the dialog as Accepted.
      d->findChild<TRadioGroup*>("rgSecond")->setItemIndex(1);
      d->findChild<QPushButton*>("ok")->click();
      return d->result();
    });
    const TValues* first = &obj.Prop(0);
    const TValues* second = &obj.Prop(1);
    QCOMPARE(select.ShowModal(obj, &first, &second), int(QDialog::Accepted));
    QVERIFY(!closedWithoutChoice);
    QCOMPARE(second, &obj.Prop(1));
  }

  // Asked for a pair, OK is refused for one property chosen twice, with a message; the dialog
  // stays open for another choice. A single choice may take any property.
  void okIsRefusedForTheSamePropertyTwice() {
    TfrmSelect select(prompter, nullptr);
    const TStatsObject obj = objectWithLengths({3, 3, 3});
    bool closedWithTheSame = true;
    prompter.dialogScripts.push_back([&](QDialog* d) {
      d->findChild<TRadioGroup*>("rgFirst")->clickItem(2);
      d->findChild<TRadioGroup*>("rgSecond")->clickItem(2);
      d->findChild<QPushButton*>("ok")->click();
      // A refused OK leaves the result unaccepted while the dialog stays open, so a second pick
      // and OK can still close it.
      closedWithTheSame = d->result() == QDialog::Accepted;
      d->findChild<TRadioGroup*>("rgSecond")->clickItem(0);
      d->findChild<QPushButton*>("ok")->click();
      return d->result();
    });
    const TValues* first = &obj.Prop(0);
    const TValues* second = &obj.Prop(1);
    QCOMPARE(select.ShowModal(obj, &first, &second), int(QDialog::Accepted));
    QVERIFY(!closedWithTheSame);
    // Exactly one message, from the refused OK only; the accepted OK adds none.
    QCOMPARE(prompter.messages, QStringList{QString::fromLatin1(kSamePropertyTwice)});
    QCOMPARE(first, &obj.Prop(2));
    QCOMPARE(second, &obj.Prop(0));

    // The main window asks for one property only: the second group's choice does not count.
    prompter.messages.clear();
    // With no second pointer, the same index in both groups is no pair, so OK closes without a
    // message.
    prompter.dialogScripts.push_back([](QDialog* d) {
      d->findChild<TRadioGroup*>("rgFirst")->clickItem(1);
      d->findChild<TRadioGroup*>("rgSecond")->clickItem(1);
      d->findChild<QPushButton*>("ok")->click();
      return d->result();
    });
    const TValues* only = &obj.Prop(0);
    QCOMPARE(select.ShowModal(obj, &only, nullptr), int(QDialog::Accepted));
    QCOMPARE(only, &obj.Prop(1));
    QVERIFY(prompter.messages.isEmpty());
  }

  // One dialog object shown twice: the second object has one property, so any item or column left
  // from the four of the first would show up in the counts.
  void aNewObjectReplacesWhatWasShownBefore() {
    TfrmSelect select(prompter, nullptr);
    const TStatsObject big = objectWithLengths({3, 3, 3, 3});
    const TStatsObject small = objectWithLengths({2});
    int items = -1, columns = -1;
    // The first showing is only rejected; the second script does the counting.
    prompter.dialogScripts.push_back([](QDialog*) { return int(QDialog::Rejected); });
    prompter.dialogScripts.push_back([&](QDialog* d) {
      items = d->findChild<TRadioGroup*>("rgFirst")->itemCount();
      columns = d->findChild<TStringGrid*>("datas")->model()->columnCount();
      return int(QDialog::Rejected);
    });
    const TValues* first = &big.Prop(0);
    select.ShowModal(big, &first, nullptr);
    first = &small.Prop(0);
    select.ShowModal(small, &first, nullptr);
    QCOMPARE(items, 1);
    QCOMPARE(columns, 1);
  }

  // "First row holds names" shows how the table's first row was read and reads it again the
  // other way when changed: the grid and the choices follow, and after OK the choice points into
  // the object read last.
  void theFirstRowIsReadAgainWhenTheCheckBoxChanges() {
    // The exported table's first row holds years, read first as the properties' names.
    const std::string path = exported("years-r.csv");
    TStatsObject obj;
    obj.readObject(path);
    struct Shown {
      bool visible = false, checked = false;
      QStringList items;
      int rows = 0;
      QString topLeft;
    };
    QList<Shown> shown;
    prompter.dialogScripts.push_back([&](QDialog* d) {
      auto* box = d->findChild<QCheckBox*>("cbFirstRowNames");
      auto* grid = d->findChild<TStringGrid*>("datas");
      auto* group = d->findChild<TRadioGroup*>("rgFirst");
      // Records the check box's state, the first group's items, the row count and the top-left
      // cell, once before and once after the click.
      const auto look = [&] {
        Shown s;
        s.visible = !box->isHidden();
        s.checked = box->isChecked();
        for (int i = 0; i < group->itemCount(); ++i) s.items << group->itemText(i);
        s.rows = grid->model()->rowCount();
        s.topLeft = grid->cellText(0, 0);
        shown << s;
      };
      look();
      // Clicking calls the reread callback given to ShowModal. The grid and the choices must then
      // follow the object it leaves.
      box->click();
      look();
      // Picks the third property of the object read again, so the returned pointer can be checked
      // against that object and not the first one read.
      group->setItemIndex(2);
      return int(QDialog::Accepted);
    });
    TfrmSelect select(prompter, nullptr);
    const TValues* first = &obj.Prop(0);
    // Replaces `obj` in place with the table read again, using the same layout and the new reading
    // of the first row; the dialog's `first` must end up pointing into this object.
    select.ShowModal(obj, &first, nullptr, [&](bool namesRow) {
      obj = statorium::readObjectAgain(path, obj.layout, namesRow);
    });
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown[0].visible);
    QVERIFY(shown[0].checked);
    QCOMPARE(shown[0].items, (QStringList{"  #1 2019", "  #2 2020", "  #3 2021"}));
    QCOMPARE(shown[0].rows, 20);
    QCOMPARE(shown[0].topLeft, QString("20.2700"));
    QVERIFY(!shown[1].checked);
    QCOMPARE(shown[1].items, (QStringList{"  #1", "  #2", "  #3"}));
    // Read as data, the row of years becomes one more row of values: 21 rows instead of 20, with
    // 2019 at the top left.
    QCOMPARE(shown[1].rows, 21);
    QCOMPARE(shown[1].topLeft, QString("2019.0000"));
    QCOMPARE(first, &obj.Prop(2));
    QCOMPARE(obj.Prop(2).count(), 19);  // 2021 and 18 values
    QVERIFY(prompter.errors.isEmpty());
  }

  // Only a table read from a file with a reader offers the choice: a statobject of its own, or
  // a caller that cannot read again, shows no check box.
  void theCheckBoxIsShownOnlyForATableThatCanBeReadAgain() {
    // A CSV read from a file, against an object built in memory that no reader produced.
    TempDir dir;
    TStatsObject table;
    table.readObject(dir.write("t.csv", "x,y\n1,2\n3,4\n"));
    const TStatsObject own = objectWithLengths({2, 2});
    QList<bool> visible;
    for (int i = 0; i < 3; ++i)
      prompter.dialogScripts.push_back([&](QDialog* d) {
        visible << !d->findChild<QCheckBox*>("cbFirstRowNames")->isHidden();
        return int(QDialog::Rejected);
      });
    TfrmSelect select(prompter, nullptr);
    // A callback that does nothing still counts as a way to read again; only its presence matters
    // here.
    const auto reread = [](bool) {};
    const TValues* first = &table.Prop(0);
    select.ShowModal(table, &first, nullptr, reread);
    select.ShowModal(table, &first, nullptr);
    first = &own.Prop(0);
    select.ShowModal(own, &first, nullptr, reread);
    // Shown only with both a file-read table and a callback: without the callback, and for the
    // object of its own even with one, the box stays hidden.
    QCOMPARE(visible, (QList<bool>{true, false, false}));
  }

  // A missing cell shows blank, so that every row of the grid is a row of the file.
  void missingCellsShowBlankInTheirRows() {
    TempDir dir;
    TStatsObject obj;
    obj.readObject(dir.write("gaps.csv", "a,b\n1,10\n2,20\n,30\n4,40\n"));
    QStringList a, b;
    prompter.dialogScripts.push_back([&](QDialog* d) {
      auto* grid = d->findChild<TStringGrid*>("datas");
      for (int r = 0; r < grid->model()->rowCount(); ++r) {
        a << grid->cellText(r, 0);
        b << grid->cellText(r, 1);
      }
      return int(QDialog::Rejected);
    });
    TfrmSelect select(prompter, nullptr);
    const TValues* first = &obj.Prop(0);
    select.ShowModal(obj, &first, nullptr);
    // The empty cell in the third row of column a shows as "", keeping 4.0000 in the fourth row
    // beside 40.
    QCOMPARE(a, (QStringList{"1.0000", "2.0000", "", "4.0000"}));
    QCOMPARE(b, (QStringList{"10.0000", "20.0000", "30.0000", "40.0000"}));
  }

  // The question for one of several named items (which sheet of a workbook to read) in the
  // selection's style: the items in a bold group under its caption, the first chosen; OK is
  // refused without a choice and then closes with the item chosen.
  void theChoiceOfOneItemRefusesOkWithoutAChoice() {
    // Title, caption and items are given in that order; the caption names the group that holds the
    // items.
    TChoiceDialog choice("Select sheet", "two.xlsx", {"Sheet1", "Sheet2"}, nullptr);
    auto* items = choice.findChild<TRadioGroup*>("rgItems");
    QCOMPARE(choice.windowTitle(), QString("Select sheet"));
    QCOMPARE(items->title(), QString("two.xlsx"));
    QVERIFY(items->font().bold());
    QCOMPARE(items->itemCount(), 2);
    QCOMPARE(items->itemText(1), QString("Sheet2"));
    QCOMPARE(choice.chosen(), 0);
    choice.show();
    // Choosing -1 clears the choice, so the following OK must leave the dialog shown.
    choice.choose(-1);
    choice.findChild<QPushButton*>("ok")->click();
    QVERIFY(choice.isVisible());
    items->clickItem(1);
    choice.findChild<QPushButton*>("ok")->click();
    QVERIFY(!choice.isVisible());
    QCOMPARE(choice.result(), int(QDialog::Accepted));
    QCOMPARE(choice.chosen(), 1);
  }

  // The choice of several items: check boxes, those given checked; OK is refused with none.
  void theChoiceOfSeveralItemsRefusesOkWithNone() {
    // The same refusal rule as the single choice, for a list of check boxes.
    TChoicesDialog choice("Open by groups", "Measured properties", {"a", "b", "c"}, nullptr);
    auto* items = choice.findChild<QListWidget*>("lbItems");
    QCOMPARE(items->count(), 3);
    // Index 7 is beyond the three items and is passed over; only 0 and 2 end up checked.
    choice.check({0, 2, 7});
    QCOMPARE(choice.checked(), (std::vector<int>{0, 2}));
    choice.show();
    // An empty list unchecks every item, which gives the case where OK is refused.
    choice.check({});
    choice.findChild<QPushButton*>("ok")->click();
    QVERIFY(choice.isVisible());
    items->item(1)->setCheckState(Qt::Checked);
    choice.findChild<QPushButton*>("ok")->click();
    QVERIFY(!choice.isVisible());
    QCOMPARE(choice.checked(), (std::vector<int>{1}));
  }

  // "Split by" is offered only when asked for, with the columns of texts first; OK takes the
  // column chosen, and refuses the property measured as its own split.
  void splitByOffersTheColumnsOfTexts() {
    // This example file holds one text column, town, beside the measured numbers.
    TfrmSelect select(prompter, nullptr);
    TStatsObject obj;
    obj.readObject(std::string(STATORIUM_SOURCE_DIR) + "/data/examples/body-towns.csv");
    const TValues* first = &obj.Prop(0);
    bool shown = true;
    prompter.dialogScripts.push_back([&](QDialog* d) {
      shown = d->findChild<QComboBox*>("cbSplitBy")->isVisible();
      return int(QDialog::Accepted);
    });
    QCOMPARE(select.ShowModal(obj, &first, nullptr), int(QDialog::Accepted));
    // Before offerSplit(true) the combo box stays hidden, and an accepted dialog gives no split
    // column.
    QVERIFY(!shown);
    QCOMPARE(select.splitColumn(), std::string());
    select.offerSplit(true);
    QStringList items;
    bool refused = false;
    prompter.dialogScripts.push_back([&](QDialog* d) {
      auto* split = d->findChild<QComboBox*>("cbSplitBy");
      shown = split->isVisible();
      for (int i = 0; i < split->count(); ++i) items << split->itemText(i);
      // Index 2 is height, the property chosen as first. Splitting it by itself is refused with
      // kSplitBySelf, and the dialog stays open.
      split->setCurrentIndex(2);  // height, the property measured
      d->findChild<QPushButton*>("ok")->click();
      refused = d->isVisible();
      split->setCurrentIndex(1);
      d->findChild<QPushButton*>("ok")->click();
      return d->result();
    });
    QCOMPARE(select.ShowModal(obj, &first, nullptr), int(QDialog::Accepted));
    QVERIFY(shown);
    QVERIFY(refused);
    // "(none)" leads, then town as the only text column, then the numeric columns in file order.
    QCOMPARE(items, QStringList({"(none)", "town", "height", "weight", "chest", "age"}));
    QCOMPARE(prompter.messages, QStringList{QString::fromLatin1(kSplitBySelf)});
    QCOMPARE(select.splitColumn(), std::string("town"));
    // Withdrawing the offer also drops the column chosen before, so splitColumn() is empty again.
    select.offerSplit(false);
    QCOMPARE(select.splitColumn(), std::string());
  }
};

// Creates the application the widgets need and runs each private slot, with init() before each;
// the moc include after it supplies the meta-object code for the Q_OBJECT class defined in this
// file.
QTEST_MAIN(TestSelectDialog)
#include "tst_selectdialog.moc"
