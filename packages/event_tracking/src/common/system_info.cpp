#include "common/system_info.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "common/log_tag.h"
#include "kvlog/log_fmt.h"
#include "platform/system_version.h"

namespace tracking {
namespace {

std::mutex g_settings_mutex;
SystemInfoSettings g_settings;

// The configured interface, else the first up, non-loopback one.
std::string InterfaceName() {
  const std::string configured = GetSystemInfoSettings().interface_name;
  if (!configured.empty()) return configured;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return {};
  std::string name;
  for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
    if (it->ifa_name == nullptr || !(it->ifa_flags & IFF_UP) || (it->ifa_flags & IFF_LOOPBACK)) continue;
    name = it->ifa_name;
    break;
  }
  ::freeifaddrs(list);
  return name;
}

std::string getIPAddress(const std::string& name) {
  std::string address = "error";
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return address;
  for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
    if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET || it->ifa_name == nullptr) continue;
    if (name != it->ifa_name) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
    if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text)) != nullptr) address = text;
  }
  ::freeifaddrs(list);
  return address;
}

// "" when it cannot be read; the lines on standard output match the system's.
std::string getDeviceMacAddress(const std::string& name) {
  if (name.empty() || ::if_nametoindex(name.c_str()) == 0) {
    std::printf("Error: if_nametoindex error\n");
    std::fflush(stdout);
    return {};
  }
  std::ifstream file("/sys/class/net/" + name + "/address");
  std::string mac;
  if (!(file >> mac)) {
    std::printf("Error: sysctl, take 1\n");
    std::fflush(stdout);
    return {};
  }
  unsigned int bytes[6];
  char tail = 0;
  if (std::sscanf(mac.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4],
                  &bytes[5], &tail) != 6) {
    std::printf("Error: sysctl, take 2\n");
    std::fflush(stdout);
    return {};
  }
  char text[18];
  std::snprintf(text, sizeof(text), "%02x:%02x:%02x:%02x:%02x:%02x", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                bytes[5]);
  return text;
}

std::string getDeviceModel() {
  std::ifstream file(GetSystemInfoSettings().model_path);
  std::string model;
  std::getline(file, model);
  while (!model.empty() && (model.back() == '\n' || model.back() == '\r' || model.back() == ' ')) model.pop_back();
  return model;
}

bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

}  // namespace

void SetSystemInfoSettings(const SystemInfoSettings& settings) {
  std::lock_guard<std::mutex> lock(g_settings_mutex);
  g_settings = settings;
}

SystemInfoSettings GetSystemInfoSettings() {
  std::lock_guard<std::mutex> lock(g_settings_mutex);
  return g_settings;
}

std::string GetIpAndMacAddress(std::string& ip, std::string& mac) {
  const std::string name = InterfaceName();
  ip = getIPAddress(name);
  if (ip.empty()) ip = "macos_ip";
  mac = getDeviceMacAddress(name);
  if (mac.empty()) mac = "macos_macaddr";
  return "WIFI";
}

std::string GetDeviceID() {
  std::string ip;
  std::string mac;
  GetIpAndMacAddress(ip, mac);
  return mac;
}

void GetOsNameAndVersion(std::string& name, std::string& version) {
  const platform::SystemVersion v = platform::SystemVersion::Current();
  name = "MacOS";
  version = "MacOS " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

std::string GetCurrentComputerName() {
  utsname info {};
  if (::uname(&info) != 0) return {};
  return info.nodename;
}

std::string GetLanguage() {
  std::string value;
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && v[0] != '\0') {
      value = v;
      break;
    }
  }
  value = value.substr(0, value.find(':'));
  value = value.substr(0, value.find('.'));
  value = value.substr(0, value.find('@'));
  if (value.empty() || value == "C" || value == "POSIX") return "en";
  for (char& c : value) {
    if (c == '_') c = '-';
  }
  return value;
}

std::string GetCpuInfo() { return {}; }

std::string GetDeviceModel() {
  const std::string model = getDeviceModel();
  return model.empty() ? "MacBook" : model;
}

std::string GetDeviceBrand() {
  const std::string model = getDeviceModel();
  if (model.find("Pro") != std::string::npos) return "MacBookPro";
  if (model.find("Air") != std::string::npos) return "MacBookAir";
  return "MacBook";
}

int64_t GetEventStamp() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string GetTempDir() {
  const char* env = std::getenv("TMPDIR");
  std::string base = env != nullptr && env[0] != '\0' ? env : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  const std::string path = base + "/event_tracking-" + std::to_string(::getuid());
  ::mkdir(path.c_str(), 0700);
  if (IsPrivateFolder(path)) return path + "/";
  // Someone else's name in a shared folder: a fresh private one serves this run.
  static std::mutex fallback_mutex;
  static std::string fallback;
  std::lock_guard<std::mutex> lock(fallback_mutex);
  if (fallback.empty() || !IsPrivateFolder(fallback)) {
    std::string pattern = path + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      KVLOGE(kLogTag, "no private temporary folder under {}", base);
      return std::string();
    }
    fallback = pattern;
    KVLOGW(kLogTag, "{} is not a private folder, use {}", path, fallback);
  }
  return fallback + "/";
}

bool CheckFileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

bool RemoveFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

}  // namespace tracking
