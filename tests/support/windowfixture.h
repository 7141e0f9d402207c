#pragma once
// What a window test starts from when it needs no more than one window: the scripted prompter, a
// scratch folder for the files the test writes, and the window under test on its own.

#include <QSettings>
#include <QTest>
#include <memory>

#include "tests/support/fakeprompter.h"
#include "tests/support/tempdir.h"

/// The scripted prompter and the scratch folder, shared by every window fixture.
template <class Prompter = TFakePrompter>
struct TPrompterFixture {
  std::unique_ptr<Prompter> prompter;
  std::unique_ptr<statorium::test::TempDir> dir;

  /// A fresh prompter and scratch folder, with the program's settings (the recent files) kept
  /// in the scratch folder, empty at the start: never the user's own.
  void startPrompter() {
    prompter = std::make_unique<Prompter>();
    dir = std::make_unique<statorium::test::TempDir>();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdString(dir->file("settings")));
  }

  /// Fails when the prompter was asked what the test did not script.
  void expectNothingUnexpected() const {
    QVERIFY2(prompter->unexpected.isEmpty(), qPrintable(prompter->unexpected.join("; ")));
  }

  void endPrompter() {
    prompter.reset();
    dir.reset();
  }
};

/// One window of type Window (or of a type derived from it, made by the test), without an owner.
template <class Window, class Prompter = TFakePrompter>
struct TWindowFixture : TPrompterFixture<Prompter> {
  std::unique_ptr<Window> window;

  /// A fresh prompter, scratch folder and window (a test's init()).
  void startWindow() {
    this->startPrompter();
    window = std::make_unique<Window>(*this->prompter, nullptr);
  }

  /// Fails when the prompter was asked what the test did not script, then closes the window
  /// (a test's cleanup()).
  void endWindow() {
    QVERIFY2(this->prompter->unexpected.isEmpty(),
             qPrintable(this->prompter->unexpected.join("; ")));
    window.reset();
    this->endPrompter();
  }
};
