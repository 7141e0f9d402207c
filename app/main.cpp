// Statorium: start-up of the desktop program.

#include <QApplication>

#include "app/mainwindow.h"
#include "app/windows.h"
#include "core/numtext.h"
#include "widgets/prompter.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Statorium"));
  // No display name: the windows' titles are their captions alone.
  // The desktop finds the installed entry, and with it the icon, under this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("statorium"));
  // Number texts follow the user's locale; the C library's own locale is left alone.
  statorium::setDecimalSeparator(statorium::environmentDecimalSeparator());

  TQtPrompter prompter;
  TApplicationWindows windows(prompter);
  windows.frmMain->show();
  // "statorium FILE" (and the desktop, for a file opened with the program) opens FILE.
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) windows.frmMain->openFile(arguments.at(1));
  return QApplication::exec();
}
