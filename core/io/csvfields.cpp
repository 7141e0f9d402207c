#include "core/io/csvfields.h"

#include <cmath>
#include <cstring>

#include "core/base/numtext.h"

namespace statorium {

namespace {

bool isBlank(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

std::string_view trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}


// The number of times `c` stands outside double quotes in the line.
int countUnquoted(std::string_view line, char c) {
  bool quoted = false;
  int n = 0;
  for (char ch : line) {
    if (ch == '"')
      quoted = !quoted;  // a doubled quote toggles twice and stays inside
    else if (ch == c && !quoted)
      ++n;
  }
  return n;
}

bool isNumberWith(std::string_view field, char decimal) {
  long double v;
  return parseNumberWith(field, decimal, v);
}

// The decimal sign the numbers among the fields show: '.' or ',' when only that one is used,
// `ambiguous` when both are, 0 when neither.
char decimalOfFields(const std::vector<std::vector<std::string>>& rows, char ambiguous) {
  bool point = false, comma = false;
  for (const auto& fields : rows) {
    for (const std::string& f : fields) {
      if (f.find('.') != std::string::npos && isNumberWith(f, '.')) point = true;
      if (f.find(',') != std::string::npos && isNumberWith(f, ',')) comma = true;
    }
  }
  if (point && comma) return ambiguous;
  return point ? '.' : comma ? ',' : 0;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The length of the group mark at t[i]: a comma, a point or a blank; a no-break space (U+00A0)
// or a narrow one (U+202F) in UTF-8; 0 when none stands there.
size_t groupMarkAt(std::string_view t, size_t i) {
  if (i >= t.size()) return 0;
  const char c = t[i];
  if (c == ',' || c == '.' || c == ' ') return 1;
  if (t.substr(i, 2) == "\xC2\xA0") return 2;
  if (t.substr(i, 3) == "\xE2\x80\xAF") return 3;
  return 0;
}

// A number written with a group mark that the plain forms cannot read: "1,234,567",
// "1.234,5", "12 400", "1 234,56".
TCellNumber readGrouped(std::string_view t) {
  const size_t n = t.size();
  size_t i = 0;
  std::string digits;
  if (t[0] == '+' || t[0] == '-') digits.push_back(t[i++]);
  const size_t first = i;
  while (i < n && isDigit(t[i])) digits.push_back(t[i++]);
  if (i == first || i - first > 3 || t[first] == '0') return {};
  const size_t markLength = groupMarkAt(t, i);
  if (markLength == 0) return {};
  const std::string_view mark = t.substr(i, markLength);
  int groups = 0;
  while (t.substr(i, markLength) == mark && i + markLength + 3 <= n &&
         isDigit(t[i + markLength]) && isDigit(t[i + markLength + 1]) &&
         isDigit(t[i + markLength + 2])) {
    digits.append(t.substr(i + markLength, 3));
    i += markLength + 3;
    ++groups;
    if (i < n && isDigit(t[i])) return {};  // a group of more than three digits
  }
  if (groups == 0) return {};
  char decimal = 0;
  if (i < n && (t[i] == '.' || t[i] == ',') && !(markLength == 1 && t[i] == mark[0])) {
    decimal = t[i++];
    const size_t fraction = i;
    while (i < n && isDigit(t[i])) ++i;
    if (i == fraction) return {};
    digits.push_back('.');
    digits.append(t.substr(fraction, i - fraction));
  }
  if (i != n) return {};
  const char* stop = nullptr;
  const long double v = scanNumber(digits.data(), digits.data() + digits.size(), '.', stop);
  if (std::isnan(v)) return {};
  TCellNumber cell;
  cell.value = v;
  // A comma that groups leaves the point as the decimal sign, and the other way round.
  const char sign = decimal ? decimal : mark == "," ? '.' : mark == "." ? ',' : 0;
  cell.evidence = sign == '.'   ? CellEvidence::PointDecimal
                  : sign == ',' ? CellEvidence::CommaDecimal
                                : CellEvidence::Integer;
  return cell;
}

}  // namespace

bool isMissingMark(std::string_view field) {
  const std::string_view f = trimmed(field);
  return f.empty() || f == "NA" || f == "NaN" || f == "nan" || f == "N/A" || f == "." || f == "-" ||
         f == "?";
}

TCellNumber readCellNumber(std::string_view field, char usual) {
  const std::string_view t = trimmed(field);
  if (t.empty()) return {};
  const char* const end = t.data() + t.size();
  for (const char sign : {usual, usual == ',' ? '.' : ','}) {
    const char* stop = nullptr;
    const long double v = scanNumber(t.data(), end, sign, stop);
    if (std::isnan(v) || stop != end) continue;
    TCellNumber cell;
    cell.value = v;
    const char* at = static_cast<const char*>(std::memchr(t.data(), sign, t.size()));
    if (!at) {
      cell.evidence = CellEvidence::Integer;
      return cell;
    }
    // One to three digits (not starting with 0), the sign, three digits: a group mark as well.
    const size_t b = t[0] == '+' || t[0] == '-' ? 1 : 0;
    const size_t whole = static_cast<size_t>(at - t.data()) - b;
    if (whole >= 1 && whole <= 3 && t[b] != '0' && end - at == 4 && isDigit(at[1]) &&
        isDigit(at[2]) && isDigit(at[3])) {
      long double grouped = 0;
      for (const char* p = t.data() + b; p < end; ++p)
        if (p != at) grouped = grouped * 10 + (*p - '0');
      cell.evidence = CellEvidence::Ambiguous;
      cell.mark = sign;
      cell.value = t[0] == '-' ? -grouped : grouped;
      return cell;
    }
    cell.evidence = sign == '.' ? CellEvidence::PointDecimal : CellEvidence::CommaDecimal;
    return cell;
  }
  return readGrouped(t);
}

bool TRecordScanner::lineEndsRecord(std::string_view line) {
  if (!m_quoted && std::memchr(line.data(), '"', line.size()) == nullptr) return true;
  const bool blanksSeparate = m_separator == kBlankSeparated;
  const size_t n = line.size();
  size_t i = 0;
  // An unquoted field, or what follows a closing quote, goes up to the separator.
  const auto toFieldEnd = [&] {
    if (blanksSeparate)
      while (i < n && !isBlank(line[i])) ++i;
    else
      while (i < n && line[i] != m_separator) ++i;
  };
  for (;;) {
    if (!m_quoted) {
      // A field starts: the blanks before it are dropped, a quote opens it.
      while (i < n && isBlank(line[i]) && (blanksSeparate || line[i] != m_separator)) ++i;
      if (i >= n) return true;
      if (line[i] != '"') {
        toFieldEnd();
        if (i >= n) return true;
        ++i;
        continue;
      }
      m_quoted = true;
      ++i;
    }
    while (i < n) {
      if (line[i] == '"') {
        if (i + 1 < n && line[i + 1] == '"') {
          i += 2;
          continue;
        }
        break;
      }
      ++i;
    }
    if (i >= n) return false;  // the quoted field goes on in the next line
    ++i;
    m_quoted = false;
    toFieldEnd();
    if (i >= n) return true;
    ++i;
  }
}

namespace {

// splitCsvFields into the first `used` strings of `fields`, which it counts: the strings of the
// previous line are written over, keeping their room, so that a field longer than a string's
// own small buffer (a number of 15 digits and its point) does not cost an allocation a cell.
void splitInto(std::string_view line, std::vector<std::string>& fields, size_t& used,
               char separator, size_t maxFields) {
  const bool blanksSeparate = separator == kBlankSeparated;
  const size_t n = line.size();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < n && isBlank(line[i]) && (blanksSeparate || line[i] != separator)) ++i;
  };
  auto nextField = [&]() -> std::string& {
    if (used == fields.size()) fields.emplace_back();
    std::string& field = fields[used++];
    field.clear();
    return field;
  };
  skipBlanks();
  if (i >= n) return;  // empty, or blanks only: no fields
  for (;;) {
    std::string& field = nextField();
    auto takeUnquoted = [&] {
      const size_t start = i;
      if (blanksSeparate) {
        while (i < n && !isBlank(line[i])) ++i;
        field.append(line.data() + start, i - start);
        return;
      }
      // Blanks inside the field belong to it; those before the separator do not.
      const void* at = std::memchr(line.data() + i, separator, n - i);
      i = at ? static_cast<size_t>(static_cast<const char*>(at) - line.data()) : n;
      size_t kept = i;
      while (kept > start && isBlank(line[kept - 1])) --kept;
      field.append(line.data() + start, kept - start);
    };
    if (line[i] == '"') {
      ++i;
      while (i < n) {
        if (line[i] == '"') {
          if (i + 1 < n && line[i + 1] == '"') {
            field.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field.push_back(line[i++]);
      }
      // Anything glued to the closing quote up to the next separator belongs to the field.
      takeUnquoted();
    } else {
      takeUnquoted();
    }
    if (used > maxFields) return;
    if (blanksSeparate) {
      skipBlanks();
      if (i >= n) return;
      continue;
    }
    if (i >= n) return;
    ++i;  // the separator
    skipBlanks();
    if (i >= n) {
      nextField();  // a separator at the end gives a final empty field
      return;
    }
  }
}

}  // namespace

void splitCsvFields(std::string_view line, std::vector<std::string>& fields, char separator,
                    size_t maxFields) {
  size_t used = 0;
  splitInto(line, fields, used, separator, maxFields);
  fields.resize(used);
}

void splitUnquotedCsvFields(std::string_view line, std::vector<std::string_view>& fields,
                            char separator, size_t maxFields) {
  // The unquoted path of splitInto, step by step.
  fields.clear();
  const bool blanksSeparate = separator == kBlankSeparated;
  const size_t n = line.size();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < n && isBlank(line[i]) && (blanksSeparate || line[i] != separator)) ++i;
  };
  skipBlanks();
  if (i >= n) return;
  for (;;) {
    const size_t start = i;
    if (blanksSeparate) {
      while (i < n && !isBlank(line[i])) ++i;
      fields.push_back(line.substr(start, i - start));
    } else {
      const void* at = std::memchr(line.data() + i, separator, n - i);
      i = at ? static_cast<size_t>(static_cast<const char*>(at) - line.data()) : n;
      size_t kept = i;
      while (kept > start && isBlank(line[kept - 1])) --kept;
      fields.push_back(line.substr(start, kept - start));
    }
    if (fields.size() > maxFields) return;
    if (blanksSeparate) {
      skipBlanks();
      if (i >= n) return;
      continue;
    }
    if (i >= n) return;
    ++i;  // the separator
    skipBlanks();
    if (i >= n) {
      fields.push_back(line.substr(i, 0));  // a separator at the end gives a final empty field
      return;
    }
  }
}

