#pragma once
// "Show p-values": whether the windows print each verdict's exact p-value on a line after it, as
// the batch program's --p-values does. Off unless the user turned it on, so that the windows'
// texts are their usual ones; remembered between runs in the program's settings.

#include <QObject>

class TPValueSetting : public QObject {
  Q_OBJECT
 public:
  /// The one setting of the program; windows connect to its `changed` to show their texts again.
  static TPValueSetting& instance();

  /// Whether p-values are shown, as the program's settings hold it (false when unset).
  bool shown() const;
  /// Remembers the choice and tells every window, when it changed.
  void setShown(bool shown);

 signals:
  void changed(bool shown);

 private:
  TPValueSetting() = default;
};

/// Shorthand for TPValueSetting::instance().shown().
bool pValuesShown();

/// Connects `render` to the setting's changes for the lifetime of `window`, so that a window
/// that keeps its last results shows them again with or without their p-values.
template <class Window, class Render>
void rerenderOnPValueSetting(Window* window, Render render) {
  QObject::connect(&TPValueSetting::instance(), &TPValueSetting::changed, window,
                   [render](bool) { render(); });
}
