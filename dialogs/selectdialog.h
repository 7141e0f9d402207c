#pragma once
// TfrmSelect: asks which property of a statobject to use, or which two.

#include <QDialog>
#include <functional>
#include <string>

#include "core/model/statsobject.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TPrompter;
class TRadioGroup;
class TPropertyGridModel;
class TStringGrid;

/// The message that refuses the property that splits the rows as the one measured.
inline constexpr const char* kSplitBySelf =
    "Choose another column to split by: the property measured is the same in every group of "
    "its own values.";

/// The message that refuses one property chosen as both of a pair.
inline constexpr const char* kSamePropertyTwice =
    "Choose two different properties: a property paired with itself has nothing to compare.";

class TfrmSelect : public QDialog {
  Q_OBJECT
 public:
  TfrmSelect(TPrompter& prompter, QWidget* parent);

  /// Reads the file of the object shown again, into that object, with its first row read as the
  /// names of the columns (`namesRow`) or as values; fails as the reading does and then leaves
  /// the object as it was.
  using Rereader = std::function<void(bool namesRow)>;

  /// Shows the properties of `obj` and asks for the first and/or second choice. A choice whose
  /// pointer is not null on entry is asked (its group enabled) and is kept on cancel; a null one
  /// is not asked and stays null. After OK each asked pointer refers to the chosen property of
  /// `obj` (no copy: `obj` must outlive its use). With `reread`, for an object read from a table
  /// whose first row may name the columns, "First row holds names" shows how that row was read,
  /// and changing it reads the file again (`obj` then changes; a pointer kept on cancel then
  /// refers to the property at the same position, or the first). Returns QDialog::Accepted or
  /// Rejected.
  int ShowModal(const statorium::TStatsObject& obj, const statorium::TValues** first,
                const statorium::TValues** second, const Rereader& reread = {});

  /// The 0-based item selected in "First characteristic" / "Second characteristic", -1 for none.
  int firstIndex() const;
  int secondIndex() const;
  void setFirstIndex(int index);
  void setSecondIndex(int index);

  /// Whether ShowModal offers "Split by": a column (a property, or one of the table's columns of
  /// texts) whose values split the rows into groups. Off until set; the main window sets it
  /// around its own opening of a file; either way the column chosen before is forgotten.
  void offerSplit(bool offer) {
    m_offerSplit = offer;
    m_split.clear();
  }
  /// The name of the column chosen in "Split by" when ShowModal last closed with OK; "" for
  /// none.
  const std::string& splitColumn() const { return m_split; }

  /// Closing with OK is refused while a group with items has no chosen item, and, when both
  /// choices are asked, while they are the same property (with kSamePropertyTwice).
  void accept() override;

 private:
  TPrompter& m_prompter;
  TStringGrid* datas;
  TPropertyGridModel* m_model;
  TRadioGroup* rgFirst;
  TRadioGroup* rgSecond;
  QPushButton* ok;
  QPushButton* BitBtn1;
  bool m_pairAsked = false;  // both choices are asked
  QCheckBox* cbFirstRowNames;
  QLabel* lSplitBy;
  QComboBox* cbSplitBy;
  bool m_offerSplit = false;
  std::string m_split;
  const statorium::TStatsObject* m_obj = nullptr;
  Rereader m_reread;
  bool m_objectReread = false;  // the object shown was read again

  // Fills the grid and both groups from the object shown, choosing the given positions.
  void showObject(int firstChoice, int secondChoice);
  // "First row holds names" changed: the file is read again that way.
  void cbFirstRowNamesClick(bool checked);
};
