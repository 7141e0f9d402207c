/*
 * Builds two selection dialogs from shared pieces. TChoiceDialog picks one item through a
 * TRadioGroup and reports it by index. TChoicesDialog picks any number of items through checkable
 * list rows and reports their indexes. OK in each is connected to its own accept override, which
 * keeps the dialog open until something is chosen or checked, and Cancel is connected to reject.
 * Both place the captioned group above a right-aligned button row and open at 320 by 280 pixels.
 */
#include "widgets/choicedialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "widgets/radiogroup.h"

TRadioGroup* selectionGroup(const QString& name, const QString& caption, QWidget* parent) {
  auto* box = new TRadioGroup(caption, parent, true);
  box->setObjectName(name);
  QFont bold = box->font();
  bold.setBold(true);
  box->setFont(bold);
  return box;
}

QPushButton* selectionOkButton(QWidget* parent) {
  auto* ok = new QPushButton(parent->style()->standardIcon(QStyle::SP_DialogApplyButton),
                             QStringLiteral("&OK"), parent);
  // As the dialog's default button, OK is also pressed by Enter, so Enter goes through the same
  // accept check as a click.
  ok->setDefault(true);
  return ok;
}

QPushButton* selectionCancelButton(QWidget* parent) {
  return new QPushButton(parent->style()->standardIcon(QStyle::SP_DialogCancelButton),
                         QStringLiteral("&Cancel"), parent);
}

TChoiceDialog::TChoiceDialog(const QString& title, const QString& caption, const QStringList& items,
                             QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmChoice"));
  setWindowTitle(title);
  m_items = selectionGroup(QStringLiteral("rgItems"), caption, this);
  m_items->setItems(items);
  // Starting on item 0 lets OK be accepted at once, without the user first picking an item.
  m_items->setItemIndex(0);
  QPushButton* ok = selectionOkButton(this);
  ok->setObjectName(QStringLiteral("ok"));
  QPushButton* cancel = selectionCancelButton(this);
  cancel->setObjectName(QStringLiteral("cancel"));
  // The click goes to the override, so with no item chosen (chosen() of -1) the dialog stays open.
  connect(ok, &QPushButton::clicked, this, &TChoiceDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &TChoiceDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_items, 1);
  layout->addLayout(buttons);
  resize(320, 280);
}

int TChoiceDialog::chosen() const {
  return m_items->itemIndex();
}

void TChoiceDialog::choose(int index) {
  m_items->setItemIndex(index);
}

void TChoiceDialog::accept() {
  // Returning without calling QDialog::accept leaves the dialog open and a running exec() waiting.
  if (chosen() < 0) return;
  QDialog::accept();
}

TChoicesDialog::TChoicesDialog(const QString& title, const QString& caption,
                               const QStringList& items, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmChoices"));
  setWindowTitle(title);
  auto* box = new QGroupBox(caption, this);
  QFont bold = box->font();
  bold.setBold(true);
  box->setFont(bold);
  m_items = new QListWidget(box);
  m_items->setObjectName(QStringLiteral("lbItems"));
  // The list would otherwise inherit the group box's bold font, so its own font is set back to
  // plain and only the caption stays bold.
  QFont plain = m_items->font();
  plain.setBold(false);
  m_items->setFont(plain);
  for (const QString& text : items) {
    auto* item = new QListWidgetItem(text, m_items);
    // Adding ItemIsUserCheckable together with an explicit Unchecked state gives each row a check
    // box the user can toggle.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  (new QVBoxLayout(box))->addWidget(m_items);
  QPushButton* ok = selectionOkButton(this);
  ok->setObjectName(QStringLiteral("ok"));
  QPushButton* cancel = selectionCancelButton(this);
  cancel->setObjectName(QStringLiteral("cancel"));
  connect(ok, &QPushButton::clicked, this, &TChoicesDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &TChoicesDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box, 1);
  layout->addLayout(buttons);
  resize(320, 280);
}

// Rows are walked in order, so the indexes come out ascending: rows 0 and 2 checked give {0, 2}.
std::vector<int> TChoicesDialog::checked() const {
  std::vector<int> out;
  for (int i = 0; i < m_items->count(); ++i)
    if (m_items->item(i)->checkState() == Qt::Checked) out.push_back(i);
  return out;
}

void TChoicesDialog::check(const std::vector<int>& indexes) {
  // Every row is cleared first so that the result matches `indexes` exactly. With three rows,
  // check({1, 7}) checks row 1 only, because 7 is out of range and skipped; a duplicate index just
  // checks the same row twice.
  for (int i = 0; i < m_items->count(); ++i) m_items->item(i)->setCheckState(Qt::Unchecked);
  for (int i : indexes)
    if (i >= 0 && i < m_items->count()) m_items->item(i)->setCheckState(Qt::Checked);
}

void TChoicesDialog::accept() {
  // OK is refused while nothing is checked, keeping the dialog open.
  if (checked().empty()) return;
  QDialog::accept();
}
