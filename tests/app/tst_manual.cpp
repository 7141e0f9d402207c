// The manual inside the program: Help and F1 open it, its text and every picture render from the
// program's own resources, and its section list and links lead where they say.

#include <QAction>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextFragment>

#include "app/manual.h"
#include "tests/support/appfixture.h"

class TestManual : public QObject, public TAppFixture<> {
  Q_OBJECT

  TfrmManual* manual() { return main()->findChild<TfrmManual*>(QStringLiteral("frmManual")); }
  TManualBrowser* browser() { return manual()->findChild<TManualBrowser*>("tbManual"); }

 private slots:
  void init() { startApplication(); }
  void cleanup() { endApplication(); }

  void opensFromTheHelpMenuAndF1_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Help > Statorium manual") << false;
    QTest::newRow("F1") << true;
  }

  void opensFromTheHelpMenuAndF1() {
    QFETCH(bool, byKey);
    QVERIFY(!manual());
    if (byKey) {
      main()->activateWindow();
      QTest::keyClick(main(), Qt::Key_F1);
    } else {
      QAction* item = main()->findChild<QAction*>(QStringLiteral("Manual1"));
      QVERIFY(item);
      QCOMPARE(item->parent()->objectName(), QStringLiteral("Help1"));
      item->trigger();
    }
    QVERIFY(manual());
    QVERIFY(manual()->isVisible());
    QCOMPARE(manual()->windowTitle(), QStringLiteral("Statorium manual"));
    // A second request shows the same window, not another one.
    main()->findChild<QAction*>(QStringLiteral("Manual1"))->trigger();
    QCOMPARE(main()->findChildren<TfrmManual*>().size(), 1);
    // Nothing was asked of the user: the manual is no modal question.
    QVERIFY(prompter->dialogsShown.isEmpty());
  }

  void rendersItsSectionsAndEveryPicture() {
    main()->findChild<QAction*>(QStringLiteral("Manual1"))->trigger();
    QTextDocument* doc = browser()->document();
    QCOMPARE(doc->begin().text(), QStringLiteral("Statorium manual"));
    QCOMPARE(doc->begin().blockFormat().headingLevel(), 1);

    auto* sections = manual()->findChild<QListWidget*>(QStringLiteral("lbSections"));
    QStringList titles;
    for (int i = 0; i < sections->count(); ++i) titles << sections->item(i)->text();
    for (const char* wanted :
         {"The example data", "The main window", "Fitting a law", "Comparing two samples",
          "Comparing many samples", "Two-dimensional analysis", "Multi-dimensional analysis",
          "Reading a verdict", "Files", "Keyboard shortcuts"})
      QVERIFY2(titles.contains(QString::fromLatin1(wanted)), wanted);

    // Every picture the text names is built in and fits the reading width.
    int pictures = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (!f.isImageFormat()) continue;
        const QUrl url(f.toImageFormat().name());
        const QVariant image = browser()->loadResource(QTextDocument::ImageResource, url);
        QImage picture = image.value<QImage>();
        if (picture.isNull()) picture.loadFromData(image.toByteArray());
        QVERIFY2(!picture.isNull(), qPrintable(url.toString()));
        QVERIFY(picture.width() <= browser()->maxImageWidth);
        ++pictures;
      }
    }
    QVERIFY(pictures >= 15);
  }

  void sectionsAndLinksLeadWhereTheySay() {
    main()->findChild<QAction*>(QStringLiteral("Manual1"))->trigger();
    manual()->resize(900, 600);
    QVERIFY(QTest::qWaitForWindowExposed(manual()));
    QCOMPARE(browser()->verticalScrollBar()->value(), 0);
    QVERIFY(manual()->showSection(QStringLiteral("Keyboard shortcuts")));
    QVERIFY(browser()->verticalScrollBar()->value() > 0);
    QVERIFY(!manual()->showSection(QStringLiteral("No such section")));

    // A link within the manual moves to its section; an address outside opens in the browser.
    browser()->verticalScrollBar()->setValue(0);
    emit browser()->anchorClicked(QUrl(QStringLiteral("#fitting-a-law")));
    QVERIFY(browser()->verticalScrollBar()->value() > 0);
    QVERIFY(prompter->urlsOpened.isEmpty());
    emit browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/tables")));
    QCOMPARE(prompter->urlsOpened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/tables"))});
  }

  // Esc closes the manual wherever the focus is in it, and Help opens it again.
  void escapeClosesIt() {
    main()->findChild<QAction*>(QStringLiteral("Manual1"))->trigger();
    QWidget* sections = manual()->findChild<QListWidget*>(QStringLiteral("lbSections"));
    for (QWidget* focus : {static_cast<QWidget*>(browser()), sections}) {
      QVERIFY(manual()->isVisible());
      QTest::keyClick(focus, Qt::Key_Escape);
      QVERIFY(!manual()->isVisible());
      main()->findChild<QAction*>(QStringLiteral("Manual1"))->trigger();
    }
    QVERIFY(manual()->isVisible());
  }
};

QTEST_MAIN(TestManual)
#include "tst_manual.moc"
