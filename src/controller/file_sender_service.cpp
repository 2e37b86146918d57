#include "controller/file_sender_service.h"

#include "kvlog/log_fmt.h"
#include "orrin/manager/file_sender_manager.h"
#include "utils/log_tag.h"

using utils::kLogTag;

std::string JoinPathsForLog(const std::vector<std::string>& paths) {
  std::string text;
  for (const auto& path : paths) text += " " + path + ";";
  return text;
}

void FileSenderService::OnInitSuccess(std::shared_ptr<kvs::FileSenderManager> manager) {
  manager_ = std::move(manager);
  emit InitSuccess();
}

void FileSenderService::SendFiles(const std::vector<std::string>& paths) {
  KVLOGI(kLogTag, "Controller call SendFiles {}", JoinPathsForLog(paths));
  if (manager_) manager_->SendFiles(paths);
  KVLOGI(kLogTag, "Controller call SendFiles end");
}

void FileSenderService::Cancel(const std::vector<std::string>& paths) {
  KVLOGI(kLogTag, "Controller call Cancel {}", JoinPathsForLog(paths));
  if (manager_) manager_->Cancel(paths);
  KVLOGI(kLogTag, "Controller call Cancel end");
}

bool FileSenderService::IsReceiverSupport() {
  KVLOGI(kLogTag, "Controller call IsReceiverSupport");
  const bool result = manager_ && manager_->IsReceiverSupport();
  KVLOGI(kLogTag, "Controller call IsReceiverSupport end {}", result);
  return result;
}
