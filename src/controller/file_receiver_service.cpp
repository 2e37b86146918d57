#include "controller/file_receiver_service.h"

#include "controller/file_sender_service.h"
#include "kvlog/log_fmt.h"
#include "orrin/manager/file_receiver_manager.h"
#include "utils/log_tag.h"

using utils::kLogTag;

FileReceiverService::FileReceiverService(QObject* parent) : QObject(parent) {
  qRegisterMetaType<FileInfos>("FileReceiverService::FileInfos");
}

void FileReceiverService::OnInitSuccess(std::shared_ptr<kvs::FileReceiverManager> manager) {
  manager_ = std::move(manager);
  emit InitSuccess();
}

void FileReceiverService::Accept(const std::vector<std::string>& names) {
  KVLOGI(kLogTag, "Controller call Accept {}", JoinPathsForLog(names));
  if (manager_) manager_->Accept(names);
  KVLOGI(kLogTag, "Controller call Accept end");
}

void FileReceiverService::Cancel(const std::vector<std::string>& names) {
  KVLOGI(kLogTag, "Controller call Cancel {}", JoinPathsForLog(names));
  if (manager_) manager_->Cancel(names);
  KVLOGI(kLogTag, "Controller call Cancel end");
}

void FileReceiverService::SetSaveDir(const std::string& dir) {
  KVLOGI(kLogTag, "Controller call SetSaveDir {}", dir);
  if (manager_) manager_->SetSaveDir(dir);
  KVLOGI(kLogTag, "Controller call SetSaveDir end");
}
