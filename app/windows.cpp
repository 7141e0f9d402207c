#include "app/windows.h"

#include <QApplication>
#include <QWindow>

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

TApplicationWindows::TApplicationWindows(TPrompter& prompter, Start start) : m_prompter(prompter) {
  // Every window shows the program's own icon.
  QApplication::setWindowIcon(programIcon());
  frmMain = std::make_unique<TfrmMain>(prompter, *this);
  if (start == Start::Every) {
    createOthers();
    return;
  }
  // Opening a file asks for its property and analyses at the chosen significance level.
  frmSelect = new TfrmSelect(prompter, frmMain.get());
  frmSettings = new TfrmSettings(prompter, frmMain.get());
}

void TApplicationWindows::createOthers() {
  if (frmReport) return;
  TPrompter& prompter = m_prompter;
  QWidget* owner = frmMain.get();
  frmClassTable = new TfrmClassTable(prompter, owner);
  if (!frmSelect) frmSelect = new TfrmSelect(prompter, owner);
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
  if (!frmSettings) frmSettings = new TfrmSettings(prompter, owner);
  frmReport = new TfrmReport(prompter, owner);
  // Every window below the main one sends its "Add to report" to the one report.
  connectReport(frmMain.get(), frmReport);
}

namespace {

// Watches the program's events for the main window's next paint or the user's first input, and
// has the windows' creation run then, once.
class TCreateOthersWatch : public QObject {
 public:
  TCreateOthersWatch(TApplicationWindows& windows, QObject* parent)
      : QObject(parent), m_windows(windows) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (m_done) return false;
    if (isInput(event)) {
      // Before the input reaches its handler, which may open any window.
      done();
      m_windows.createOthers();
    } else if (isPaintPass(watched, event)) {
      // The window paints everything due, children included, while it handles this event: the
      // windows are created once that pass has been shown.
      done();
      QMetaObject::invokeMethod(
          this, [this] { m_windows.createOthers(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  static bool isInput(const QEvent* event) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::DragEnter:
      case QEvent::Drop:
      case QEvent::TouchBegin:
      case QEvent::TabletPress:
      case QEvent::FileOpen:
        return true;
      default:
        return false;
    }
  }
  // The event in whose handling the main window paints what is due: the update request that
  // widgets' changes post to it, or the exposure of its window.
  bool isPaintPass(const QObject* watched, const QEvent* event) const {
    const QWidget* main = m_windows.frmMain.get();
    if (watched != main && watched != main->windowHandle()) return false;
    return event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose;
  }
  void done() {
    m_done = true;
    QCoreApplication::instance()->removeEventFilter(this);
  }

  TApplicationWindows& m_windows;
  bool m_done = false;
};

}  // namespace

void TApplicationWindows::createOthersAfterNextPaint() {
  if (frmReport) return;
  QCoreApplication::instance()->installEventFilter(new TCreateOthersWatch(*this, frmMain.get()));
}

TApplicationWindows::~TApplicationWindows() = default;
