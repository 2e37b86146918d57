// The tree as a user installs it: cmake --install into a temporary prefix,
// the libraries' files, headers, pkg-config and CMake packages, programs
// built outside the tree against them, the installed program started from
// the prefix, and the program's Debian package (package_test covers them all).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "install_support.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/network_namespace.h"
#include "testsupport/program_folders.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace {

namespace fs = std::filesystem;
using namespace kvinstall;

std::string g_namespace_note;

struct Library {
  const char* name;      // lib<name>.so, <name>.pc
  const char* package;   // find_package name and target namespace
  const char* root;      // the include folder callers get, under the prefix
  const char* headers;   // the folder callers name, under root
  std::vector<const char*> header_files;
};

const Library kLibraries[] = {
    {"kvlog", "KvLog", "include", "kvlog", {"log.h", "log_fmt.h"}},
    {"tracyaddon",
     "TracyAddon",
     "include/tracyaddon",
     "tracyplus",
     {"persisted_names.h", "profiler.h", "tracy_addon.h"}},
    {"qlink_base",
     "QlinkBase",
     "include",
     "qlink_base",
     {"api.h", "app_status.h", "handler.h", "impl_log.h", "impl_monitor.h", "impl_sqlite.h", "log_types.h",
      "ms_common.h", "nub_json.h", "nub_md5.h", "nub_pack.h", "nub_string.h", "nub_thread.h", "nub_uuid.h",
      "route.h", "rtmp_records.h", "rtp_records.h", "sqlite_result.h"}},
    {"qlink_im",
     "QlinkIm",
     "include",
     "qlink_im",
     {"im_api.h", "im_api_conv.h", "im_api_group.h", "im_api_room.h", "im_common.h", "im_serial.h",
      "im_sync.h"}},
};

// One installed prefix for the whole binary.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<testsupport::TempDir>("kvinstall");
    prefix_ = dir_->path() + "/P";
    const auto result = RunProgram({"cmake", "--install", KV_BUILD_DIR, "--prefix", prefix_});
    install_ok_ = result.Ok();
    install_log_ = result.out + result.err;
  }
  static void TearDownTestSuite() { dir_.reset(); }

  void SetUp() override { ASSERT_TRUE(install_ok_) << install_log_; }

  static std::string P(const std::string& sub) { return prefix_ + "/" + sub; }
  static std::string Scratch(const std::string& sub) {
    const std::string path = dir_->path() + "/" + sub;
    fs::create_directories(path);
    return path;
  }
  static std::vector<std::string> PkgConfig(const std::string& what, const std::string& lib) {
    return kvinstall::PkgConfig(P("lib/pkgconfig"), what, lib);
  }

  static std::unique_ptr<testsupport::TempDir> dir_;
  static std::string prefix_;
  static bool install_ok_;
  static std::string install_log_;
};

std::unique_ptr<testsupport::TempDir> Installed::dir_;
std::string Installed::prefix_;
bool Installed::install_ok_ = false;
std::string Installed::install_log_;

