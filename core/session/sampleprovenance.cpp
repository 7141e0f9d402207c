/*
 * Keeps one State per step of the working sample on two stacks: m_done (its last State is the
 * sample shown) and m_undone (steps to redo). Each window step copies or rebuilds the current
 * State and pushes it, which forgets the redo steps. Undo and redo move States between the stacks,
 * and describe turns the current State into command settings or refuses.
 */
#include "core/session/sampleprovenance.h"

#include <cstdio>

namespace statorium {

// Tries 15 to 21 significant digits and keeps the first text that reads back equal; for 2.5 the
// first try, "2.5", already does. If none does, the 21-digit text stays.
std::string exactNumberText(long double v) {
  char buffer[64];
  for (int digits = 15; digits <= 21; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*Lg", digits, v);
    long double back = 0;
    if (std::sscanf(buffer, "%Lg", &back) == 1 && back == v) break;
  }
  return buffer;
}

DescribeStep describeStep(SampleTransform kind, long double power) {
  using Kind = DescribeStep::Kind;
  switch (kind) {
    case SampleTransform::Power:
      return {Kind::Power, exactNumberText(power)};
    case SampleTransform::Ln:
      return {Kind::Ln, ""};
    case SampleTransform::Exp:
      return {Kind::Exp, ""};
    case SampleTransform::Standard:
      return {Kind::Standard, ""};
    case SampleTransform::Positive:
      break;
  }
  // Positive, and any value the switch does not name, becomes "move" with no input.
  return {Kind::Move, ""};
}

void TSampleProvenance::push(State state) {
  m_done.push_back(std::move(state));
  m_undone.clear();
}

void TSampleProvenance::loaded(const std::string& fileName, const TOpenChoice& choice) {
  State start;
  start.file = fileName;
  start.choice = choice;
  // A single State remains, so no undo reaches back past this load.
  m_done.assign(1, std::move(start));
  m_undone.clear();
}

void TSampleProvenance::saved(const std::string& fileName) {
  // The file holds the working sample as it is: opening it is all the command needs.
  State opened;
  opened.file = fileName;
  // Replaces the current State instead of pushing one: its steps, drop and hand edits are dropped,
  // and the sheet choice with them.
  m_done.back() = std::move(opened);
}

void TSampleProvenance::transformed(DescribeStep step) {
  State next = current();
  next.steps.push_back(std::move(step));
  push(std::move(next));
}

void TSampleProvenance::modeChanged(AbnormalMode mode, const std::string& left,
                                    const std::string& right) {
  // Every mode starts again from the values loaded: transformations and edits are gone.
  State next;
  // Only the file and its opening choice are kept, so the steps and the edited flag start empty
  // again.
  next.file = current().file;
  next.choice = current().choice;
  if (mode != AbnormalMode::DontDrop) {
    next.drop = mode == AbnormalMode::GammaDrop ? DescribeSettings::Drop::Gamma
                                                : DescribeSettings::Drop::Interval;
    next.left = left;
    next.right = right;
  }
  push(std::move(next));
}

void TSampleProvenance::edited() {
  State next = current();
  next.edited = true;
  push(std::move(next));
}

void TSampleProvenance::undone() {
  // At least one State always stays, so current() is never taken from an empty stack.
  if (m_done.size() < 2) return;
  m_undone.push_back(std::move(m_done.back()));
  m_done.pop_back();
}

void TSampleProvenance::redone() {
  if (m_undone.empty()) return;
  m_done.push_back(std::move(m_undone.back()));
  m_undone.pop_back();
}

std::string TSampleProvenance::property() const {
  const TOpenChoice& c = current().choice;
  if (!c.propertyName.empty()) return c.propertyName;
  // The position counts from 0 and the command counts from 1: position 2 gives "3".
  if (c.property) return std::to_string(*c.property + 1);
  return {};
}

std::optional<DescribeSettings> TSampleProvenance::describe(const DescribeSettings& base,
                                                            std::string* why) const {
  const State& s = current();
  auto refuse = [why](const std::string& reason) -> std::optional<DescribeSettings> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (s.file.empty()) return refuse("no file was opened");
  if (s.edited) return refuse("values were inserted or deleted by hand");
  if (s.choice.sheet) return refuse("the sheet \"" + *s.choice.sheet + "\" was chosen");
  DescribeSettings d = base;
  d.file = s.file;
  d.property = property();
  // The header setting is set only when the question was asked while opening.
  if (s.choice.namesRow) d.header = *s.choice.namesRow ? "yes" : "no";
  d.drop = s.drop;
  d.dropLeft = s.left;
  d.dropRight = s.right;
  d.steps = s.steps;
  return d;
}

}  // namespace statorium
