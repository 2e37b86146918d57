// The colour profile and the virtual-screen test against a private Xvfb.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QString>
#include <fstream>
#include <iterator>

#include "icc_fixture.h"
#include "platform/display_list.h"
#include "testsupport/env_guard.h"
#include "testsupport/temp_dir.h"
#include "utils/app_utils.h"
#include "utils/process_info.h"
#include "x11rig/test_client.h"
#include "x11rig/xvfb_environment.h"

// Xlib last: its macros clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

static auto* const kProfileXvfb = x11rig::SharedXvfb();

namespace {

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(X11ColorProfileTest, RootWindowProfileIsKeptInAPrivateFile) {
  testsupport::TempDir cache("cache");
  testsupport::EnvGuard xdg("XDG_CACHE_HOME", cache.path());
  x11rig::TestClient client;
  Display* d = client.display();
  const Atom icc = XInternAtom(d, "_ICC_PROFILE", False);
  XDeleteProperty(d, DefaultRootWindow(d), icc);
  client.Sync();
  EXPECT_EQ(ProcessInfo::GetIccFilePath(), L"");

  const auto profile = apptest::MakeProfile(L"KV Test Display");
  XChangeProperty(d, DefaultRootWindow(d), icc, XA_CARDINAL, 8, PropModeReplace, profile.data(), int(profile.size()));
  client.Sync();
  const std::wstring path = ProcessInfo::GetIccFilePath();
  ASSERT_FALSE(path.empty());
  const std::string file = QString::fromStdWString(path).toStdString();
  EXPECT_EQ(file.rfind(cache.path() + "/", 0), 0u) << file;
  EXPECT_EQ(ReadAll(file), profile);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(ProcessInfo::GetIccConfigName(path), L"KV Test Display");

  XDeleteProperty(d, DefaultRootWindow(d), icc);
  client.Sync();
  EXPECT_EQ(ProcessInfo::GetIccFilePath(), L"");
}

TEST(X11VirtualScreenTest, XvfbMonitorsAreNotVirtual) {
  auto displays = platform::DisplayList::Get()->Displays();
  ASSERT_EQ(displays.size(), 2u);
  for (const auto& display : displays) EXPECT_FALSE(utils::IsVirtualScreen(display.id, display.name)) << display.name;
}

}  // namespace
