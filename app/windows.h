#pragma once
// The program's windows (the sixteen of its design and the report), created once at start-up in
// a fixed order, the main window first, and kept for the whole run. The secondary windows are
// children of the main window and are destroyed with it. The desktop program creates those that
// opening a file does not need right after the main window has first shown its results.

#include <memory>

#include "widgets/sharedwindows.h"

class TPrompter;
class TfrmMain;
class TfrmClassTable;
class TfrmCheckVariants;
class TfrmCheckManyVariants;
class TfrmParamsCheck;
class TfrmPairMatch;
class TfrmND;
class Tfrm2D;
class TfrmAboutBox;
class TfrmSettings;
class TfrmReport;

/// The shared windows (widgets/sharedwindows.h) and the ones only the main window opens.
struct TApplicationWindows : TSharedWindows {
  /// Which windows the constructor creates.
  enum class Start {
    Every,            ///< every window
    MainWindowFirst,  ///< the main window and those a file's opening needs; see createOthers()
  };
  /// Creates every window, or with Start::MainWindowFirst the main window, the property selection
  /// and the settings (what opening a file and analysing it read), asking the user through
  /// `prompter`.
  explicit TApplicationWindows(TPrompter& prompter, Start start = Start::Every);
  ~TApplicationWindows();
  TApplicationWindows(const TApplicationWindows&) = delete;
  TApplicationWindows& operator=(const TApplicationWindows&) = delete;

  /// Creates the windows that Start::MainWindowFirst left out; nothing once they exist.
  void createOthers();
  /// Has createOthers() run as soon as the main window's next paint has been shown, or before
  /// any input reaches the program, whichever comes first: the start-up shows a file's results
  /// without waiting for windows the user has not asked for, and no command finds one missing.
  void createOthersAfterNextPaint();

  std::unique_ptr<TfrmMain> frmMain;
  TfrmClassTable* frmClassTable = nullptr;
  TfrmCheckVariants* frmCheckVariants = nullptr;
  TfrmCheckManyVariants* frmCheckManyVariants = nullptr;
  TfrmParamsCheck* frmParamsCheck = nullptr;
  TfrmPairMatch* frmPairMatch = nullptr;
  TfrmND* frmND = nullptr;
  Tfrm2D* frm2D = nullptr;
  TfrmAboutBox* frmAboutBox = nullptr;
  TfrmSettings* frmSettings = nullptr;
  /// The session's output document, which every window's "Add to report" fills.
  TfrmReport* frmReport = nullptr;

 private:
  TPrompter& m_prompter;
};
