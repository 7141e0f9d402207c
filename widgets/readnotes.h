#pragma once
// Telling the user what a reading noticed: values left out, a reading stopped early, a file
// left out of a list.

#include <QString>

#include "core/io/datatable.h"

class QWidget;
class TPrompter;

/// Shows the notes in one information box (caption "Information"), one note a line; nothing
/// when there are none.
void showReadNotes(TPrompter& prompter, QWidget* parent, const statorium::ReadNotes& notes);
