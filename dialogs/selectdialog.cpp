#include "dialogs/selectdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/model/propertygrid.h"
#include "dialogs/propertygridmodel.h"
#include "widgets/choicedialog.h"
#include "widgets/copyexport.h"
#include "widgets/guard.h"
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

  cbFirstRowNames = new QCheckBox(QStringLiteral("First row holds names"), this);
  cbFirstRowNames->setObjectName(QStringLiteral("cbFirstRowNames"));
  connect(cbFirstRowNames, &QCheckBox::clicked, this, &TfrmSelect::cbFirstRowNamesClick);

  cbSplitBy = new QComboBox(this);
  cbSplitBy->setObjectName(QStringLiteral("cbSplitBy"));
  lSplitBy = new QLabel(QStringLiteral("Split &by"), this);
  lSplitBy->setObjectName(QStringLiteral("lSplitBy"));
  lSplitBy->setBuddy(cbSplitBy);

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
  right->addWidget(cbFirstRowNames);
  auto* split = new QHBoxLayout;
  split->addWidget(lSplitBy);
  split->addWidget(cbSplitBy, 1);
  right->addLayout(split);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(datas, 1);
  layout->addLayout(right);
}

int TfrmSelect::ShowModal(const statorium::TStatsObject& obj, const statorium::TValues** first,
                          const statorium::TValues** second, const Rereader& reread) {
  m_obj = &obj;
  m_reread = reread;
  m_objectReread = false;
  // The positions of the choices on entry, kept on cancel should the object be read again.
  const auto positionOf = [&](const statorium::TValues* p) {
    for (int i = 0; i < obj.propCount(); ++i)
      if (&obj.Prop(i) == p) return i;
    return 0;
  };
  const int firstOnEntry = first && *first ? positionOf(*first) : 0;
  const int secondOnEntry = second && *second ? positionOf(*second) : 0;
  // With a single property the second choice falls back to its only item.
  showObject(0, 1);
  rgFirst->setEnabled(first && *first);
  rgSecond->setEnabled(second && *second);
  m_pairAsked = first && *first && second && *second;
  // Only a table read from a file has a first row to read either way.
  const bool choosable = reread && obj.layout.namesRow.has_value();
  cbFirstRowNames->setVisible(choosable);
  cbFirstRowNames->setChecked(choosable && *obj.layout.namesRow);
  lSplitBy->setVisible(m_offerSplit);
  cbSplitBy->setVisible(m_offerSplit);
  m_split.clear();

  const int result = m_prompter.execDialog(this);
  const auto propertyAt = [&](int i) { return &obj.Prop(i < obj.propCount() ? i : 0); };
  if (result == QDialog::Accepted) {
    if (m_offerSplit) m_split = cbSplitBy->currentData().toString().toStdString();
    if (first && *first && firstIndex() >= 0) *first = &obj.Prop(firstIndex());
    if (second && *second && secondIndex() >= 0) *second = &obj.Prop(secondIndex());
  } else if (m_objectReread) {
    // The properties on entry went with the object read before.
    if (first && *first) *first = propertyAt(firstOnEntry);
    if (second && *second) *second = propertyAt(secondOnEntry);
  }
  m_model->setObject(nullptr);  // the statobject belongs to the caller and may go away
  m_obj = nullptr;
  m_reread = {};
  return result;
}

void TfrmSelect::showObject(int firstChoice, int secondChoice) {
  const statorium::TStatsObject& obj = *m_obj;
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
  const int count = static_cast<int>(items.size());
  rgFirst->setItemIndex(firstChoice < count ? firstChoice : 0);
  rgSecond->setItemIndex(secondChoice < count ? secondChoice : 0);
  // The columns as wide as their names and first values need; a longer value further down
  // ends in "..." where it is cut.
  for (int c = 0; c < obj.propCount(); ++c) datas->setColumnWidth(c, 80);
  datas->widenColumnsFor(0, 99);
  // The columns of texts (names, codes) first, the likely groups; then the named properties.
  cbSplitBy->clear();
  cbSplitBy->addItem(QStringLiteral("(none)"), QString());
  for (const std::string& name : obj.textColumns)
    cbSplitBy->addItem(QString::fromStdString(name), QString::fromStdString(name));
  for (int p = 0; p < obj.propCount(); ++p)
    if (!obj.propName(p).empty())
      cbSplitBy->addItem(QString::fromStdString(obj.propName(p)),
                         QString::fromStdString(obj.propName(p)));
}

void TfrmSelect::cbFirstRowNamesClick(bool checked) {
  if (!m_obj || !m_reread) return;
  const int firstChoice = std::max(firstIndex(), 0), secondChoice = std::max(secondIndex(), 0);
  bool read = false;
  m_model->setObject(nullptr);  // the object may change under the grid
  QApplication::setOverrideCursor(Qt::WaitCursor);
  runGuarded(m_prompter, this, [&] {
    m_reread(checked);
    read = true;
  });
  QApplication::restoreOverrideCursor();
  m_objectReread = m_objectReread || read;
  // A reading that failed left the object, and so the check box, as they were.
  showObject(firstChoice, secondChoice);
  cbFirstRowNames->setChecked(m_obj->layout.namesRow.value_or(false));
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
  if (m_offerSplit && m_obj && firstIndex() >= 0 && cbSplitBy->currentIndex() > 0 &&
      cbSplitBy->currentData().toString().toStdString() == m_obj->propName(firstIndex())) {
    m_prompter.showMessage(this, QString::fromLatin1(kSplitBySelf));
    return;  // the dialog stays open for another choice
  }
  if (m_pairAsked && firstIndex() == secondIndex()) {
    m_prompter.showMessage(this, QString::fromLatin1(kSamePropertyTwice));
    return;  // the dialog stays open for another choice
  }
  QDialog::accept();
}
