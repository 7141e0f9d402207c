#include "widgets/pvaluesetting.h"

#include <QSettings>

#include "widgets/prompter.h"

namespace {

const char* const kKey = "display/showPValues";

}  // namespace

TPValueSetting& TPValueSetting::instance() {
  static TPValueSetting setting;
  return setting;
}

bool TPValueSetting::shown() const {
  // Read each time rather than kept: the settings are the one record, which tests move to a
  // scratch folder of their own.
  return programSettings()->value(kKey, false).toBool();
}

void TPValueSetting::setShown(bool shown) {
  if (shown == this->shown()) return;
  programSettings()->setValue(kKey, shown);
  emit changed(shown);
}

bool pValuesShown() {
  return TPValueSetting::instance().shown();
}
