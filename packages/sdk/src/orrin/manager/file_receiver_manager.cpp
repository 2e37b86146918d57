#include "orrin/manager/file_receiver_manager.h"

#include "orrin/object/file_receiver_obj.h"

namespace kvs {

FileReceiverManager::FileReceiverManager(const std::shared_ptr<FileReceiverObj>& object) : object_(object) {}

void FileReceiverManager::Accept(const std::vector<std::string>& file_paths) {
  if (auto object = object_.lock()) object->Accept(file_paths);
}

void FileReceiverManager::Cancel(const std::vector<std::string>& file_paths) {
  if (auto object = object_.lock()) object->Cancel(file_paths);
}

void FileReceiverManager::SetSaveDir(const std::string& dir) {
  if (auto object = object_.lock()) object->SetSaveDir(dir);
}

}  // namespace kvs
