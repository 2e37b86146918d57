// The Wi-Fi back-end interface and its builder, with the platform object
// types it passes: an opaque network handle that only the back end that made
// it can open, and an error of (domain, code, description).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mac/wlan_info.h"

// A platform object; what it holds is known to its back end only.
class NSObject {
 public:
  virtual ~NSObject();
};

struct NSError {
  std::string domain;
  long long code = 0;
  std::string description;
};

// The platform's text type (UTF-8); a null pointer stands for none.
using NSString = std::string;

namespace base {

// A shared holder of one platform object (copying shares it).
template <typename T>
class scoped_nsobject {
 public:
  scoped_nsobject() = default;
  explicit scoped_nsobject(std::shared_ptr<T> object) : object_(std::move(object)) {}
  T* get() const { return object_.get(); }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() { object_.reset(); }

 private:
  std::shared_ptr<T> object_;
};

}  // namespace base

class WifiInterface {
 public:
  class IBuilder {
   public:
    virtual ~IBuilder();
    virtual std::string GetName() = 0;
    // Higher is preferred; negative: never to be used.
    virtual int GetPriority() = 0;
    virtual std::unique_ptr<WifiInterface> Build() = 0;
  };

  virtual ~WifiInterface();
  // False when the back end cannot be used on this system.
  virtual bool Init() = 0;
  virtual void ScanWifi(std::vector<wlan::ApInfo>& list, int channel) = 0;
  virtual void Scan5GHzWifi(std::vector<wlan::ApInfo>& list) = 0;
  // The network object for the record's SSID from remembered results.
  virtual base::scoped_nsobject<NSObject> MatchCacheNetwork(const wlan::WlanInfo& info) = 0;
  // Scans for the record's SSID (on its channel when 1 or more).
  virtual base::scoped_nsobject<NSObject> ScanNetwork(const wlan::WlanInfo& info) = 0;
  // True when the system reports success; on failure the system's error may
  // be stored through error (which may hold an earlier one).
  virtual bool ConnectNetwork(base::scoped_nsobject<NSObject> network, const NSString* ssid, const NSString* password,
                              std::optional<NSError>* error) = 0;
  virtual std::string GetSsid() = 0;
  virtual void DisconnectWifi() = 0;
  virtual void Cancel() = 0;
  virtual std::string GetName() = 0;
  virtual wlan::WlanInfo GetCurrentWlanInfo() = 0;
};
