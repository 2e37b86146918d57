#include "platform/wifi/interface_request.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/backend.h"
#include "platform/wifi/wifi_device.h"

namespace platform {
namespace wifi {

namespace {

constexpr const char* kRequestInterface = "en0";

class RequestBackend {
 public:
  virtual ~RequestBackend() = default;
  virtual int Request(int socket, unsigned long command, InterfaceRequestRecord* record) = 0;
};

std::mutex failures_mutex;
int failures = 0;

bool TakeFailure() {
  std::lock_guard<std::mutex> lock(failures_mutex);
  if (failures <= 0) return false;
  --failures;
  return true;
}

int Fail(int error) {
  errno = error;
  return -1;
}

class SimulatedRequests : public RequestBackend {
 public:
  int Request(int socket, unsigned long command, InterfaceRequestRecord* record) override {
    if (socket < 0 || !record) return Fail(EBADF);
    if (TakeFailure()) return Fail(EIO);
    if (::strnlen(record->name, sizeof(record->name)) == sizeof(record->name) ||
        std::strcmp(record->name, kRequestInterface) != 0) {
      return Fail(ENXIO);
    }
    auto device = DefaultWifiInterface();
    if (!device) return Fail(ENXIO);
    if (command == kInterfaceSetRequest) {
      if (record->type != 22) return Fail(EOPNOTSUPP);
      device->Disassociate();
      return 0;
    }
    if (command != kInterfaceGetRequest) return Fail(EINVAL);
    switch (record->type) {
      case 1: {
        if (!record->data) return Fail(EFAULT);
        const std::string ssid = device->Ssid();
        const size_t n = std::min<size_t>({ssid.size(), record->length, 32});
        std::memcpy(record->data, ssid.data(), n);
        return 0;
      }
      case 9: {
        if (!record->data || record->length < 6) return Fail(EINVAL);
        const std::string text = device->Bssid();
        if (text.empty()) return 0;
        uint8_t octets[6] = {};
        unsigned values[6] = {};
        if (std::sscanf(text.c_str(), "%x:%x:%x:%x:%x:%x", &values[0], &values[1], &values[2], &values[3],
                        &values[4], &values[5]) != 6) {
          return Fail(EIO);
        }
        for (int i = 0; i < 6; ++i) octets[i] = static_cast<uint8_t>(values[i]);
        std::memcpy(record->data, octets, 6);
        return 0;
      }
      case 27: {
        if (!record->data || record->length < sizeof(ChannelTable)) return Fail(EINVAL);
        auto* table = static_cast<ChannelTable*>(record->data);
        const auto channels = device->SupportedChannels();
        table->version = 1;
        table->count = 0;
        for (const auto& c : channels) {
          if (table->count == 128) break;
          table->entries[table->count++] = {1, static_cast<uint32_t>(c.number), ChannelFlagsOf(c)};
        }
        return 0;
      }
      default:
        return Fail(EOPNOTSUPP);
    }
  }
};

std::shared_ptr<RequestBackend> Backend() {
  static const std::vector<BackendBuilder<RequestBackend>> builders = {
      {"simulated", [] { return 1; }, [] { return std::make_shared<SimulatedRequests>(); }},
  };
  static const std::shared_ptr<RequestBackend> backend = ChooseBackend<RequestBackend>("wifi", builders);
  return backend;
}

}  // namespace

uint32_t ChannelFlagsOf(const Channel& channel) {
  uint32_t flags = 0;
  if (channel.band == 1) flags |= kChannelFlag2GHz;
  if (channel.band == 2) flags |= kChannelFlag5GHz;
  if (channel.width == 1) flags |= kChannelFlag20MHz;
  if (channel.width == 2) flags |= kChannelFlag40MHz;
  if (channel.width == 3) flags |= kChannelFlag80MHz;
  return flags;
}

Channel ChannelOf(int number, uint32_t flags) {
  Channel c;
  c.number = number;
  c.band = (flags & kChannelFlag5GHz) ? 2 : (flags & kChannelFlag2GHz) ? 1 : 0;
  c.width = (flags & kChannelFlag80MHz) ? 3 : (flags & kChannelFlag40MHz) ? 2 : (flags & kChannelFlag20MHz) ? 1 : 0;
  return c;
}

int InterfaceRequest(int socket, unsigned long command, InterfaceRequestRecord* record) {
  auto backend = Backend();
  if (!backend) return Fail(ENODEV);
  return backend->Request(socket, command, record);
}

void FailNextInterfaceRequests(int count) {
  std::lock_guard<std::mutex> lock(failures_mutex);
  failures = count;
}

}  // namespace wifi
}  // namespace platform
