#pragma once
// TChoiceDialog: asks for one of several named items, in the style of the property selection (a
// bold captioned group of radio items beside OK and Cancel), and the pieces of that style the
// selection dialog shares with it.

#include <QDialog>
#include <QStringList>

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
