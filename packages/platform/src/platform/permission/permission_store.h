// The system's privacy decisions for this program: accessibility trust and
// its prompt, location, Bluetooth and microphone authorization, and the
// requests that make the system ask the user. Linux has none of these, so
// the only back end is "simulated": everything granted (trusted; status 3
// for location, Bluetooth and microphone) until a test sets other values.
// Requests are counted, never shown.
#pragma once

#include <atomic>
#include <memory>

namespace platform {

class PermissionStore {
 public:
  virtual ~PermissionStore() = default;

  virtual bool AccessibilityTrusted() = 0;
  // Asks for trust with the system prompt; answers the trust now.
  virtual bool PromptAccessibility() = 0;

  // 0 not determined, 1 restricted, 2 denied, 3 always, 4 when in use.
  virtual int LocationStatus() = 0;
  virtual void RequestLocationAlways() = 0;

  // 0 not determined, 1 restricted, 2 denied, 3 allowed always.
  virtual int BluetoothAuthorization() = 0;
  // A central manager: its creation makes the system ask for Bluetooth.
  virtual void CreateCentralManager() = 0;

  // 0 not determined, 1 restricted, 2 denied, 3 authorized.
  virtual int MicrophoneStatus() = 0;
  virtual void RequestMicrophone() = 0;

  // The process-wide back end, chosen on first use.
  static std::shared_ptr<PermissionStore> Get();
  // Replaces it (null: choose again); returns the old one.
  static std::shared_ptr<PermissionStore> Set(std::shared_ptr<PermissionStore> store);
};

class SimulatedPermissionStore : public PermissionStore {
 public:
  bool AccessibilityTrusted() override { return trusted_.load(); }
  bool PromptAccessibility() override;
  int LocationStatus() override { return location_.load(); }
  void RequestLocationAlways() override { ++location_requests_; }
  int BluetoothAuthorization() override { return bluetooth_.load(); }
  void CreateCentralManager() override { ++central_managers_; }
  int MicrophoneStatus() override { return microphone_.load(); }
  void RequestMicrophone() override { ++microphone_requests_; }

  void SetAccessibilityTrusted(bool trusted) { trusted_ = trusted; }
  void SetLocationStatus(int status) { location_ = status; }
  void SetBluetoothAuthorization(int status) { bluetooth_ = status; }
  void SetMicrophoneStatus(int status) { microphone_ = status; }

  int accessibility_prompts() const { return accessibility_prompts_.load(); }
  int location_requests() const { return location_requests_.load(); }
  int central_managers() const { return central_managers_.load(); }
  int microphone_requests() const { return microphone_requests_.load(); }

 private:
  std::atomic<bool> trusted_{true};
  std::atomic<int> location_{3};
  std::atomic<int> bluetooth_{3};
  std::atomic<int> microphone_{3};
  std::atomic<int> accessibility_prompts_{0};
  std::atomic<int> location_requests_{0};
  std::atomic<int> central_managers_{0};
  std::atomic<int> microphone_requests_{0};
};

// The process-wide store as the simulated one; null when another back end
// has been set.
std::shared_ptr<SimulatedPermissionStore> SimulatedPermissions();

}  // namespace platform
