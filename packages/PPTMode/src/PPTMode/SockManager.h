// A UDP sender towards the USB dongle. Its owner object alone keeps it
// alive; the page-key handler holds one owner for its lifetime.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SockManager {
 public:
  explicit SockManager(std::string dongle_address);
  ~SockManager();
  SockManager(const SockManager&) = delete;
  SockManager& operator=(const SockManager&) = delete;

  // Opens the socket; false when it cannot.
  bool init();
  // One datagram to the dongle's address on the port.
  void sendData(const std::vector<uint8_t>& data, uint16_t port);

 private:
  struct Socket;
  std::string dongle_address_;
  std::unique_ptr<Socket> socket_;
};

class SockManagerOwner {
 public:
  explicit SockManagerOwner(std::string dongle_address);
  SockManager* manager() const { return manager_.get(); }

 private:
  std::unique_ptr<SockManager> manager_;
};
