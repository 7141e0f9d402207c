#include "widgets/choicedialog.h"

#include <QHBoxLayout>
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
  m_items->setItemIndex(0);
  QPushButton* ok = selectionOkButton(this);
  ok->setObjectName(QStringLiteral("ok"));
  QPushButton* cancel = selectionCancelButton(this);
  cancel->setObjectName(QStringLiteral("cancel"));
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
  if (chosen() < 0) return;
  QDialog::accept();
}
