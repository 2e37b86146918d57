#include <QResource>

#include "testsupport/widget_support.h"

// Q_INIT_RESOURCE and Q_CLEANUP_RESOURCE must stand outside any namespace.
static void UnregisterAppResources() { Q_CLEANUP_RESOURCE(corvane_app); }
static void RegisterCorvaneResources() { Q_INIT_RESOURCE(corvane_app); }

namespace testsupport {

AppResourcesGone::AppResourcesGone(const QString& replacement) : replacement_(replacement) {
  UnregisterAppResources();
  if (!replacement_.isEmpty()) registered_ = QResource::registerResource(replacement_);
}

AppResourcesGone::~AppResourcesGone() {
  if (registered_) QResource::unregisterResource(replacement_);
  RegisterCorvaneResources();
}

}  // namespace testsupport
