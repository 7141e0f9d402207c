#pragma once
// TChoiceDialog: asks for one of several named items, in the style of the property selection (a
// bold captioned group of radio items beside OK and Cancel), and the pieces of that style the
// selection dialog shares with it.

#include <QDialog>
#include <QStringList>
#include <vector>

class QListWidget;
class QPushButton;
class TRadioGroup;

/// A bold captioned group of radio items named `name`, scrolling when its items are many.
TRadioGroup* selectionGroup(const QString& name, const QString& caption, QWidget* parent);
/// The OK button of a selection, the dialog's default.
QPushButton* selectionOkButton(QWidget* parent);
/// The Cancel button of a selection.
QPushButton* selectionCancelButton(QWidget* parent);

class TChoiceDialog : public QDialog {
  Q_OBJECT
 public:
  /// A dialog titled `title` whose group `caption` holds `items`, the first chosen.
  TChoiceDialog(const QString& title, const QString& caption, const QStringList& items,
                QWidget* parent);

  /// The chosen item (from 0), -1 for none.
  int chosen() const;
  /// Chooses item `index` (none for an index outside the items).
  void choose(int index);

  /// Closing with OK is refused while no item is chosen.
  void accept() override;

 private:
  TRadioGroup* m_items;
};

/// TChoicesDialog: asks for several of named items, in the same style, with check boxes.
class TChoicesDialog : public QDialog {
  Q_OBJECT
 public:
  /// A dialog titled `title` whose group `caption` lists `items`, none checked.
  TChoicesDialog(const QString& title, const QString& caption, const QStringList& items,
                 QWidget* parent);

  /// The checked items (from 0), ascending.
  std::vector<int> checked() const;
  /// Checks the items `indexes` (those outside the items are none) and no other.
  void check(const std::vector<int>& indexes);

  /// Closing with OK is refused while no item is checked.
  void accept() override;

 private:
  QListWidget* m_items;
};
