#include "controller/statistics_service.h"

#include "kvlog/log_fmt.h"
#include "orrin/manager/statistics_manager.h"
#include "utils/log_tag.h"

using utils::kLogTag;

void StatisticsService::OnInitSuccess(std::shared_ptr<kvs::StatisticsManager> manager) {
  manager_ = std::move(manager);
  emit InitSuccess();
}

void StatisticsService::Start() {
  KVLOGI(kLogTag, "Controller call Start");
  if (manager_) manager_->Start();
  KVLOGI(kLogTag, "Controller call Start end");
}
