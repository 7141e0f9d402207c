/*
 * Turns a table or a list of report lines into one string of tab-separated text, CSV or HTML, and
 * writes such a string to a file. formatTable and formatReport build the whole output in memory.
 * appendRow writes one row in the chosen format and takes its cells through a callable, so header
 * captions and table.cell share one path. HTML output sits between htmlHead and kHtmlTail.
 * writeTextFile writes the string through SafeFileWriter and commits it last.
 */
#include "core/io/tableexport.h"

#include "core/io/csvfields.h"
#include "core/io/fileformat.h"
#include "core/io/safefile.h"

namespace statorium {

namespace {

// Each character is checked on its own, so "a<b" becomes "a&lt;b" and an existing "&amp;" becomes
// "&amp;amp;".
void appendHtmlEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
}

// Each tab, LF or CR becomes one blank, so "a\tb" stays three characters and cannot open a new
// column or row.
void appendTextCell(std::string& out, const std::string& text) {
  for (char c : text) out.push_back(c == '\t' || c == '\n' || c == '\r' ? ' ' : c);
}

// The title is escaped, so a title "<x>" is written as "&lt;x&gt;".
std::string htmlHead(const std::string& title) {
  std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
  appendHtmlEscaped(out, title);
  out += "</title>\n</head>\n<body>\n";
  return out;
}

const char* const kHtmlTail = "</body>\n</html>\n";

// One row of any format; `cell(c)` gives the text of column c.
template <class Cell>
void appendRow(std::string& out, ExportFormat format, int columns, bool header, char separator,
               const Cell& cell) {
  // The header flag matters only for HTML, where it picks th over td. CSV rows end in CR LF and
  // text rows in LF.
  switch (format) {
    case ExportFormat::Text:
      for (int c = 0; c < columns; ++c) {
        if (c > 0) out.push_back('\t');
        appendTextCell(out, cell(c));
      }
      out.push_back('\n');
      break;
    case ExportFormat::Csv:
      for (int c = 0; c < columns; ++c) {
        if (c > 0) out.push_back(separator);
        out += quoteCsvField(cell(c), separator);
      }
      out += "\r\n";
      break;
    case ExportFormat::Html:
      out += "<tr>";
      for (int c = 0; c < columns; ++c) {
        out += header ? "<th>" : "<td>";
        appendHtmlEscaped(out, cell(c));
        out += header ? "</th>" : "</td>";
      }
      out += "</tr>\n";
      break;
  }
}

}  // namespace

// "report.HTML" gives Html, while "data.tsv" or a name with no extension gives Text.
ExportFormat exportFormatOf(const std::string& fileName) {
  const std::string ext = lowerExtension(fileName);
  if (ext == ".csv") return ExportFormat::Csv;
  if (ext == ".htm" || ext == ".html") return ExportFormat::Html;
  return ExportFormat::Text;
}

std::string formatTable(const TableSource& table, ExportFormat format, const std::string& title) {
  // The separator is read once per call, though only CSV uses it.
  const char separator = csvSeparatorForLocale();
  std::string out;
  if (format == ExportFormat::Html) out = htmlHead(title) + "<table border=\"1\">\n";
  // The header row's width is header.size(), which may differ from table.columns.
  if (!table.header.empty()) {
    const int columns = static_cast<int>(table.header.size());
    appendRow(out, format, columns, true, separator,
              [&](int c) -> const std::string& { return table.header[static_cast<size_t>(c)]; });
  }
  // Body rows call table.cell once per cell, so cell must be set whenever rows and columns are
  // both above zero.
  for (int r = 0; r < table.rows; ++r)
    appendRow(out, format, table.columns, false, separator,
              [&](int c) { return table.cell(r, c); });
  if (format == ExportFormat::Html) out += std::string("</table>\n") + kHtmlTail;
  return out;
}

std::string formatReport(const std::vector<std::string>& lines, ExportFormat format,
                         const std::string& title) {
  const char separator = csvSeparatorForLocale();
  std::string out;
  switch (format) {
    case ExportFormat::Text:
      for (const std::string& line : lines) out += line + "\n";
      break;
    case ExportFormat::Csv:
      for (const std::string& line : lines) out += quoteCsvField(line, separator) + "\r\n";
      break;
    case ExportFormat::Html:
      // In HTML the lines go into one pre block, which keeps their spacing.
      out = htmlHead(title) + "<pre>\n";
      for (const std::string& line : lines) {
        appendHtmlEscaped(out, line);
        out.push_back('\n');
      }
      out += std::string("</pre>\n") + kHtmlTail;
      break;
  }
  return out;
}

// commit is reached only after the whole text is written; if write throws, it never runs.
void writeTextFile(const std::string& fileName, const std::string& text) {
  SafeFileWriter out(fileName);
  out.write(text);
  out.commit();
}

}  // namespace statorium
