#include "widgets/readnotes.h"

#include <QStringList>

#include "widgets/prompter.h"

void showReadNotes(TPrompter& prompter, QWidget* parent, const statorium::ReadNotes& notes) {
  if (notes.empty()) return;
  QStringList lines;
  for (const std::string& note : notes) lines << QString::fromStdString(note);
  prompter.showInformation(parent, QStringLiteral("Information"), lines.join(QLatin1Char('\n')));
}
