#pragma once
// The output document rendered for people: one HTML page (pictures embedded as data: URIs), and
// through the toolkit's text document a PDF and an OpenDocument text, whose tables stay tables.

#include <QString>
#include <memory>

#include "core/session/report.h"

class QTextDocument;

/// Which kind of file a name asks for, by its extension (any case).
enum class ReportFormat { Html, Pdf, Odf, Json, Unknown };
ReportFormat reportFormatOf(const QString& fileName);

/// The filter of the dialog that saves a report, one kind per entry, HTML first.
QString reportSaveFilter();

/// The report as one HTML page: every entry with its title, file and checksum, property, time,
/// settings, texts, grids as tables, verdicts with their p-values, pictures, note and command;
/// every text escaped. Pictures are data: URIs, or with `resources` the names
/// "report-picture:E/P" (entry, picture from 0) that reportDocument registers.
QString reportHtml(const statorium::Report& report, bool resources = false);

/// The report as a text document with its pictures as resources, for the PDF and ODF writers
/// and for showing in a window.
/// With `vectorCharts`, a picture kept also as drawing commands (ReportPicture::vector) is drawn
/// from them, so that a PDF printed from the document keeps the chart's lines as lines.
std::unique_ptr<QTextDocument> reportDocument(const statorium::Report& report,
                                              bool vectorCharts = false);

/// Writes the report to `fileName` in the format its extension names: HTML, PDF, ODF (.odt) or
/// the report's own JSON. An existing file is replaced only by a complete new one. Fails with
/// "Cannot save a report as "NAME": use .html, .pdf, .odt or .json." for another extension and
/// as SafeFileWriter when the file cannot be written.
void writeReport(const statorium::Report& report, const QString& fileName);
