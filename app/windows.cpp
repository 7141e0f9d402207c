#include "app/windows.h"

#include <QApplication>

#include "analysis2d/ntransform.h"
#include "analysis2d/twod.h"
#include "analysisnd/nd.h"
#include "analysisnd/regression.h"
#include "app/about.h"
#include "app/classtable.h"
#include "app/mainwindow.h"
#include "app/programicon.h"
#include "app/settings.h"
#include "checks/checkmanyvariants.h"
#include "checks/checkvariants.h"
#include "checks/ncheck.h"
#include "checks/pairmatch.h"
#include "checks/paramscheck.h"
#include "dialogs/selectdialog.h"
#include "dialogs/seriescreation.h"
#include "dialogs/statobjcreation.h"
#include "widgets/reportwindow.h"

TApplicationWindows::TApplicationWindows(TPrompter& prompter) {
  // Every window shows the program's own icon.
  QApplication::setWindowIcon(programIcon());
  frmMain = std::make_unique<TfrmMain>(prompter, *this);
  QWidget* owner = frmMain.get();
  frmClassTable = new TfrmClassTable(prompter, owner);
  frmSelect = new TfrmSelect(prompter, owner);
  frmCreateStatObj = new TfrmCreateStatObj(prompter, *this, owner);
  frmCheckVariants = new TfrmCheckVariants(prompter, owner);
  frmCheckManyVariants = new TfrmCheckManyVariants(prompter, owner);
  frmSeriesCreation = new TfrmSeriesCreation(prompter, owner);
  frmParamsCheck = new TfrmParamsCheck(prompter, owner);
  frmPairMatch = new TfrmPairMatch(prompter, owner);
  frmParamsCheck->setPairMatch(frmPairMatch);
  frmND = new TfrmND(prompter, *this, owner);
  frm2D = new Tfrm2D(prompter, *this, owner);
  frmNTransform = new TfrmNTransform(prompter, owner);
  frmNCheck = new TfrmNCheck(prompter, owner);
  frmRegression = new TfrmRegression(prompter, owner);
  frmAboutBox = new TfrmAboutBox(prompter, owner);
  frmSettings = new TfrmSettings(prompter, owner);
  frmReport = new TfrmReport(prompter, owner);
  // Every window below the main one sends its "Add to report" to the one report.
  connectReport(frmMain.get(), frmReport);
}

TApplicationWindows::~TApplicationWindows() = default;
