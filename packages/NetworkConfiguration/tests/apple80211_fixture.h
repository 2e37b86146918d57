// The simulated Wi-Fi with the stand-in framework bound, and readers of the
// property lists the framework records.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>

#include "mac/aer_wifi_client.h"
#include "platform/bundle/plist.h"
#include "platform/wifi/apple80211_framework.h"
#include "platform/wifi/interface_request.h"
#include "sim_fixture.h"

namespace nc_test {

class Apple80211Test : public SimWifiTest {
 protected:
  void SetUp() override {
    SimWifiTest::SetUp();
    framework().Reset();
    platform::wifi::FailNextInterfaceRequests(0);
  }
  void TearDown() override {
    framework().Reset();
    platform::wifi::FailNextInterfaceRequests(0);
    SimWifiTest::TearDown();
  }
  static platform::wifi::Apple80211StandIn& framework() { return platform::wifi::Apple80211Framework(); }

  // A client that opened; fails the test otherwise.
  static std::shared_ptr<AERWiFiClient> OpenClient() {
    auto client = AERWiFiClient::initWithErrorHandler([](const NSError& e) {
      ADD_FAILURE() << "open failed: " << e.domain << " " << e.code << " " << e.description;
    });
    EXPECT_NE(client, nullptr);
    return client;
  }
};

// A compact text of a value: dictionaries with sorted keys, data as hex.
inline std::string Describe(const platform::PlistValue& v) {
  using T = platform::PlistValue::Type;
  std::ostringstream out;
  switch (v.type()) {
    case T::kString:
      return "\"" + v.text() + "\"";
    case T::kInteger:
      return std::to_string(v.integer());
    case T::kBool:
      return v.boolean() ? "true" : "false";
    case T::kReal:
      out << v.real();
      return out.str();
    case T::kDate:
      return "date";
    case T::kData: {
      out << "<";
      for (unsigned char c : v.text()) {
        static const char* hex = "0123456789abcdef";
        out << hex[c >> 4] << hex[c & 15];
      }
      out << ">";
      return out.str();
    }
    case T::kArray: {
      out << "[";
      for (size_t i = 0; i < v.items().size(); ++i) out << (i ? "," : "") << Describe(v.items()[i]);
      out << "]";
      return out.str();
    }
    case T::kDict: {
      std::vector<std::pair<std::string, std::string>> entries;
      for (size_t i = 0; i < v.keys().size(); ++i) entries.emplace_back(v.keys()[i], Describe(v.items()[i]));
      std::sort(entries.begin(), entries.end());
      out << "{";
      for (size_t i = 0; i < entries.size(); ++i) out << (i ? "," : "") << entries[i].first << ":" << entries[i].second;
      out << "}";
      return out.str();
    }
  }
  return "?";
}

inline std::string Describe(const std::optional<platform::PlistValue>& v) { return v ? Describe(*v) : "none"; }

}  // namespace nc_test