TEST_F(Installed, LibrariesAreVersionedWithTheirPackagesAndNothingElse) {
  for (const auto& lib : kLibraries) {
    SCOPED_TRACE(lib.name);
    const std::string base = P(std::string("lib/lib") + lib.name + ".so");
    ASSERT_TRUE(fs::is_regular_file(base + ".1.0.0"));
    ASSERT_TRUE(fs::is_symlink(base + ".1"));
    EXPECT_EQ(fs::read_symlink(base + ".1").string(), std::string("lib") + lib.name + ".so.1.0.0");
    ASSERT_TRUE(fs::is_symlink(base));
    EXPECT_EQ(fs::read_symlink(base).string(), std::string("lib") + lib.name + ".so.1");
    const std::string dynamic = MustRun({"readelf", "-d", base + ".1.0.0"});
    EXPECT_NE(dynamic.find(std::string("Library soname: [lib") + lib.name + ".so.1]"), std::string::npos) << dynamic;
    EXPECT_TRUE(fs::is_regular_file(P(std::string("lib/pkgconfig/") + lib.name + ".pc")));
    const std::string cmake_dir = P(std::string("lib/cmake/") + lib.package + "/");
    EXPECT_TRUE(fs::is_regular_file(cmake_dir + lib.package + "Config.cmake"));
    EXPECT_TRUE(fs::is_regular_file(cmake_dir + lib.package + "ConfigVersion.cmake"));
    // Exactly the public headers.
    std::set<std::string> expected(lib.header_files.begin(), lib.header_files.end());
    EXPECT_EQ(Tree(P(std::string(lib.root) + "/" + lib.headers)), expected);
  }
  // The controls that exist for tests stay out of the installed base library.
  const std::string symbols = MustRun({"nm", "-D", "--defined-only", P("lib/libqlink_base.so.1")});
  for (const char* hook : {"dv_set_random_source", "dv_set_verify_clock", "dv_tls_set_keys",
                           "SSL_CTX_dv_set_server_suite"})
    EXPECT_EQ(symbols.find(hook), std::string::npos) << hook;
  EXPECT_NE(symbols.find("SSL_connect"), std::string::npos);
  // Only the four libraries' headers are installed.
  std::set<std::string> folders;
  for (const auto& e : fs::directory_iterator(P("include"))) folders.insert(e.path().filename().string());
  EXPECT_EQ(folders, (std::set<std::string>{"kvlog", "qlink_base", "qlink_im", "tracyaddon"}));
  // No test peer, benchmark, fuzz target or test binary anywhere.
  for (const auto& file : Tree(prefix_)) {
    for (const char* word : {"test", "peer", "bench", "fuzz", "probe", "hooks"})
      EXPECT_EQ(file.find(word), std::string::npos) << file;
  }
}

