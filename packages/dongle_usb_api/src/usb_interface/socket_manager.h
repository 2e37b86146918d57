// Open dongle socket descriptors and the op ids each socket is waiting on.
#pragma once

#include <list>
#include <mutex>
#include <set>
#include <unordered_map>

namespace usb {

class BufferManager;

class SocketManager {
 public:
  explicit SocketManager(BufferManager* buffers);
  void AddSocket(int fd);
  void RemoveSocket(int fd);
  bool IsVaildSocket(int fd);
  void RegisterOpId(int fd, unsigned op_id);
  void ReleaseOpId(int fd, unsigned op_id);
  // Wakes every waiting request of the socket with a cancel and drops its list.
  void ReleaseSocket(int fd);

 private:
  BufferManager* buffers_;
  std::mutex mutex_;
  std::set<int> sockets_;
  std::unordered_map<int, std::list<unsigned>> op_ids_;
};

}  // namespace usb