TTableFormat detectTableFormat(const std::vector<std::string>& lines, char localeDecimal) {
  std::vector<std::string_view> text;
  for (const std::string& l : lines)
    if (!trimmed(l).empty()) text.push_back(l);
  TTableFormat format;
  // Tabs separate only when every line has one; tabs here and there among blanks are blanks.
  bool tab = !text.empty(), semicolon = false, comma = false;
  for (std::string_view l : text) {
    tab = tab && countUnquoted(l, '\t') > 0;
    semicolon = semicolon || countUnquoted(l, ';') > 0;
    comma = comma || countUnquoted(l, ',') > 0;
  }
  format.separator = tab ? '\t' : semicolon ? ';' : comma ? ',' : kBlankSeparated;

  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> fields;
  for (std::string_view l : text) {
    // A line beyond the bound is refused by the reader whatever the decimal sign.
    splitCsvFields(l, fields, format.separator, kMaxTableColumns + 1);
    rows.push_back(fields);
  }
  const bool header = !rows.empty() && isTableHeader(rows.front());
  const size_t first = header ? 1 : 0;
  if (format.separator != ',') {
    format.decimal =
        decimalOfFields({rows.begin() + static_cast<long>(first), rows.end()}, localeDecimal);
    return format;
  }

  // Commas: separators, or decimal signs of one column (or of columns separated by blanks)?
  for (size_t r = first; r < rows.size(); ++r) {
    for (const std::string& f : rows[r]) {
      if (f.find('.') != std::string::npos && isNumberWith(f, '.')) {
        format.decimal = '.';  // "1.5,2.5": the comma can only separate
        return format;
      }
      if (f.find(',') != std::string::npos && isNumberWith(f, ',')) {
        format.decimal = ',';  // a quoted "1,5": the comma separates outside quotes only
        return format;
      }
    }
  }
  bool allCommaNumbers = true, severalPerLine = false;
  for (size_t r = first; r < text.size() && allCommaNumbers; ++r) {
    splitCsvFields(text[r], fields, kBlankSeparated);
    severalPerLine = severalPerLine || fields.size() > 1;
    for (const std::string& f : fields) {
      if (isMissingMark(f)) continue;
      if (!isNumberWith(f, ',')) {
        allCommaNumbers = false;
        break;
      }
    }
  }
  const TTableFormat commaDecimals{kBlankSeparated, ','};
  if (!allCommaNumbers || first >= text.size()) {
    format.decimal = '.';
    return format;
  }
  if (severalPerLine) return commaDecimals;  // "1,5 2,5": the commas cannot separate
  // Every line is a number written with a decimal comma or an integer: a header of one name
  // tells one column; without a header both readings hold ("1,5" is one and a half, or 1 and
  // 5) and the reader's own habit decides.
  if (header) {
    splitCsvFields(text.front(), fields, ',');
    if (fields.size() == 1) return commaDecimals;
    format.decimal = '.';
    return format;
  }
  if (localeDecimal == ',') return commaDecimals;
  format.decimal = '.';
  return format;
}

bool TNumberReader::read(std::string_view field, long double& out) {
  if (m_decimal) return parseNumberWith(field, m_decimal, out);
  const bool point = field.find('.') != std::string_view::npos;
  const bool comma = field.find(',') != std::string_view::npos;
  if (point == comma) return parseNumberWith(field, '.', out);  // neither sign, or both
  const char sign = point ? '.' : ',';
  if (!parseNumberWith(field, sign, out)) return false;
  m_decimal = sign;
  return true;
}

bool isTableHeader(const std::vector<std::string>& fields) {
  bool named = false;
  for (const std::string& f : fields) {
    if (isNumberWith(f, '.') || isNumberWith(f, ',')) return false;
    named = named || !isMissingMark(f);
  }
  return named;
}

char csvSeparatorForLocale() {
  return decimalSeparator() == ',' ? ';' : ',';
}

std::string quoteCsvField(std::string_view text, char separator) {
  bool plain = true;
  for (char c : text) plain = plain && c != separator && c != '"' && !isBlank(c);
  if (plain) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

}  // namespace statorium
