// HID device link: finds a device by vendor and product id, writes output
// reports and delivers match, removal and input reports on its own thread.
//
// Back ends of kind "HID" (chosen by CreateHidLink, see platform/backend.h):
//   "hidapi"    real devices through hidapi's hidraw back end (Linux);
//   "simulated" an in-process bus where tests plug devices (SimHidBus).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class HidWriteResult { kOk, kNoDevice, kError, kNotOpen };

struct HidLinkCallbacks {
  std::function<void(uint16_t product_id)> on_match;
  std::function<void()> on_removal;
  // One input report (report id first) and its length.
  std::function<void(const uint8_t* report, size_t length)> on_input;
};

struct HidMatch {
  uint16_t vendor_id = 0;
  std::vector<uint16_t> product_ids;  // in matching order
  std::string thread_name = "HidLink";
};

class HidLink {
 public:
  virtual ~HidLink() = default;
  // Starts the link thread; every callback runs on it. Called once.
  virtual void Start(const HidMatch& match, HidLinkCallbacks callbacks) = 0;
  // Stops and joins the link thread; no callback runs afterwards.
  virtual void Stop() = 0;
  // Writes one output report with the given report number.
  virtual HidWriteResult WriteOutputReport(uint8_t report_id, const uint8_t* data, size_t length) = 0;
  // Opens the current device again; returns 0 on success.
  virtual int Reopen() = 0;
  virtual std::string BackendName() const = 0;
};

// A back end by name ("hidapi", "simulated"); without a name ChooseBackend
// decides (PLATFORM_USE_SIMULATED_HID, PLATFORM_DISABLE_HIDAPI_HID, ...).
std::shared_ptr<HidLink> CreateHidLink(const std::string& name = "");

// ---- simulated back end -------------------------------------------------

// A device on the simulated bus. Output reports reach on_output on the
// writer's thread; each write takes the next scripted result (default kOk).
class SimHidDevice {
 public:
  explicit SimHidDevice(uint16_t product_id, uint16_t vendor_id = 0x1FF7);
  uint16_t product_id() const { return product_id_; }
  uint16_t vendor_id() const { return vendor_id_; }

  void SetOutputHandler(std::function<void(uint8_t report_id, const uint8_t* data, size_t length)> handler);
  void ScriptWriteResults(std::vector<HidWriteResult> results);
  // Used by the link: consumes one scripted result and, on kOk, hands the report over.
  HidWriteResult Write(uint8_t report_id, const uint8_t* data, size_t length);
  int reopen_count() const;
  void CountReopen();

 private:
  struct State;
  uint16_t product_id_;
  uint16_t vendor_id_;
  std::shared_ptr<State> state_;
};

// The process-wide simulated bus. Events reach the started simulated link in order.
class SimHidBus {
 public:
  static SimHidBus& Instance();
  // Plugs a device in (replacing none: the link takes the latest match).
  void Plug(std::shared_ptr<SimHidDevice> device);
  // Unplugs the current device.
  void Unplug();
  // Queues one input report for the link thread.
  void InjectInput(std::vector<uint8_t> report);
  // Returns once everything injected so far has been handled (or no link runs).
  void WaitIdle();
  std::shared_ptr<SimHidDevice> current() const;

  struct Impl;
  Impl* impl() { return impl_.get(); }

 private:
  SimHidBus();
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
