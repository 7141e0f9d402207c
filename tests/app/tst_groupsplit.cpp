// "Split by" in the property selection of the main window: a file's rows split by a column are
// analysed one group at a time, each as the group's own file would be.

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include "app/mainwindow.h"
#include "dialogs/selectdialog.h"
#include "tests/support/appfixture.h"
#include "widgets/radiogroup.h"

namespace {

QString example(const char* name) {
  return QStringLiteral(STATORIUM_SOURCE_DIR "/data/examples/") + QLatin1String(name);
}

}  // namespace

class TestGroupSplit : public QObject, public TAppFixture<> {
  Q_OBJECT

 private:
  QComboBox* groups() { return main()->findChild<QComboBox*>("cbGroup"); }

  // Opens `path` through the menu, choosing property `property` and splitting by `split`
  // ("" for none) in the property selection.
  void open(const QString& path, int property, const QString& split) {
    QStringList offered;
    prompter->dialogScripts.push_back([=, &offered](QDialog* d) {
      auto* select = qobject_cast<TfrmSelect*>(d);
      select->setFirstIndex(property);
      auto* splitBy = select->findChild<QComboBox*>("cbSplitBy");
      for (int i = 0; i < splitBy->count(); ++i) offered << splitBy->itemText(i);
      if (!split.isEmpty()) splitBy->setCurrentIndex(splitBy->findText(split));
      return int(QDialog::Accepted);
    });
    prompter->openFileAnswers.push_back(path);
    main()->findChild<QAction*>("Open1")->trigger();
    m_offered = offered;
  }

  // What the analysis shows: the characteristics grid, the law's texts and the summary.
  QStringList analysis() {
    QStringList out;
    auto* grid = main()->findChild<QTableWidget*>("sgQuantityCharacteristics");
    for (int r = 0; r < grid->rowCount(); ++r)
      for (int c = 0; c < grid->columnCount(); ++c)
        out << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    for (const char* label : {"DistributionLawParams", "lCriterias1", "lCriterias2", "lSummary"})
      out << main()->findChild<QLabel*>(label)->text();
    return out;
  }

  QStringList m_offered;

 private slots:
  void init() { startApplication(); }
  void cleanup() { endApplication(); }

  // The towns' weights: each group's analysis is that of its town's file, the caption names
  // the file and the group, and switching the group shows the other one's.
  void eachGroupIsAnalysedAsItsFile() {
    open(example("body-north.csv"), 1, "");
    const QStringList north = analysis();
    QVERIFY(!main()->findChild<QGroupBox*>("gbGroup")->isVisibleTo(main()));
    open(example("body-south.csv"), 1, "");
    const QStringList south = analysis();

    open(example("body-towns.csv"), 1, "town");
    QCOMPARE(m_offered, QStringList({"(none)", "town", "height", "weight", "chest", "age"}));
    QVERIFY(main()->findChild<QGroupBox*>("gbGroup")->isVisibleTo(main()));
    QCOMPARE(groups()->count(), 2);
    QCOMPARE(groups()->itemText(0), QString("north"));
    QCOMPARE(main()->windowTitle(), "Statorium: " + example("body-towns.csv") + ", town = north");
    QCOMPARE(main()->sample().count(), 120);
    QCOMPARE(analysis(), north);
    groups()->setCurrentIndex(1);
    QCOMPARE(main()->windowTitle(), "Statorium: " + example("body-towns.csv") + ", town = south");
    QCOMPARE(analysis(), south);
    groups()->setCurrentIndex(0);
    QCOMPARE(analysis(), north);
    QVERIFY2(prompter->errors.isEmpty(), qPrintable(prompter->errors.join("; ")));

    // A file opened without a split has no groups.
    open(example("body-north.csv"), 1, "");
    QVERIFY(!main()->findChild<QGroupBox*>("gbGroup")->isVisibleTo(main()));
    QCOMPARE(main()->windowTitle(), "Statorium: " + example("body-north.csv"));
  }

  // Rows without their group or value are left out with the usual note.
  void rowsLeftOutAreNoted() {
    const QString path =
        QString::fromStdString(dir->write("t.csv", "g,x,y\na,1,5\nb,2,6\n,3,7\na,,8\nb,4,9\n"));
    open(path, 0, "g");
    QCOMPARE(groups()->count(), 2);
    QCOMPARE(main()->sample().data(), (std::vector<long double>{1}));
    QCOMPARE(prompter->messages,
             QStringList({"Left out 2 rows of \"" + path + "\" with missing values."}));
  }
};

QTEST_MAIN(TestGroupSplit)
#include "tst_groupsplit.moc"