TEST_F(Installed, EveryHeaderCompilesAlone) {
  const std::string work = Scratch("headers");
  int checked = 0;
  for (const auto& lib : kLibraries) {
    // The prefix's include folder and the dependencies' folders, nothing
    // of the tree.
    std::vector<std::string> cflags;
    bool prefix_include = false;
    for (const auto& f : PkgConfig("--cflags", lib.name)) {
      EXPECT_EQ(f.find(KV_SOURCE_DIR), std::string::npos) << f;
      EXPECT_EQ(f.find(KV_BUILD_DIR), std::string::npos) << f;
      if (f.rfind("-I", 0) == 0 && fs::equivalent(f.substr(2), P(lib.root))) {
        prefix_include = true;
      } else {
        cflags.push_back(f);
      }
    }
    EXPECT_TRUE(prefix_include) << lib.name;
    for (const auto& e : fs::directory_iterator(P(std::string(lib.root) + "/" + lib.headers))) {
      const std::string header = std::string(lib.headers) + "/" + e.path().filename().string();
      SCOPED_TRACE(header);
      const std::string source = work + "/" + std::to_string(checked) + ".cpp";
      std::ofstream(source) << "#include <" << header << ">\n";
      std::vector<std::string> argv{"c++", "-std=c++17", "-fsyntax-only", "-Wall", "-Werror", "-I" + P(lib.root)};
      argv.insert(argv.end(), cflags.begin(), cflags.end());
      argv.push_back(source);
      MustRun(argv);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 30);
}

TEST_F(Installed, ConsumersBuiltWithPkgConfig) { BuildAndRunWithPkgConfig(prefix_, Scratch("pkgconfig")); }

TEST_F(Installed, ConsumersBuiltWithFindPackage) { BuildAndRunWithFindPackage(prefix_, Scratch("cmake")); }

TEST_F(Installed, ProgramStartsFromThePrefix) {
  // bin/CorvaneClient links to the program in its own folder, which holds
  // its update configuration in Resources beside bin; nothing in P/Resources.
  const std::string program = P("bin/CorvaneClient");
  ASSERT_TRUE(fs::is_symlink(program));
  EXPECT_EQ(fs::read_symlink(program).string(), "../lib/corvane-client/bin/CorvaneClient");
  ASSERT_TRUE(fs::is_regular_file(program));
  EXPECT_TRUE(fs::is_regular_file(P("lib/corvane-client/Resources/VersionConfig.json")));
  EXPECT_FALSE(fs::exists(P("Resources")));
  EXPECT_TRUE(fs::is_regular_file(P("share/applications/corvane-client.desktop")));
  EXPECT_TRUE(fs::is_regular_file(P("share/pixmaps/corvane-client.png")));
  const std::string desktop = ReadAll(P("share/applications/corvane-client.desktop"));
  EXPECT_NE(desktop.find("\nExec=CorvaneClient"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nIcon=corvane-client\n"), std::string::npos) << desktop;

  // Every library of the tree resolves inside the prefix, none is missing.
  CheckLoadedObjects(program, prefix_);
  // Started offscreen in folders of its own, through the link.
  CheckProgramRuns(program, Scratch("run"));
}

TEST_F(Installed, DebianPackageOfTheProgram) {
  const std::string work = Scratch("deb");
  MustRun({"cpack", "-G", "DEB", "--config", std::string(KV_BUILD_DIR) + "/CPackConfig.cmake", "-B", work, "-D",
           "CPACK_COMPONENTS_ALL=corvane_client"});
  const std::string deb = work + "/corvane-client_" KV_DEB_VERSION "_" KV_DEB_ARCH ".deb";
  ASSERT_TRUE(fs::is_regular_file(deb)) << deb;

  const std::string info = MustRun({"dpkg-deb", "--info", deb});
  EXPECT_NE(info.find(" Package: corvane-client\n"), std::string::npos) << info;
  EXPECT_NE(info.find(" Version: " KV_DEB_VERSION "\n"), std::string::npos) << info;
  EXPECT_NE(info.find(" Architecture: " KV_DEB_ARCH "\n"), std::string::npos) << info;
  const size_t depends = info.find(" Depends: ");
  ASSERT_NE(depends, std::string::npos) << info;
  const std::string line = info.substr(depends + 10, info.find('\n', depends) - depends - 10);
  // Computed from the binaries: the C library and Qt at least; the two
  // libraries of the tree it links, in their own packages; and the codec
  // library opened at run time.
  EXPECT_NE(line.find("libc6"), std::string::npos) << line;
  EXPECT_NE(line.find("libqt5widgets5"), std::string::npos) << line;
  EXPECT_NE(line.find("libavcodec"), std::string::npos) << line;
  EXPECT_NE(line.find("libkvlog1 (= " KV_DEB_VERSION ")"), std::string::npos) << line;
  EXPECT_NE(line.find("libtracyaddon1 (= " KV_DEB_VERSION ")"), std::string::npos) << line;

  const std::string contents = MustRun({"dpkg-deb", "--contents", deb});
  for (const char* path : {"./usr/bin/CorvaneClient -> ../lib/corvane-client/bin/CorvaneClient",
                           "./usr/lib/corvane-client/bin/CorvaneClient",
                           "./usr/lib/corvane-client/Resources/VersionConfig.json",
                           "./usr/share/applications/corvane-client.desktop", "./usr/share/pixmaps/corvane-client.png",
                           "./usr/lib/corvane-client/libcorvane_app.so", "./usr/share/doc/corvane-client/copyright"})
    EXPECT_NE(contents.find(std::string(path) + "\n"), std::string::npos) << path << "\n" << contents;
  // The libraries and their development files are other packages'.
  for (const char* path : {"./usr/lib/lib", "./usr/include/", "./usr/lib/pkgconfig/", "./usr/lib/cmake/",
                           "./usr/Resources/"})
    EXPECT_EQ(contents.find(path), std::string::npos) << path << "\n" << contents;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!::testing::GTEST_FLAG(list_tests)) g_namespace_note = EnterTestNetwork("kvi0");
  if (!g_namespace_note.empty()) std::cerr << "on the machine's loopback: " << g_namespace_note << "\n";
  return RUN_ALL_TESTS();
}
