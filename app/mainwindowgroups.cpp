// The main window's groups: a file split by a column in the property selection is analysed one
// group at a time, the group chosen in "Group".

#include <QComboBox>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/mainwindow.h"
#include "core/base/errors.h"
#include "core/io/packagefiles.h"
#include "core/io/tableheader.h"
#include "core/session/grouping.h"
#include "widgets/guard.h"
#include "widgets/naming.h"
#include "widgets/prompter.h"

void TfrmMain::buildGroupChoice(QWidget* page) {
  gbGroup = named(new QGroupBox(QStringLiteral("Group"), page), "gbGroup");
  QFont bold = gbGroup->font();
  bold.setBold(true);
  gbGroup->setFont(bold);
  cbGroup = named(new QComboBox(gbGroup), "cbGroup");
  QFont plain = cbGroup->font();
  plain.setBold(false);
  cbGroup->setFont(plain);
  (new QVBoxLayout(gbGroup))->addWidget(cbGroup);
  gbGroup->hide();  // until a file is split into groups
  connect(cbGroup, &QComboBox::currentIndexChanged, this, &TfrmMain::cbGroupChange);
}

TfrmMain::TGroupedFile TfrmMain::readGroups(const QString& fileName,
                                            const statorium::TOpenChoice& chosen,
                                            const std::string& column,
                                            const statorium::Progress& progress) {
  // The same sheet and the same reading of the first row as the selection showed, asking
  // nothing again.
  const statorium::ScopedSheetChooser sameSheet(
      [&chosen](const std::string&, const statorium::SheetList& sheets) -> std::optional<size_t> {
        for (size_t i = 0; i < sheets.names.size(); ++i)
          if (chosen.sheet && sheets.names[i] == *chosen.sheet) return i;
        return sheets.shown;
      });
  std::optional<statorium::ScopedHeaderChoice> header;
  if (chosen.namesRow)
    header.emplace(*chosen.namesRow ? statorium::HeaderChoice::Names
                                    : statorium::HeaderChoice::Values);
  const statorium::TGroupTable table = statorium::readGroupTable(fileName.toStdString(), progress);
  statorium::TGroupChoice one;
  one.atLeast = 1;  // one group is still a sample to analyse
  statorium::TGrouping grouping = statorium::splitByGroups(
      table, statorium::groupColumnOf(table, column), {chosen.property.value_or(0)}, one);
  TGroupedFile groups;
  groups.fileName = fileName;
  groups.column = grouping.column;
  for (statorium::TGroup& g : grouping.groups) {
    groups.names.push_back(g.name);
    groups.values.push_back(g.object.Prop(0));
  }
  groups.notes = std::move(grouping.notes);
  return groups;
}

void TfrmMain::showGroups(std::optional<TGroupedFile> groups) {
  m_groups = std::move(groups);
  m_group = 0;
  const QSignalBlocker block(cbGroup);  // filling the list shows no group
  cbGroup->clear();
  if (m_groups)
    for (const std::string& name : m_groups->names) cbGroup->addItem(QString::fromStdString(name));
  gbGroup->setVisible(m_groups.has_value());
}

QString TfrmMain::groupCaption() const {
  return QStringLiteral("Statorium: %1, %2 = %3")
      .arg(m_groups->fileName, QString::fromStdString(m_groups->column),
           QString::fromStdString(m_groups->names[static_cast<size_t>(m_group)]));
}

void TfrmMain::cbGroupChange(int index) {
  if (!m_groups || index < 0 || index == m_group) return;
  const int before = m_group;
  guarded([&] {
    TShareProgress display(m_prompter, this, QStringLiteral("Analysing the sample..."));
    const auto changes = m_session.changes();
    auto taken = [&] {
      display.close();
      m_group = index;
      setWindowTitle(groupCaption());
      updateSampleCommands();
      updateUndoActions();
      showAbnormalMode(m_session.mode());
      renderAnalysis();
    };
    try {
      if (!m_session.load(m_groups->values[static_cast<size_t>(index)], gatherInputs(),
                          display.progress()))
        return;
    } catch (const statorium::Cancelled&) {
      throw;
    } catch (...) {
      if (m_session.changes() != changes) taken();  // the error box follows
      throw;
    }
    taken();
  });
  if (m_group != index) {
    // A cancel, or a group that could not be taken, leaves the group shown before chosen.
    const QSignalBlocker block(cbGroup);
    cbGroup->setCurrentIndex(before);
  }
}
