// The machine's IPv4 interface addresses and a stream of address events.
// Back ends: "rtnetlink" (getifaddrs, NETLINK_ROUTE) and "simulated" (driven
// by tests through SimulatedAddressSource()).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct InterfaceAddress {
  std::string name;
  std::string ipv4;  // dotted decimal
  bool up = false;
};

enum class AddressEvent {
  kChanged,  // an address was added or removed, or events were lost
  kOther,    // a message of another kind
  kError,    // a failed read; waiting again is allowed
  kStopped,  // Stop() was called or the stream ended
};

class InterfaceAddresses {
 public:
  virtual ~InterfaceAddresses();
  // The IPv4 addresses in the order the system lists them.
  virtual std::vector<InterfaceAddress> List() = 0;
  // Opens the event stream; false when it cannot be opened.
  virtual bool Open() = 0;
  // Blocks for the next event of the open stream.
  virtual AddressEvent Wait() = 0;
  // Ends a Wait in progress and every later one; callable from any thread.
  virtual void Stop() = 0;
};

// The back end chosen at run time (PLATFORM_USE_SIMULATED_INTERFACE_ADDRESSES
// forces the simulated one).
std::shared_ptr<InterfaceAddresses> MakeInterfaceAddresses();
// The back end of that name ("rtnetlink" or "simulated"), or null.
std::shared_ptr<InterfaceAddresses> MakeInterfaceAddresses(const std::string& name);

// Process-wide state behind every simulated back end.
class SimulatedAddresses {
 public:
  virtual ~SimulatedAddresses();
  virtual void Set(std::vector<InterfaceAddress> list) = 0;
  // Announces one event to every open stream.
  virtual void Announce(AddressEvent event) = 0;
  // Later Open() calls fail while set.
  virtual void SetOpenFails(bool fails) = 0;
  // How often List() has been called.
  virtual int ListCount() const = 0;
};
SimulatedAddresses& SimulatedAddressSource();

}  // namespace platform
