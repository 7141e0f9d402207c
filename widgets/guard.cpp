#include "widgets/guard.h"

#include <QString>
#include <exception>
#include <new>
#include <stdexcept>

#include "core/base/fpfault.h"
#include "core/base/memorylimits.h"
#include "core/base/progress.h"
#include "widgets/prompter.h"

void runGuarded(TPrompter& prompter, QWidget* parent, const std::function<void()>& handler) {
  QString message;
  // The user's action starts from clear fault flags: what painting or the toolkit left raised
  // is no fault of the action's computations.
  statorium::clearFpFaults();
  try {
    handler();
    return;
  } catch (const statorium::Cancelled&) {
    // The user stopped the work: no failure to report, and no fault flag it left may count.
    statorium::clearFpFaults();
    return;
  } catch (const std::bad_alloc&) {
    // A failed allocation, or an action refused because it would not fit.
    message = QString::fromStdString(statorium::notEnoughMemoryText("action"));
  } catch (const std::length_error&) {
    message = QString::fromStdString(statorium::notEnoughMemoryText("action"));
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  } catch (...) {
    message = QStringLiteral("Unexpected error");
  }
  // A fault flag left raised by the failed step must not be blamed on the next action.
  statorium::clearFpFaults();
  prompter.showError(parent, message);
}
