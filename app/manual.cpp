/*
 * A manual window: a splitter holds a list of sections beside a text browser, which loads markdown
 * from the program's resources. After the text loads, each second-level heading is listed with its
 * character position, and clicking an item scrolls that heading to the top. Web and mail links go
 * to the prompter, fragment links are matched against slugs of the heading titles, and other links
 * are resolved against the current source. The browser scales down any picture wider than
 * maxImageWidth as it loads.
 */
#include "app/manual.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>

#include "app/programicon.h"
#include "widgets/prompter.h"

TManualBrowser::TManualBrowser(QWidget* parent) : QTextBrowser(parent) {}

// Only images are processed; a resource arrives either as a QImage or as raw bytes to decode. An
// undecodable or narrow enough image is returned unchanged. A 1440-pixel-wide picture comes back
// 720 wide, with its height halved to keep the aspect ratio.
QVariant TManualBrowser::loadResource(int type, const QUrl& name) {
  QVariant resource = QTextBrowser::loadResource(type, name);
  if (type != QTextDocument::ImageResource) return resource;
  QImage image;
  if (resource.canConvert<QImage>()) image = resource.value<QImage>();
  if (image.isNull() && resource.canConvert<QByteArray>())
    image.loadFromData(resource.toByteArray());
  if (image.isNull() || image.width() <= maxImageWidth) return resource;
  return image.scaledToWidth(maxImageWidth, Qt::SmoothTransformation);
}

TfrmManual::TfrmManual(TPrompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window), m_prompter(prompter) {
  setObjectName(QStringLiteral("frmManual"));
  setWindowTitle(QStringLiteral("Statorium manual"));
  setWindowIcon(programIcon());
  resize(1020, 720);

  auto* splitter = new QSplitter(this);
  lbSections = new QListWidget(splitter);
  lbSections->setObjectName(QStringLiteral("lbSections"));
  tbManual = new TManualBrowser(splitter);
  tbManual->setObjectName(QStringLiteral("tbManual"));
  // Addresses outside the manual open in the user's browser; its own links stay here.
  tbManual->setOpenLinks(false);
  splitter->addWidget(lbSections);
  splitter->addWidget(tbManual);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({220, 800});
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);

  tbManual->document()->setDocumentMargin(12);
  // listSections reads the blocks of the loaded document, so it must run after setSource.
  tbManual->setSource(source(), QTextDocument::MarkdownResource);
  listSections();
  connect(lbSections, &QListWidget::itemClicked, this, &TfrmManual::sectionClicked);
  connect(tbManual, &QTextBrowser::anchorClicked, this, &TfrmManual::linkClicked);
}

QUrl TfrmManual::source() {
  return QUrl(QStringLiteral("qrc:/manual/manual.md"));
}

void TfrmManual::keyPressEvent(QKeyEvent* event) {
  // The list and the text leave Esc to the window.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TfrmManual::showManual() {
  show();
  raise();
  activateWindow();
}

// Each heading's character position is stored under Qt::UserRole, where sectionClicked reads it to
// find the block again.
void TfrmManual::listSections() {
  lbSections->clear();
  for (QTextBlock b = tbManual->document()->begin(); b.isValid(); b = b.next()) {
    if (b.blockFormat().headingLevel() != 2) continue;
    auto* item = new QListWidgetItem(b.text(), lbSections);
    item->setData(Qt::UserRole, b.position());
  }
}

// If several headings share the title, the first one is shown.
bool TfrmManual::showSection(const QString& title) {
  for (int i = 0; i < lbSections->count(); ++i) {
    if (lbSections->item(i)->text() != title) continue;
    lbSections->setCurrentRow(i);
    sectionClicked(lbSections->item(i));
    return true;
  }
  return false;
}

void TfrmManual::sectionClicked(QListWidgetItem* item) {
  QTextDocument* doc = tbManual->document();
  const QTextBlock block = doc->findBlock(item->data(Qt::UserRole).toInt());
  // A stored position that no longer maps to a block does nothing.
  if (!block.isValid()) return;
  // The heading goes to the top of the view, not just somewhere into it.
  const qreal top = doc->documentLayout()->blockBoundingRect(block).top();
  tbManual->verticalScrollBar()->setValue(int(top));
}

void TfrmManual::linkClicked(const QUrl& url) {
  if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https") ||
      url.scheme() == QLatin1String("mailto")) {
    m_prompter.openUrl(url);
    return;
  }
  // A link to a section by its heading, "#reading-the-verdicts" style, or to another part of
  // the manual's own files.
  if (!url.fragment().isEmpty() && url.path().isEmpty()) {
    // The fragment is compared with a slug of each title. For example, "Reading the verdicts" is
    // lowercased, stripped of every character other than a-z, 0-9, space and hyphen, and given
    // hyphens for spaces, making "reading-the-verdicts". When no title matches, the click does
    // nothing.
    const QString wanted = url.fragment();
    for (int i = 0; i < lbSections->count(); ++i) {
      QString slug = lbSections->item(i)->text().toLower();
      slug.replace(QRegularExpression(QStringLiteral("[^a-z0-9 -]")), QString());
      slug.replace(QLatin1Char(' '), QLatin1Char('-'));
      if (slug == wanted) {
        showSection(lbSections->item(i)->text());
        return;
      }
    }
    return;
  }
  // A relative link such as "other.md" resolves against "qrc:/manual/manual.md" to
  // "qrc:/manual/other.md".
  tbManual->setSource(tbManual->source().resolved(url));
}
