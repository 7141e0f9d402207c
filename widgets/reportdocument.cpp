#include "widgets/reportdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextObjectInterface>
#include <QUrl>
#include <utility>
#include <vector>

#include "core/base/errors.h"
#include "core/io/safefile.h"

using statorium::Report;
using statorium::ReportEntry;

namespace {

QString esc(const std::string& text) {
  return QString::fromStdString(text).toHtmlEscaped();
}

QString pictureName(std::size_t entry, std::size_t picture) {
  return QStringLiteral("report-picture:%1/%2").arg(entry).arg(picture);
}

QString mimeOf(const std::string& format) {
  return format == "svg" ? QStringLiteral("image/svg+xml")
                         : QStringLiteral("image/") + QString::fromStdString(format);
}

// Cells of a table, the first row as its header when `header`.
void appendTable(QString& html, const std::vector<std::vector<std::string>>& rows, bool header) {
  html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const QString cell = header && r == 0 ? QStringLiteral("th") : QStringLiteral("td");
    html += QStringLiteral("<tr>");
    for (const std::string& text : rows[r])
      html += QStringLiteral("<%1>%2</%1>").arg(cell, esc(text));
    html += QStringLiteral("</tr>\n");
  }
  html += QStringLiteral("</table>\n");
}

void appendEntry(QString& html, const ReportEntry& e, std::size_t index, bool resources) {
  html += QStringLiteral("<h2><a name=\"entry%1\"></a>%2. %3</h2>\n")
              .arg(index)
              .arg(index + 1)
              .arg(esc(e.title));
  html += QStringLiteral("<p>");
  auto lines = [](const std::string& text) {
    return esc(text).replace(QLatin1Char('\n'), QStringLiteral("<br>\n"));
  };
  if (!e.file.empty()) html += QStringLiteral("File: %1<br>\n").arg(lines(e.file));
  if (!e.property.empty()) html += QStringLiteral("Property: %1<br>\n").arg(esc(e.property));
  html += QStringLiteral("Time: %1</p>\n").arg(esc(e.time));
  if (!e.settings.empty()) {
    std::vector<std::vector<std::string>> rows = {{"Setting", "Value"}};
    for (const auto& [name, value] : e.settings) rows.push_back({name, value});
    appendTable(html, rows, true);
  }
  for (const statorium::ReportText& t : e.texts) {
    if (!t.caption.empty()) html += QStringLiteral("<h3>%1</h3>\n").arg(esc(t.caption));
    html += QStringLiteral("<pre>");
    for (const std::string& line : t.lines) html += esc(line) + QLatin1Char('\n');
    html += QStringLiteral("</pre>\n");
  }
  for (const statorium::ReportGrid& g : e.grids) {
    if (!g.caption.empty()) html += QStringLiteral("<h3>%1</h3>\n").arg(esc(g.caption));
    appendTable(html, g.cells, true);
  }
  if (!e.verdicts.empty()) {
    html += QStringLiteral("<h3>Verdicts</h3>\n");
    std::vector<std::vector<std::string>> rows = {{"Verdict", "Statistic and p-value"}};
    for (const statorium::ReportVerdict& v : e.verdicts) rows.push_back({v.text, v.p});
    appendTable(html, rows, true);
  }
  for (std::size_t p = 0; p < e.pictures.size(); ++p) {
    const statorium::ReportPicture& picture = e.pictures[p];
    if (!picture.caption.empty()) html += QStringLiteral("<h3>%1</h3>\n").arg(esc(picture.caption));
    const QString source =
        resources
            ? pictureName(index, p)
            : QStringLiteral("data:%1;base64,%2")
                  .arg(mimeOf(picture.format),
                       QString::fromLatin1(QByteArray::fromStdString(picture.data).toBase64()));
    html +=
        QStringLiteral("<p><img src=\"%1\" alt=\"%2\"></p>\n").arg(source, esc(picture.caption));
  }
  if (!e.note.empty()) {
    html += QStringLiteral("<p><b>Note:</b> ");
    html += esc(e.note).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    html += QStringLiteral("</p>\n");
  }
  if (!e.command.empty())
    html += QStringLiteral("<p><b>Command:</b></p>\n<pre>%1</pre>\n").arg(esc(e.command));
  if (!e.sha256.empty())
    html += QStringLiteral("<p><b>SHA-256:</b></p>\n<pre>%1</pre>\n").arg(esc(e.sha256));
}

void writeBytes(const QString& fileName, const QByteArray& bytes) {
  statorium::SafeFileWriter out(fileName.toStdString());
  out.write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  out.commit();
}

}  // namespace

ReportFormat reportFormatOf(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) return ReportFormat::Html;
  if (suffix == QLatin1String("pdf")) return ReportFormat::Pdf;
  if (suffix == QLatin1String("odt")) return ReportFormat::Odf;
  if (suffix == QLatin1String("json")) return ReportFormat::Json;
  return ReportFormat::Unknown;
}

QString reportSaveFilter() {
  return QStringLiteral(
      "HTML page (*.html);;PDF document (*.pdf);;OpenDocument text (*.odt);;"
      "Statorium report (*.json)");
}

