#include "widgets/sheetquestion.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "widgets/prompter.h"

QString sheetQuestionTitle() {
  return QStringLiteral("Select sheet");
}

QString hiddenSheetItem(const QString& name) {
  return name + QStringLiteral(" (hidden)");
}

statorium::SheetChooser sheetQuestion(TPrompter& prompter, QWidget* parent,
                                      TShareProgress* display) {
  return [&prompter, parent, display](const std::string& fileName,
                                      const statorium::SheetList& sheets) -> std::optional<size_t> {
    if (display) display->close();
    QStringList items;
    for (size_t i = 0; i < sheets.names.size(); ++i) {
      const QString name = QString::fromStdString(sheets.names[i]);
      items << (i < sheets.hidden.size() && sheets.hidden[i] ? hiddenSheetItem(name) : name);
    }
    const std::optional<int> chosen = prompter.chooseItem(
        parent, sheetQuestionTitle(), QFileInfo(QString::fromStdString(fileName)).fileName(), items,
        static_cast<int>(sheets.shown));
    if (!chosen) return std::nullopt;
    return static_cast<size_t>(*chosen);
  };
}

statorium::SheetChooser TSheetMemory::chooser(TPrompter& prompter, QWidget* parent,
                                              TShareProgress* display) {
  return [this, ask = sheetQuestion(prompter, parent, display)](
             const std::string& fileName,
             const statorium::SheetList& sheets) -> std::optional<size_t> {
    const std::vector<std::string>& names = sheets.names;
    const auto known = m_chosen.find(fileName);
    if (known != m_chosen.end()) {
      const auto at = std::find(names.begin(), names.end(), known->second);
      if (at != names.end()) return static_cast<size_t>(at - names.begin());
    }
    const std::optional<size_t> chosen = ask(fileName, sheets);
    if (chosen && *chosen < names.size()) m_chosen[fileName] = names[*chosen];
    return chosen;
  };
}
