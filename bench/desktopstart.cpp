// statorium_desktop_start: the desktop program's own start-up, `statorium FILE`, that stops as
// soon as the main window has painted the file's results, and writes on its standard output the
// wall clock of that moment (seconds since the epoch). bench/desktop-start.sh compares it with
// the time the process was started and with `statorium-cli describe FILE`.
// The program is the desktop program itself: its start-up is compiled in under another name, and
// a watch installed when the toolkit starts sees the main window's paint pass once the window
// carries the file's caption; the process ends right after that pass has been shown, without
// the clean-up that the user does not wait for.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#define main statoriumMain
#include "app/main.cpp"  // NOLINT(bugprone-suspicious-include): the program itself, renamed
#undef main

namespace {

class PaintWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (m_seen) {
      // The first timer or queued call after the paint runs once the paint pass has been shown.
      if (event->type() == QEvent::Timer || event->type() == QEvent::MetaCall) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("%.6f\n", std::chrono::duration<double>(now).count());
        std::fflush(stdout);
        std::_Exit(0);
      }
    } else if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose) {
      // The main window paints everything due while it handles these; its caption names the
      // file once it has taken the file's analysis.
      const auto* main = qobject_cast<const QWidget*>(watched);
      if (const auto* window = qobject_cast<const QWindow*>(watched))
        main = QWidget::find(window->winId());
      if (main && main->objectName() == QLatin1String("frmMain") &&
          main->windowTitle().startsWith(QLatin1String("Statorium: "))) {
        m_seen = true;
        QTimer::singleShot(0, [] {});
      }
    }
    return false;
  }

 private:
  bool m_seen = false;
};

void watchPaints() {
  QCoreApplication::instance()->installEventFilter(new PaintWatch(QCoreApplication::instance()));
}
Q_COREAPP_STARTUP_FUNCTION(watchPaints)

}  // namespace

int main(int argc, char** argv) {
  return statoriumMain(argc, argv);
}
