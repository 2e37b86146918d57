#include "PPTMode/SockManager.h"

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include "kvlog/log_fmt.h"

namespace {
constexpr const char* kTag = "PPTMode";
}  // namespace

struct SockManager::Socket {
  asio::io_context context;
  asio::ip::udp::socket socket{context};
};

SockManager::SockManager(std::string dongle_address) : dongle_address_(std::move(dongle_address)) {}

SockManager::~SockManager() { KVLOGI(kTag, "SockManager dealloc!"); }

bool SockManager::init() {
  auto socket = std::make_unique<Socket>();
  asio::error_code ec;
  socket->socket.open(asio::ip::udp::v4(), ec);
  if (ec) {
    KVLOGW(kTag, "sockManager cannot open its socket: {}", ec.message());
    return false;
  }
  socket_ = std::move(socket);
  return true;
}

void SockManager::sendData(const std::vector<uint8_t>& data, uint16_t port) {
  KVLOGI(kTag, "sockManager send data to dongle");
  if (!socket_) return;
  asio::error_code ec;
  const auto address = asio::ip::make_address_v4(dongle_address_, ec);
  if (ec) {
    KVLOGW(kTag, "sockManager: dongle address {} is not IPv4", dongle_address_);
    return;
  }
  socket_->socket.send_to(asio::buffer(data), asio::ip::udp::endpoint(address, port), 0, ec);
  if (ec) KVLOGW(kTag, "sockManager send failed: {}", ec.message());
}

SockManagerOwner::SockManagerOwner(std::string dongle_address)
    : manager_(std::make_unique<SockManager>(std::move(dongle_address))) {
  manager_->init();
}
