// Device, network and system facts for the analytics common properties, and
// the cache folder. The network interface and the model file are settings.
#pragma once

#include <cstdint>
#include <string>

namespace tracking {

struct SystemInfoSettings {
  // "" means the first up, non-loopback interface.
  std::string interface_name;
  // The DMI product name stands for the machine model.
  std::string model_path = "/sys/class/dmi/id/product_name";
};

void SetSystemInfoSettings(const SystemInfoSettings& settings);
SystemInfoSettings GetSystemInfoSettings();

// Always "WIFI". ip: the interface's last IPv4 address, "error" without one;
// mac: its hardware address, "macos_macaddr" when it cannot be read.
std::string GetIpAndMacAddress(std::string& ip, std::string& mac);
std::string GetDeviceID();
// "MacOS" and "MacOS <major>.<minor>.<patch>".
void GetOsNameAndVersion(std::string& name, std::string& version);
std::string GetCurrentComputerName();
// The user's first language as "ll-CC"; "en" when none is set.
std::string GetLanguage();
std::string GetCpuInfo();
std::string GetDeviceModel();
std::string GetDeviceBrand();
int64_t GetEventStamp();
// A folder private to this user, ending with "/"; "" (logged) when none
// can be made.
std::string GetTempDir();
bool CheckFileExists(const std::string& path);
bool RemoveFile(const std::string& path);

}  // namespace tracking