QString reportHtml(const Report& report, bool resources) {
  QString html = QStringLiteral(
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Statorium report</title>\n"
      "<style>table { border-collapse: collapse; } td, th { padding: 3px; }</style>\n"
      "</head><body>\n<h1>Statorium report</h1>\n");
  for (std::size_t i = 0; i < report.size(); ++i)
    appendEntry(html, report.entries()[i], i, resources);
  html += QStringLiteral("</body></html>\n");
  return html;
}

namespace {

constexpr int kVectorPictureObject = QTextFormat::UserObject + 1;
constexpr int kVectorPictureProperty = QTextFormat::UserProperty + 1;

// A chart in the document drawn from its drawing commands: printed to a PDF, its lines and
// texts stay lines and texts, sharp at any zoom, where the picture's pixels would blur.
class TVectorPictureObject : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  using QObject::QObject;

  QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override {
    const QPicture picture = format.property(kVectorPictureProperty).value<QPicture>();
    QSizeF size = picture.boundingRect().size();
    // As an image is sized: its pixels at the screen's resolution, scaled to the device's.
    if (const QPaintDevice* device = doc->documentLayout()->paintDevice()) {
      const QScreen* screen = QGuiApplication::primaryScreen();
      const qreal dpi = screen ? screen->logicalDotsPerInchX() : 96;
      size *= device->logicalDpiX() / dpi;
    }
    return size;
  }

  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                  const QTextFormat& format) override {
    const QPicture picture = format.property(kVectorPictureProperty).value<QPicture>();
    const QRect bounds = picture.boundingRect();
    if (bounds.isEmpty()) return;
    painter->save();
    painter->translate(rect.topLeft());
    painter->scale(rect.width() / bounds.width(), rect.height() / bounds.height());
    painter->translate(-bounds.topLeft());
    painter->drawPicture(0, 0, picture);
    painter->restore();
  }
};

// Replaces each picture of `report` that has drawing commands by an object that draws them.
void drawChartsAsVectors(QTextDocument& doc, const Report& report) {
  doc.documentLayout()->registerHandler(kVectorPictureObject, new TVectorPictureObject(&doc));
  std::vector<std::pair<int, QTextCharFormat>> replaced;  // position and the object's format
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      const QString name = fragment.charFormat().toImageFormat().name();
      for (std::size_t i = 0; i < report.size(); ++i) {
        const ReportEntry& e = report.entries()[i];
        for (std::size_t p = 0; p < e.pictures.size(); ++p) {
          if (e.pictures[p].vector.empty() || name != pictureName(i, p)) continue;
          QPicture picture;
          const QByteArray bytes = QByteArray::fromStdString(e.pictures[p].vector);
          // Bytes that are no picture (a damaged report file) leave the image where it is.
          picture.setData(bytes.constData(), static_cast<uint>(bytes.size()));
          if (picture.isNull() || picture.boundingRect().isEmpty()) continue;
          QTextCharFormat object;
          object.setObjectType(kVectorPictureObject);
          object.setProperty(kVectorPictureProperty, QVariant::fromValue(picture));
          replaced.emplace_back(fragment.position(), object);
        }
      }
    }
  for (const auto& [position, object] : replaced) {
    QTextCursor cursor(&doc);
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
  }
}

}  // namespace

std::unique_ptr<QTextDocument> reportDocument(const Report& report, bool vectorCharts) {
  auto doc = std::make_unique<QTextDocument>();
  for (std::size_t i = 0; i < report.size(); ++i) {
    const ReportEntry& e = report.entries()[i];
    for (std::size_t p = 0; p < e.pictures.size(); ++p) {
      QImage image;
      // A picture the toolkit cannot read is left out of the document rather than failing it.
      if (image.loadFromData(QByteArray::fromStdString(e.pictures[p].data)))
        doc->addResource(QTextDocument::ImageResource, QUrl(pictureName(i, p)), image);
    }
  }
  doc->setHtml(reportHtml(report, true));
  if (vectorCharts) drawChartsAsVectors(*doc, report);
  return doc;
}

void writeReport(const Report& report, const QString& fileName) {
  switch (reportFormatOf(fileName)) {
    case ReportFormat::Html:
      writeBytes(fileName, reportHtml(report).toUtf8());
      return;
    case ReportFormat::Json:
      statorium::saveReport(report, fileName.toStdString());
      return;
    case ReportFormat::Pdf: {
      QByteArray bytes;
      {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(QStringLiteral("Statorium report"));
        writer.setCreator(QStringLiteral("Statorium"));
        std::unique_ptr<QTextDocument> doc = reportDocument(report, true);
        doc->print(&writer);
      }
      writeBytes(fileName, bytes);
      return;
    }
    case ReportFormat::Odf: {
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QTextDocumentWriter writer(&buffer, "odf");
      std::unique_ptr<QTextDocument> doc = reportDocument(report);
      if (!writer.write(doc.get()))
        throw statorium::cannotCreateFile(fileName.toStdString(),
                                          "The document cannot be written.");
      buffer.close();
      writeBytes(fileName, bytes);
      return;
    }
    case ReportFormat::Unknown:
      break;
  }
  throw statorium::Error("Cannot save a report as \"" + fileName.toStdString() +
                         "\": use .html, .pdf, .odt or .json.");
}

#include "reportdocument.moc"
