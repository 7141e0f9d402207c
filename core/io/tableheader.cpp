#include "core/io/tableheader.h"

#include <algorithm>
#include <cmath>

namespace statorium {

namespace {

thread_local HeaderChoice t_headerChoice = HeaderChoice::Auto;

using Kind = THeadCell::Kind;

size_t countOf(const THeadRow& row, Kind kind) {
  return static_cast<size_t>(std::count_if(row.cells.begin(), row.cells.end(),
                                           [kind](const THeadCell& c) { return c.kind == kind; }));
}

bool isWhole(long double v) {
  return std::isfinite(v) && v == std::floor(v);
}

// A four-digit year as a column's name writes it.
bool isYear(long double v) {
  return isWhole(v) && v >= 1000 && v <= 2999;
}

// A row of texts and no number: names, or a title above them.
bool namesOnly(const THeadRow& row) {
  return countOf(row, Kind::Number) == 0 && countOf(row, Kind::Text) > 0;
}

// The numbers of `rows` from `from` on in `column`.
std::vector<long double> numbersBelow(const std::vector<THeadRow>& rows, size_t from,
                                      size_t column) {
  std::vector<long double> numbers;
  for (size_t r = from; r < rows.size(); ++r)
    for (const THeadCell& c : rows[r].cells)
      if (c.column == column && c.kind == Kind::Number) numbers.push_back(c.number);
  return numbers;
}

// Whether row `at` names the columns by years: every number of it a year, none twice, two of
// them or one beside a text; under them some column holds numbers that are no years and none
// holds years only (then the years are values of a column of years, as in a time series).
bool namesByYears(const std::vector<THeadRow>& rows, size_t at) {
  const THeadRow& row = rows[at];
  std::vector<long double> years;
  for (const THeadCell& c : row.cells)
    if (c.kind == Kind::Number) {
      if (!isYear(c.number)) return false;
      years.push_back(c.number);
    }
  if (years.empty() || (years.size() < 2 && countOf(row, Kind::Text) == 0)) return false;
  std::sort(years.begin(), years.end());
  if (std::adjacent_find(years.begin(), years.end()) != years.end()) return false;
  bool otherNumbers = false;
  for (const THeadCell& c : row.cells) {
    if (c.kind != Kind::Number) continue;
    const std::vector<long double> below = numbersBelow(rows, at + 1, c.column);
    if (below.empty()) continue;
    if (std::all_of(below.begin(), below.end(), isYear)) return false;
    otherNumbers = true;
  }
  return otherNumbers;
}

// Whether a first row read as values hints that it names the columns: it holds texts and whole
// numbers only (a fraction is no name), and a text of it stands above a column of numbers or a
// whole number above a column of fractions.
bool mayName(const std::vector<THeadRow>& rows) {
  const THeadRow& row = rows.front();
  if (countOf(row, Kind::Text) == 0) return false;
  for (const THeadCell& c : row.cells)
    if (c.kind == Kind::Number && !isWhole(c.number)) return false;
  for (const THeadCell& c : row.cells) {
    if (c.kind == Kind::Mark) continue;
    const std::vector<long double> below = numbersBelow(rows, 1, c.column);
    if (below.empty()) continue;
    if (c.kind == Kind::Text) {
      // Numbers under the text, and no other text: a column of values that the text names.
      bool texts = false;
      for (size_t r = 1; r < rows.size(); ++r)
        for (const THeadCell& d : rows[r].cells)
          texts = texts || (d.column == c.column && d.kind == Kind::Text);
      if (!texts) return true;
    } else if (!std::all_of(below.begin(), below.end(), isWhole)) {
      return true;
    }
  }
  return false;
}

// The first cells of a row as a note shows them: ("region", "2019", "2020", ...).
std::string shownCells(const THeadRow& row) {
  constexpr size_t kShown = 4, kChars = 40;
  std::string text = "(";
  size_t shown = 0;
  for (const THeadCell& c : row.cells) {
    if (shown == kShown) {
      text += ", ...";
      break;
    }
    if (shown > 0) text += ", ";
    std::string cell = c.text.substr(0, kChars);
    if (c.text.size() > kChars) cell += "...";
    text += "\"" + cell + "\"";
    ++shown;
  }
  return text + ")";
}

std::string rowWord(long long fileRow) {
  return "row " + std::to_string(fileRow);
}

}  // namespace

HeaderChoice headerChoice() {
  return t_headerChoice;
}

ScopedHeaderChoice::ScopedHeaderChoice(HeaderChoice choice) : m_previous(t_headerChoice) {
  t_headerChoice = choice;
}

ScopedHeaderChoice::~ScopedHeaderChoice() {
  t_headerChoice = m_previous;
}

THeadReading readTableHead(const std::vector<THeadRow>& rows, HeaderChoice choice,
                           const std::string& fileName) {
  THeadReading reading;
  if (choice == HeaderChoice::Values || rows.empty()) return reading;
  const std::string file = "\"" + fileName + "\"";
  size_t firstData = 0;
  while (firstData < rows.size() && namesOnly(rows[firstData])) ++firstData;
  bool byYears = false;
  if (firstData > 0) {
    // The last of the widest rows of names names the columns, the one right above the numbers
    // where the widths tell nothing; a title or a note above it fills fewer cells. A narrower
    // row below it (a first value missing beside its group) is data.
    size_t names = 0;
    for (size_t r = 1; r < firstData; ++r)
      if (countOf(rows[r], Kind::Text) >= countOf(rows[names], Kind::Text)) names = r;
    reading.namesRow = names;
    // Titles, then a header of years above the numbers.
    if (firstData < rows.size() && namesByYears(rows, firstData) &&
        rows[firstData].cells.size() >= countOf(rows[names], Kind::Text)) {
      reading.namesRow = firstData;
      byYears = true;
    }
  } else if (namesByYears(rows, 0)) {
    reading.namesRow = 0;
    byYears = true;
  } else if (choice == HeaderChoice::Names) {
    reading.namesRow = 0;
  } else if (mayName(rows)) {
    reading.notes.push_back("Read " + rowWord(rows.front().fileRow) + " of " + file + " " +
                            shownCells(rows.front()) +
                            " as values, though it may name the columns.");
  }
  if (!reading.namesRow) return reading;
  const size_t at = *reading.namesRow;
  if (at > 0) {
    std::string titles;
    for (size_t r = 0; r < at && r < 2; ++r)
      titles += (r > 0 ? ", \"" : "\"") + rows[r].cells.front().text.substr(0, 40) + "\"";
    if (at > 2) titles += ", ...";
    reading.notes.push_back("Read the names of the columns of " + file + " from " +
                            rowWord(rows[at].fileRow) + " and left out the " +
                            (at == 1 ? std::string("row") : std::to_string(at) + " rows") +
                            " above it (" + titles + ").");
  }
  if (byYears && choice == HeaderChoice::Auto)
    reading.notes.push_back("Read " + rowWord(rows[at].fileRow) + " of " + file + " " +
                            shownCells(rows[at]) +
                            " as the names of the columns: its numbers look like years, unlike "
                            "the numbers below them.");
  return reading;
}

std::vector<std::string> headNames(const THeadRow& row) {
  std::vector<std::string> names(row.cells.empty() ? 0 : row.cells.back().column + 1);
  for (const THeadCell& c : row.cells) names[c.column] = c.text;
  return names;
}

}  // namespace statorium
