#pragma once
// The program's windows (the sixteen of its design and the report), created once at start-up in
// a fixed order, the main window first, and kept for the whole run. The secondary windows are
// children of the main window and are destroyed with it.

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
  /// Creates every window, asking the user through `prompter`.
  explicit TApplicationWindows(TPrompter& prompter);
  ~TApplicationWindows();
  TApplicationWindows(const TApplicationWindows&) = delete;
  TApplicationWindows& operator=(const TApplicationWindows&) = delete;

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
};
