// Bluetooth Low Energy as the client sees it: central managers that scan for
// advertisements and peripheral managers that advertise, over a simulated air
// (this machine's radio is never used). Kind "BLE_RADIO", two back ends:
// "simulated" (default), one air inside the process, driven by tests through
// SimulatedAir; "shared air" (PLATFORM_USE_SHARED_AIR_BLE_RADIO=1), one air
// for every process naming the same folder in PLATFORM_BLE_AIR_DIR (datagram
// sockets there); without the folder it hands over to "simulated".
//
// A manager's state follows SimulatedBluetoothPower() (on: powered on, off:
// powered off, no controller: unsupported) unless a test overrides it. Its
// first state report follows its creation; every delegate call runs on a
// small shared thread pool, like a concurrent dispatch queue.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace ble {

enum class ManagerState : int {
  kUnknown = 0,
  kResetting = 1,
  kUnsupported = 2,
  kUnauthorized = 3,
  kPoweredOff = 4,
  kPoweredOn = 5,
};

// One advertisement as it travels: the 16-bit service UUIDs, the local name,
// service data per 16-bit UUID, and the RSSI a scanner hears it with.
struct Advertisement {
  std::vector<uint16_t> service_uuids;
  std::string local_name;
  std::map<uint16_t, std::vector<uint8_t>> service_data;
  int rssi = -127;

  bool operator==(const Advertisement& o) const {
    return service_uuids == o.service_uuids && local_name == o.local_name && service_data == o.service_data &&
           rssi == o.rssi;
  }
};

struct Error {
  long long code = 0;
  std::string description;
};

class CentralDelegate {
 public:
  virtual ~CentralDelegate();
  virtual void CentralStateUpdated(ManagerState state) = 0;
  virtual void DiscoveredAdvertisement(const Advertisement& advertisement, int rssi) = 0;
};

class PeripheralDelegate {
 public:
  virtual ~PeripheralDelegate();
  virtual void PeripheralStateUpdated(ManagerState state) = 0;
  // Empty error on success.
  virtual void AdvertisingStarted(const std::optional<Error>& error) = 0;
};

class CentralManager {
 public:
  virtual ~CentralManager();
  virtual ManagerState State() const = 0;
  // Reports every advertisement (every repeat) that lists one of the UUIDs or
  // carries service data under one; an empty list takes all. Ignored unless
  // powered on; a state change away from powered on ends the scan.
  virtual void ScanForServices(const std::vector<uint16_t>& uuids) = 0;
  virtual void StopScan() = 0;
  virtual bool IsScanning() const = 0;
  // After it returns no delegate call runs or starts (a call from inside a
  // delegate call does not wait for itself).
  virtual void ClearDelegate() = 0;
};

class PeripheralManager {
 public:
  virtual ~PeripheralManager();
  virtual ManagerState State() const = 0;
  // Advertises until stopped; the delegate hears the outcome. The RSSI field
  // of the advertisement is ignored (scanners hear this host at -50 dBm).
  virtual void StartAdvertising(const Advertisement& advertisement) = 0;
  virtual void StopAdvertising() = 0;
  virtual bool IsAdvertising() const = 0;
  virtual void ClearDelegate() = 0;
};

// The delegate must outlive the manager or be cleared first.
std::unique_ptr<CentralManager> CreateCentralManager(CentralDelegate* delegate);
std::unique_ptr<PeripheralManager> CreatePeripheralManager(PeripheralDelegate* delegate);

// The air of the chosen back end, for test peers that stand for other devices.
class Air {
 public:
  virtual ~Air();
  virtual std::string Name() const = 0;
  // Every scanning central on this air hears the advertisement once.
  virtual void Transmit(const Advertisement& advertisement) = 0;
};
std::shared_ptr<Air> CurrentAir();

// An advertisement repeated on an air until the object goes.
class Beacon {
 public:
  Beacon(std::shared_ptr<Air> air, const Advertisement& advertisement);
  ~Beacon();
  Beacon(const Beacon&) = delete;
  Beacon& operator=(const Beacon&) = delete;
  void Update(const Advertisement& advertisement);
  const std::shared_ptr<Air>& air() const { return air_; }

 private:
  std::shared_ptr<Air> air_;
  uint64_t id_;
};

// The shared air's datagram of one advertisement; decoding checks every
// length and gives nullopt for anything else.
std::vector<uint8_t> EncodeAirDatagram(const Advertisement& advertisement);
std::optional<Advertisement> DecodeAirDatagram(const uint8_t* data, size_t size);

// Test handles on the radio of this process.
class SimulatedAir {
 public:
  // Every scanning central of the current air hears it once.
  static void Inject(const Advertisement& advertisement);
  // What this process's peripheral managers advertise now.
  static std::vector<Advertisement> Advertised();
  // A state for every manager instead of the one the power gives (tests use
  // it for unknown, resetting and unauthorized); nullopt ends it.
  static void SetStateOverride(std::optional<ManagerState> state);
  // How often beacons repeat (default 100 ms).
  static void SetRepeatInterval(std::chrono::milliseconds interval);
  // While held, delegate calls wait in the queue (a test orders its steps
  // before the first state report).
  static void SetDispatchHeld(bool held);
  // Polls until no delegate call is queued or running; false after the limit.
  static bool WaitIdle(std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Ends the override and the hold and puts the interval back.
  static void Reset();
};

}  // namespace ble
}  // namespace platform
