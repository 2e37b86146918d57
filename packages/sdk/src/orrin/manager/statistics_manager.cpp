#include "orrin/manager/statistics_manager.h"

#include "orrin/object/statistics_obj.h"

namespace kvs {

StatisticsManager::StatisticsManager(const std::shared_ptr<StatisticsObj>& object) : object_(object) {}

void StatisticsManager::Start() {
  if (auto object = object_.lock()) object->Start();
}

}  // namespace kvs
