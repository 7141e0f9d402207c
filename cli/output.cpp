/*
 * A file-scoped pointer holds where notes go. printNotes writes nothing until setNoteStream has
 * given it a stream, and it flushes after each batch.
 */
#include "cli/output.h"

namespace statorium::cli {

namespace {
std::ostream* g_notes = nullptr;
}  // namespace

void setNoteStream(std::ostream* err) {
  g_notes = err;
}

void printNotes(const ReadNotes& notes) {
  if (!g_notes) return;
  for (const std::string& note : notes) *g_notes << note << "\n";
  g_notes->flush();
}

void printLines(std::ostream& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) out << line << "\n";
}

}  // namespace statorium::cli
