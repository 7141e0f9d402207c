#pragma once
// TfrmManual: the user's manual, read inside the program (Help, F1). The text and its pictures
// are built into the program, so the manual is there wherever the program runs.

#include <QTextBrowser>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class TPrompter;

/// The manual's text view: pictures wider than `maxImageWidth` are scaled down to it, so a
/// screenshot never makes the reader scroll sideways.
class TManualBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  explicit TManualBrowser(QWidget* parent);
  int maxImageWidth = 720;

  /// The resource `name` of the text; an image comes scaled down to `maxImageWidth`.
  QVariant loadResource(int type, const QUrl& name) override;
};

class TfrmManual : public QWidget {
  Q_OBJECT
 public:
  TfrmManual(TPrompter& prompter, QWidget* parent);

  /// Where the manual's text lies among the program's built-in resources.
  static QUrl source();

  /// Shows the window and brings it to the front, at the top of the manual the first time.
  void showManual();

  /// Scrolls the text to the section headed `title` (a second-level heading); false when the
  /// manual has no such section.
  bool showSection(const QString& title);

 protected:
  /// Esc closes the manual, as it closes the program's other windows.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void listSections();
  void sectionClicked(QListWidgetItem* item);
  void linkClicked(const QUrl& url);

  TPrompter& m_prompter;
  QListWidget* lbSections;
  TManualBrowser* tbManual;
};
