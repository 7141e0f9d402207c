#include "widgets/sheetquestion.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "widgets/prompter.h"

QString sheetQuestionTitle() {
  return QStringLiteral("Select sheet");
}

statorium::SheetChooser sheetQuestion(TPrompter& prompter, QWidget* parent,
                                      TShareProgress* display) {
  return [&prompter, parent, display](
             const std::string& fileName,
             const std::vector<std::string>& sheets) -> std::optional<size_t> {
    if (display) display->close();
    QStringList items;
    for (const std::string& s : sheets) items << QString::fromStdString(s);
    const std::optional<int> chosen =
        prompter.chooseItem(parent, sheetQuestionTitle(),
                            QFileInfo(QString::fromStdString(fileName)).fileName(), items);
    if (!chosen) return std::nullopt;
    return static_cast<size_t>(*chosen);
  };
}

statorium::SheetChooser TSheetMemory::chooser(TPrompter& prompter, QWidget* parent,
                                              TShareProgress* display) {
  return [this, ask = sheetQuestion(prompter, parent, display)](
             const std::string& fileName,
             const std::vector<std::string>& sheets) -> std::optional<size_t> {
    const auto known = m_chosen.find(fileName);
    if (known != m_chosen.end()) {
      const auto at = std::find(sheets.begin(), sheets.end(), known->second);
      if (at != sheets.end()) return static_cast<size_t>(at - sheets.begin());
    }
    const std::optional<size_t> chosen = ask(fileName, sheets);
    if (chosen && *chosen < sheets.size()) m_chosen[fileName] = sheets[*chosen];
    return chosen;
  };
}
