#include "dialogs/selectdialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/propertygrid.h"
#include "dialogs/propertygridmodel.h"
#include "widgets/choicedialog.h"
#include "widgets/copyexport.h"
#include "widgets/prompter.h"
#include "widgets/radiogroup.h"
#include "widgets/stringgrid.h"

TfrmSelect::TfrmSelect(TPrompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter) {
  setObjectName(QStringLiteral("frmSelect"));
  setWindowTitle(QStringLiteral("Select characteristics"));
  resize(686, 285);

  datas = new TStringGrid(this);
  datas->setObjectName(QStringLiteral("datas"));
  datas->verticalHeader()->hide();
  datas->horizontalHeader()->setDefaultSectionSize(80);
  m_model = new TPropertyGridModel(this);
  datas->setModel(m_model);
  addGridCommands(datas, m_prompter);

  rgFirst = selectionGroup(QStringLiteral("rgFirst"), QStringLiteral("First characteristic"), this);
  rgSecond =
      selectionGroup(QStringLiteral("rgSecond"), QStringLiteral("Second characteristic"), this);

  ok = selectionOkButton(this);
  ok->setObjectName(QStringLiteral("ok"));
  BitBtn1 = selectionCancelButton(this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  connect(ok, &QPushButton::clicked, this, &TfrmSelect::accept);
  connect(BitBtn1, &QPushButton::clicked, this, &TfrmSelect::reject);

  auto* groups = new QHBoxLayout;
  groups->addWidget(rgFirst);
  groups->addWidget(rgSecond);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(BitBtn1);
  auto* right = new QVBoxLayout;
  right->addLayout(groups, 1);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(datas, 1);
  layout->addLayout(right);
}

int TfrmSelect::ShowModal(const statorium::TStatsObject& obj, const statorium::TValues** first,
                          const statorium::TValues** second) {
  m_model->setObject(&obj);
  QStringList items;
  for (int p = 0; p < obj.propCount(); ++p)
    items << QString::fromStdString(statorium::propertyHeader(obj, p));
  rgFirst->setItems(items);
  rgSecond->setItems(items);
  // A package file's variable labels say what the short names stand for.
  for (int p = 0; p < obj.propCount(); ++p) {
    const QString hint = QString::fromStdString(statorium::propertyHint(obj, p));
    rgFirst->setItemHint(p, hint);
    rgSecond->setItemHint(p, hint);
  }
  rgFirst->setItemIndex(0);
  // With a single property the second choice falls back to its only item.
  rgSecond->setItemIndex(items.size() > 1 ? 1 : 0);
  rgFirst->setEnabled(first && *first);
  rgSecond->setEnabled(second && *second);
  m_pairAsked = first && *first && second && *second;
  // The columns as wide as their names and first values need; a longer value further down
  // ends in "..." where it is cut.
  for (int c = 0; c < obj.propCount(); ++c) datas->setColumnWidth(c, 80);
  datas->widenColumnsFor(0, 99);

  const int result = m_prompter.execDialog(this);
  if (result == QDialog::Accepted) {
    if (first && *first && firstIndex() >= 0) *first = &obj.Prop(firstIndex());
    if (second && *second && secondIndex() >= 0) *second = &obj.Prop(secondIndex());
  }
  m_model->setObject(nullptr);  // the statobject belongs to the caller and may go away
  return result;
}

int TfrmSelect::firstIndex() const {
  return rgFirst->itemIndex();
}
int TfrmSelect::secondIndex() const {
  return rgSecond->itemIndex();
}
void TfrmSelect::setFirstIndex(int index) {
  rgFirst->setItemIndex(index);
}
void TfrmSelect::setSecondIndex(int index) {
  rgSecond->setItemIndex(index);
}

void TfrmSelect::accept() {
  if (rgSecond->itemCount() > 0 && (firstIndex() < 0 || secondIndex() < 0)) return;
  if (m_pairAsked && firstIndex() == secondIndex()) {
    m_prompter.showMessage(this, QString::fromLatin1(kSamePropertyTwice));
    return;  // the dialog stays open for another choice
  }
  QDialog::accept();
}
