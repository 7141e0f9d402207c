// Statorium: start-up of the desktop program.

#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/windows.h"
#include "core/base/numtext.h"
#include "core/session/readahead.h"
#include "widgets/prompter.h"
#include "widgets/settle.h"

int main(int argc, char** argv) {
  // --help and --version are answered before the toolkit starts, so that they need no display.
  const TDesktopCommand early =
      parseDesktopCommand(std::vector<std::string>(argv + 1, argv + argc));
  if (early.kind == TDesktopCommand::Kind::Help) {
    std::cout << desktopUsage();
    return 0;
  }
  if (early.kind == TDesktopCommand::Kind::Version) {
    std::cout << desktopVersion();
    return 0;
  }

  // Number texts follow the user's locale; the C library's own locale is left alone. Set before
  // any reading starts, so that the notes of the reading below read as the window's own.
  statorium::setDecimalSeparator(statorium::environmentDecimalSeparator());
  // The file named first is read, and sorted as the window's analysis wants it, while the
  // toolkit starts and the windows are made. With a toolkit option (-platform ...) among the
  // arguments nothing is read early: the opening reads its file itself.
  statorium::TReadAhead readAhead(early.kind == TDesktopCommand::Kind::Run && !early.files.empty()
                                      ? early.files.front()
                                      : std::string(),
                                  true);

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Statorium"));
  // No display name: the windows' titles are their captions alone.
  // The desktop finds the installed entry, and with it the icon, under this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("statorium"));

  // The toolkit has taken its own options (-platform, ...) out of the arguments by now.
  std::vector<std::string> args;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments.at(i).toStdString());
  const TDesktopCommand command = parseDesktopCommand(args);
  if (command.kind == TDesktopCommand::Kind::Unknown) {
    std::cerr << "statorium: unknown option '" << command.option << "'\n" << desktopUsage();
    return 2;
  }

  TQtPrompter prompter;
  // The windows that neither the start nor a file's opening needs are made once the main window
  // shows its results.
  TApplicationWindows windows(prompter, TApplicationWindows::Start::MainWindowFirst);
  windows.frmMain->show();
  // The window's layouts settle now, before its first paint, rather than pass by pass in the
  // progress reports of the file's opening, each pass repainting the whole window.
  settleLayouts();
  // "statorium FILE" (and the desktop, for a file opened with the program) opens FILE.
  QStringList files;
  for (const std::string& f : command.files) files << QString::fromStdString(f);
  windows.frmMain->openFiles(files, &readAhead);
  windows.createOthersAfterNextPaint();
  return QApplication::exec();
}
