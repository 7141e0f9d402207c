#include "widgets/settle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace {

class LayoutRequestCount : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) ++count;
    return false;
  }
};

}  // namespace

void settleLayouts(int maxPasses) {
  LayoutRequestCount requests;
  QCoreApplication::instance()->installEventFilter(&requests);
  for (int pass = 0; pass < maxPasses; ++pass) {
    requests.count = 0;
    QCoreApplication::sendPostedEvents();
    if (requests.count == 0) break;
  }
  QCoreApplication::instance()->removeEventFilter(&requests);
}
