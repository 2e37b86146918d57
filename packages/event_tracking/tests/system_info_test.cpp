// System facts: the network interface inside a network namespace, the OS,
// language, model files and the private temporary folder.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/system_info.h"
#include "platform/system_version.h"
#include "testsupport/env_guard.h"
#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"
#include "testsupport/temp_dir.h"

namespace {

void Ip(const std::string& command) {
  const std::string out = testsupport::Shell(command);
  ASSERT_NE(out.rfind("ERR", 0), 0u) << command << ": " << out;
}

TEST(SystemInfoTest, InterfaceAddressesInANamespace) {
  const auto r = testsupport::RunInNamespaces({}, [] {
    // sysfs as this network namespace sees it.
    ASSERT_EQ(::mount("sysfs", "/sys", "sysfs", 0, nullptr), 0) << std::strerror(errno);
    // Where the link is a veth pair, its peer must not be the first up link.
    if (testsupport::Shell("ip link show kvd0p").rfind("ERR", 0) != 0) Ip("ip link set kvd0p down");
    Ip("ip link set kvd0 down");
    Ip("ip link set kvd0 address 02:11:22:33:44:55");
    Ip("ip link set kvd0 up");
    Ip("ip addr add 198.51.100.7/24 dev kvd0");
    Ip("ip addr add 198.51.100.8/24 dev kvd0");
    std::string ip, mac;
    EXPECT_EQ(tracking::GetIpAndMacAddress(ip, mac), "WIFI");
    EXPECT_EQ(ip, "198.51.100.8");
    EXPECT_EQ(mac, "02:11:22:33:44:55");
    EXPECT_EQ(tracking::GetDeviceID(), "02:11:22:33:44:55");

    Ip("ip addr flush dev kvd0");
    tracking::GetIpAndMacAddress(ip, mac);
    EXPECT_EQ(ip, "error");
    EXPECT_EQ(mac, "02:11:22:33:44:55");

    Ip("ip link del kvd0");
    EXPECT_EQ(tracking::GetIpAndMacAddress(ip, mac), "WIFI");
    EXPECT_EQ(ip, "error");
    EXPECT_EQ(mac, "macos_macaddr");
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
  // The missing interface's line, with a line end.
  EXPECT_NE(r.child.out.find("Error: if_nametoindex error\n"), std::string::npos) << r.child.out;
  EXPECT_EQ(r.child.out.find("/n"), std::string::npos) << r.child.out;
}

TEST(SystemInfoTest, OsAndComputerName) {
  platform::ScopedSystemVersion version({13, 4, 1});
  std::string name, text;
  tracking::GetOsNameAndVersion(name, text);
  EXPECT_EQ(name, "MacOS");
  EXPECT_EQ(text, "MacOS 13.4.1");
  utsname info{};
  ASSERT_EQ(::uname(&info), 0);
  EXPECT_EQ(tracking::GetCurrentComputerName(), info.nodename);
  EXPECT_EQ(tracking::GetCpuInfo(), "");
}

TEST(SystemInfoTest, Language) {
  struct Case {
    std::optional<std::string> language, lc_all, lc_messages, lang;
    std::string result;
  };
  const Case cases[] = {
      {"de_DE:en", "fr_FR.UTF-8", std::nullopt, std::nullopt, "de-DE"},
      {std::nullopt, std::nullopt, std::nullopt, "fr_FR.UTF-8", "fr-FR"},
      {"", std::nullopt, "it_IT@euro", "fr_FR", "it-IT"},
      {std::nullopt, std::nullopt, std::nullopt, "C", "en"},
      {std::nullopt, "POSIX", std::nullopt, std::nullopt, "en"},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "en"},
  };
  for (const auto& c : cases) {
    testsupport::EnvGuard a("LANGUAGE", c.language), b("LC_ALL", c.lc_all), d("LC_MESSAGES", c.lc_messages),
        e("LANG", c.lang);
    EXPECT_EQ(tracking::GetLanguage(), c.result) << c.language.value_or("-") << " " << c.lang.value_or("-");
  }
}

TEST(SystemInfoTest, ModelAndBrandFromTheModelFile) {
  struct Case {
    std::optional<std::string> content;  // nullopt: no file
    std::string model, brand;
  };
  const Case cases[] = {
      {"MacBookPro18,1\n", "MacBookPro18,1", "MacBookPro"},
      {"MacBookAir10,1", "MacBookAir10,1", "MacBookAir"},
      {"Macmini9,1\n", "Macmini9,1", "MacBook"},
      {"", "MacBook", "MacBook"},
      {std::nullopt, "MacBook", "MacBook"},
  };
  testsupport::TempDir dir;
  const auto saved = tracking::GetSystemInfoSettings();
  for (const auto& c : cases) {
    const std::string path = dir.path() + "/product_name";
    std::filesystem::remove(path);
    if (c.content) std::ofstream(path) << *c.content;
    tracking::SystemInfoSettings settings = saved;
    settings.model_path = path;
    tracking::SetSystemInfoSettings(settings);
    EXPECT_EQ(tracking::GetDeviceModel(), c.model) << c.model;
    EXPECT_EQ(tracking::GetDeviceBrand(), c.brand) << c.model;
  }
  tracking::SetSystemInfoSettings(saved);
}

TEST(SystemInfoTest, TempDirIsPrivate) {
  testsupport::TempDir dir;
  testsupport::EnvGuard tmp("TMPDIR", dir.path());
  const std::string folder = tracking::GetTempDir();
  EXPECT_EQ(folder, dir.path() + "/event_tracking-" + std::to_string(::getuid()) + "/");
  struct stat st {};
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::getuid());
  EXPECT_EQ(tracking::GetTempDir(), folder);
  EXPECT_TRUE(tracking::CheckFileExists(folder));
  std::ofstream(folder + "f") << "x";
  EXPECT_TRUE(tracking::RemoveFile(folder + "f"));
  EXPECT_FALSE(tracking::RemoveFile(folder + "f"));
  EXPECT_FALSE(tracking::CheckFileExists(folder + "f"));
}

TEST(SystemInfoTest, TempDirAvoidsAPlantedSymlink) {
  testsupport::TempDir dir;
  const std::string target = dir.path() + "/target";
  ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
  // Its mode as checked below, whatever the umask.
  ASSERT_EQ(::chmod(target.c_str(), 0755), 0);
  const std::string name = dir.path() + "/event_tracking-" + std::to_string(::getuid());
  ASSERT_EQ(::symlink(target.c_str(), name.c_str()), 0);
  testsupport::EnvGuard tmp("TMPDIR", dir.path());
  const std::string folder = tracking::GetTempDir();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder, name + "/");
  EXPECT_EQ(folder.back(), '/');
  struct stat st {};
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(tracking::GetTempDir(), folder);
  ASSERT_EQ(::lstat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  EXPECT_TRUE(std::filesystem::is_empty(target));
}

}  // namespace
