#include "usb_interface/socket_manager.h"

#include <algorithm>

#include "usb_interface/buffer_manager.h"

namespace usb {

SocketManager::SocketManager(BufferManager* buffers) : buffers_(buffers) {}

void SocketManager::AddSocket(int fd) {
  std::lock_guard<std::mutex> lock(mutex_);
  sockets_.insert(fd);
}

void SocketManager::RemoveSocket(int fd) {
  std::lock_guard<std::mutex> lock(mutex_);
  sockets_.erase(fd);
}

bool SocketManager::IsVaildSocket(int fd) {
  std::lock_guard<std::mutex> lock(mutex_);
  return sockets_.count(fd) != 0;
}

void SocketManager::RegisterOpId(int fd, unsigned op_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  op_ids_[fd].push_back(op_id);
}

void SocketManager::ReleaseOpId(int fd, unsigned op_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = op_ids_.find(fd);
  if (it == op_ids_.end()) return;
  auto pos = std::find(it->second.begin(), it->second.end(), op_id);
  if (pos != it->second.end()) it->second.erase(pos);
}

void SocketManager::ReleaseSocket(int fd) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = op_ids_.find(fd);
  if (it == op_ids_.end()) return;
  for (unsigned op_id : it->second) {
    if (!buffers_->IsVaildId(op_id)) continue;
    auto data_lock = buffers_->GetDataLock(op_id);
    auto package = buffers_->GetPackage(op_id);
    if (!data_lock || !package) continue;
    std::lock_guard<std::mutex> guard(data_lock->mutex);
    package->data_length = -1;
    package->is_receive_end = true;
    data_lock->cv.notify_one();
  }
  op_ids_.erase(it);
}

}  // namespace usb
