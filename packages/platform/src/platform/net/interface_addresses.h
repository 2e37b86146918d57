// The machine's IPv4 interface addresses, one interface's IPv4 address, a
// stream of address events and a watch that tells IPv4, IPv6 and link changes
// apart. Back ends: "rtnetlink" (getifaddrs, ioctl, NETLINK_ROUTE) and
// "simulated" (driven by tests through SimulatedAddressSource()).
#pragma once

#include <functional>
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

// What a watch saw in one wake-up, in message order.
enum class AddressChange {
  kIpv4,  // an IPv4 address was added or removed
  kIpv6,  // an IPv6 address was added or removed
  kLink,  // an interface changed (state, MTU, name, ...)
};

struct WatchEvent {
  enum Kind { kChanges, kError, kStopped };
  Kind kind = kStopped;
  std::vector<AddressChange> changes;  // kChanges only; may be empty
};

class AddressWatch {
 public:
  virtual ~AddressWatch();
  // Blocks for the next wake-up; kError allows waiting again.
  virtual WatchEvent Wait() = 0;
  // Ends a Wait in progress and every later one; callable from any thread.
  virtual void Stop() = 0;
};

// The changes named by the messages of one rtnetlink read, in order.
// Messages too short for their header are skipped; a truncated one ends the
// walk.
std::vector<AddressChange> AddressChangesOf(const char* data, size_t len);

// The step of opening a watch that failed, with the errno.
struct WatchOpenError {
  enum Step { kSocket, kWakeup, kSubscribe };
  Step step = kSocket;
  int error = 0;
};

// One interface's IPv4 address, or the errno of the query (ENODEV when there
// is no such interface, EADDRNOTAVAIL when it has no IPv4 address).
struct InterfaceAddressResult {
  std::string ipv4;
  int error = 0;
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
  // The named interface's IPv4 address.
  virtual InterfaceAddressResult Ipv4Of(const std::string& name) = 0;
  // A watch of IPv4-address, IPv6-address and link changes, independent of
  // the stream above; null with the failed step set in *error.
  virtual std::unique_ptr<AddressWatch> Watch(WatchOpenError* error) = 0;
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
  // Entries with an empty ipv4 are interfaces without an IPv4 address:
  // List() leaves them out, Ipv4Of() answers EADDRNOTAVAIL for them.
  virtual void Set(std::vector<InterfaceAddress> list) = 0;
  // Edits the list in place under the state's lock; the edit must not call
  // back into the source.
  virtual void Update(const std::function<void(std::vector<InterfaceAddress>&)>& edit) = 0;
  // Announces one event to every open stream; kChanged reaches every watch as
  // an IPv4 change.
  virtual void Announce(AddressEvent event) = 0;
  // Announces changes to every watch; an IPv4 change also reaches every
  // stream as kChanged.
  virtual void AnnounceChanges(std::vector<AddressChange> changes) = 0;
  // Later Open() and Watch() calls fail while set (a watch at its socket
  // step, with EMFILE).
  virtual void SetOpenFails(bool fails) = 0;
  // Called before every query so that a simulated device can bring its
  // addresses up to date; never under the state's lock. Null removes it.
  virtual void SetRefreshHook(std::function<void()> hook) = 0;
  // How often List() has been called.
  virtual int ListCount() const = 0;
};
SimulatedAddresses& SimulatedAddressSource();

}  // namespace platform
