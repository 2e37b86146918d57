#include "orrin/manager/file_sender_manager.h"

#include "orrin/object/file_sender_obj.h"

namespace kvs {

FileSenderManager::FileSenderManager(const std::shared_ptr<FileSenderObj>& object) : object_(object) {}

void FileSenderManager::SendFiles(const std::vector<std::string>& paths) {
  if (auto object = object_.lock()) object->SendFiles(paths);
}

void FileSenderManager::Cancel(const std::vector<std::string>& paths) {
  if (auto object = object_.lock()) object->Cancel(paths);
}

bool FileSenderManager::IsReceiverSupport() {
  auto object = object_.lock();
  return object ? object->IsReceiverSupport() : false;
}

}  // namespace kvs
