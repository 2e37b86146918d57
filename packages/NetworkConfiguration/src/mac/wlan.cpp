#include "mac/wlan.h"

#include <thread>

#include "kvlog/log.h"
#include "mac/wifi_director.h"

namespace wlan {

namespace {

// Created on first use; every worker holds its own reference, so a worker
// still running at process exit keeps the director alive.
std::shared_ptr<WifiDirector> SharedDirector() {
  static const std::shared_ptr<WifiDirector> director = std::make_shared<WifiDirector>();
  return director;
}

}  // namespace

class Wlan::WlanImpl {
 public:
  template <typename Body>
  static void Start(const char* name, Body body) {
    std::thread([name, director = SharedDirector(), body = std::move(body)]() mutable {
      kvlog::v3::SetCurrentThreadName(name);
      body(*director);
    }).detach();
  }
};

Wlan::Wlan() : impl_(std::make_shared<WlanImpl>()) {}

Wlan::~Wlan() = default;

void Wlan::ScanWlan(ScanCallback callback, int channel) {
  WlanImpl::Start("Wlan.ScanWlan", [callback = std::move(callback), channel](WifiDirector& director) {
    std::vector<ApInfo> list;
    director.ScanWifi(list, channel);
    if (callback) callback(list);
  });
}

void Wlan::Scan5GHzWlan(ScanCallback callback) {
  WlanImpl::Start("Wlan.Scan5GHzWlan", [callback = std::move(callback)](WifiDirector& director) {
    std::vector<ApInfo> list;
    director.Scan5GHzWifi(list);
    if (callback) callback(list);
  });
}

void Wlan::ConnectWlan(const std::string& ssid, const std::string& password, int channel, int channel_flags,
                       ConnectCallback callback) {
  WlanInfo info;
  info.ssid = ssid;
  info.password = password;
  info.channel = channel;
  info.channel_flags = channel_flags;
  WlanImpl::Start("Wlan.ConnectWlan",
                  [info = std::move(info), callback = std::move(callback)](WifiDirector& director) {
                    director.ConnectWlan(info, callback);
                  });
}

std::pair<std::string, std::string> Wlan::GetWlanProfile(const std::string& ssid) {
  if (!ssid.empty()) return {ssid, ""};
  return {SharedDirector()->GetCurrentSsid(), ""};
}

WlanInfo Wlan::GetCurrentWlanInfo() { return SharedDirector()->GetCurrentWlanInfo(); }

}  // namespace wlan
