// The kernel's Wi-Fi request interface (an ioctl on a datagram socket with a
// 40-byte request record naming the interface). Back ends of kind "wifi":
// "simulated" answers over the simulated Wi-Fi: get requests 1 (SSID, up to
// 32 bytes), 9 (BSSID, 6 bytes) and 27 (the supported-channel table), set
// request 22 (leave the network); anything else fails with EOPNOTSUPP.
#pragma once

#include <cstdint>

namespace platform {
namespace wifi {

constexpr unsigned long kInterfaceGetRequest = 0xC02869C9ul;
constexpr unsigned long kInterfaceSetRequest = 0x802869C8ul;

struct InterfaceRequestRecord {
  char name[16];  // NUL-terminated interface name
  uint32_t type;  // request number
  uint32_t value;
  uint32_t length;  // of the data in bytes
  uint32_t reserved;
  void* data;
};
static_assert(sizeof(InterfaceRequestRecord) == 40, "the request record is 40 bytes");

// The supported-channel table of request 27.
struct ChannelTableEntry {
  uint32_t version;
  uint32_t channel;
  uint32_t flags;
};
struct ChannelTable {
  uint32_t version;
  uint32_t count;
  ChannelTableEntry entries[128];
};
static_assert(sizeof(ChannelTable) == 1544, "the channel table is 1544 bytes");

// Channel flag bits of the table and of scan records.
constexpr uint32_t kChannelFlag20MHz = 0x02;
constexpr uint32_t kChannelFlag40MHz = 0x04;
constexpr uint32_t kChannelFlag2GHz = 0x08;
constexpr uint32_t kChannelFlag5GHz = 0x10;
constexpr uint32_t kChannelFlag80MHz = 0x400;

struct Channel;
uint32_t ChannelFlagsOf(const Channel& channel);
// Band and width from the flags (0 where no bit says).
Channel ChannelOf(int number, uint32_t flags);

// One request on the socket: 0, or -1 with errno set, like ioctl().
int InterfaceRequest(int socket, unsigned long command, InterfaceRequestRecord* record);

// Test control of the simulated back end: the next count requests fail with
// EIO.
void FailNextInterfaceRequests(int count);

}  // namespace wifi
}  // namespace platform
