#include "usb_interface/buffer_manager.h"

namespace usb {

bool BufferManager::RegistorId(unsigned op_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (packages_.count(op_id)) return true;
  if (count_ > kMaxRegistered) return false;
  auto package = std::make_shared<Package>();
  package->op_id = op_id;
  packages_[op_id] = std::move(package);
  locks_[op_id] = std::make_shared<DataLock>();
  ++count_;
  return true;
}

bool BufferManager::IsVaildId(unsigned op_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  return packages_.count(op_id) != 0;
}

std::shared_ptr<Package> BufferManager::GetPackage(unsigned op_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = packages_.find(op_id);
  return it == packages_.end() ? nullptr : it->second;
}

std::shared_ptr<DataLock> BufferManager::GetDataLock(unsigned op_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = locks_.find(op_id);
  return it == locks_.end() ? nullptr : it->second;
}

void BufferManager::Release(unsigned op_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (packages_.erase(op_id) == 0) return;
  locks_.erase(op_id);
  --count_;
}

uint32_t BufferManager::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_;
}

}  // namespace usb
