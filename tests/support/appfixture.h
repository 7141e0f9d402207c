#pragma once
// The application a window test starts from: the scripted prompter, every window of the program
// with the main window shown, and a scratch folder for the files the test writes.

#include <QTest>
#include <memory>

#include "app/mainwindow.h"
#include "app/windows.h"
#include "checks/paramscheck.h"
#include "dialogs/seriescreation.h"
#include "tests/support/windowfixture.h"

template <class Prompter = TFakePrompter>
struct TAppFixture : TPrompterFixture<Prompter> {
  std::unique_ptr<TApplicationWindows> windows;

  TfrmMain* main() { return windows->frmMain.get(); }

  /// A fresh application whose windows are made but not shown (a test's init() when it drives a
  /// window that the main window opens).
  void startWindows() {
    this->startPrompter();
    windows = std::make_unique<TApplicationWindows>(*this->prompter);
    // The windows that draw random numbers draw from fixed seeds, so that every run of a test
    // meets the same values (a test may choose its own seed after this).
    windows->frmSeriesCreation->setRandomSeed(20261213);
    windows->frmParamsCheck->setRandomSeed(20261213);
  }

  /// A fresh application with its main window shown (a test's init()).
  void startApplication() {
    startWindows();
    main()->show();
    QVERIFY(QTest::qWaitForWindowExposed(main()));
  }

  /// Fails when the prompter was asked what the test did not script, then ends the application
  /// (a test's cleanup()).
  void endApplication() {
    QVERIFY2(this->prompter->unexpected.isEmpty(),
             qPrintable(this->prompter->unexpected.join("; ")));
    windows.reset();
    this->endPrompter();
  }
};
