#pragma once
// TfrmSeriesCreation: generates a random series of a chosen law, writes it as a series file
// under the program's folder and checks the parameters estimated back from it.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/session/report.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TPrompter;
struct TLawPanels;
class TRadioGroup;

class TfrmSeriesCreation : public QDialog {
  Q_OBJECT
 public:
  TfrmSeriesCreation(TPrompter& prompter, QWidget* parent);
  ~TfrmSeriesCreation() override;

  /// The full path of the last series file created; empty before the first.
  const QString& fileName() const { return m_fileName; }

  /// The folder under which series files go, unless set: "data" beside the program where it
  /// was built and may write there; for an installed program, or one whose folder is
  /// read-only, "data" in the user's data location.
  QString dataFolder() const;
  void setDataFolder(const QString& folder) { m_dataFolder = folder; }
  /// The folder taken for the program's own (its file's folder unless set).
  void setProgramFolder(const QString& folder) { m_programFolder = folder; }
  /// Seeds every series with `seed` (repeatable series); without it each is seeded from the clock.
  void setRandomSeed(std::optional<uint64_t> seed) { m_seed = seed; }

  /// The hint of evaluation line `line` (from 0), shown over that line; "" for none.
  QString lineHint(int line) const;

  /// Shows the panel of the chosen law.
  void rgTypeClick();
  /// Creates, saves and evaluates a series; fails as its steps do.
  void Button1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// The series created last, as an entry of the report (Ctrl+R); nothing before one was.
  std::optional<statorium::ReportEntry> reportEntry() const;
  TPrompter& m_prompter;
  QString m_fileName;
  QString m_dataFolder;
  QString m_programFolder;
  std::optional<uint64_t> m_seed;
  TRadioGroup* rgType;
  QPushButton* Button1;
  QLineEdit* eCount;
  std::unique_ptr<TLawPanels> m_laws;
  QPlainTextEdit* textResult;
  QStringList m_lineHints;  // one per line of textResult
  /// The evaluation as the last creation left it: each line with its hint and, for a check, its
  /// p-value, shown after it when the user asked for p-values.
  struct ResultLine {
    std::string text, hint;
    std::optional<long double> p;
  };
  std::vector<ResultLine> m_lines;
  /// textResult and its hints from m_lines.
  void renderResults();
};
