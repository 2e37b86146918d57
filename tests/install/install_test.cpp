// The tree as a user installs it: cmake --install into a temporary prefix,
// the libraries' files, headers, pkg-config and CMake packages, programs
// built outside the tree against them, and the installed program started
// from the prefix (package_test checks the Debian packages).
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
#include "testsupport/ports.h"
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
     {"profiler.h", "tracy_addon.h"}},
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
     {"im_api.h", "im_api_conv.h", "im_api_group.h", "im_api_room.h", "im_common.h", "im_serial.h"}},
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
    return kvinstall::PkgConfig(P(kLibDir + "/pkgconfig"), what, lib);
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
    const std::string base = P(kLibDir + "/lib" + lib.name + ".so");
    ASSERT_TRUE(fs::is_regular_file(base + ".1.0.0"));
    ASSERT_TRUE(fs::is_symlink(base + ".1"));
    EXPECT_EQ(fs::read_symlink(base + ".1").string(), std::string("lib") + lib.name + ".so.1.0.0");
    ASSERT_TRUE(fs::is_symlink(base));
    EXPECT_EQ(fs::read_symlink(base).string(), std::string("lib") + lib.name + ".so.1");
    const std::string dynamic = MustRun({"readelf", "-d", base + ".1.0.0"});
    EXPECT_NE(dynamic.find(std::string("Library soname: [lib") + lib.name + ".so.1]"), std::string::npos) << dynamic;
    EXPECT_TRUE(fs::is_regular_file(P(kLibDir + "/pkgconfig/" + lib.name + ".pc")));
    const std::string cmake_dir = P(kLibDir + "/cmake/" + lib.package + "/");
    EXPECT_TRUE(fs::is_regular_file(cmake_dir + lib.package + "Config.cmake"));
    EXPECT_TRUE(fs::is_regular_file(cmake_dir + lib.package + "ConfigVersion.cmake"));
    // Exactly the public headers.
    std::set<std::string> expected(lib.header_files.begin(), lib.header_files.end());
    EXPECT_EQ(Tree(P(std::string(lib.root) + "/" + lib.headers)), expected);
  }
  // The controls that exist for tests stay out of the installed base library.
  const std::string symbols = MustRun({"nm", "-D", "--defined-only", P(kLibDir + "/libqlink_base.so.1")});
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
  EXPECT_EQ(checked, 28);
}

TEST_F(Installed, ConsumersBuiltWithPkgConfig) {
  EXPECT_EQ(BuildAndRunWithPkgConfig(prefix_, Scratch("pkgconfig")), ConsumerNames());
}

TEST_F(Installed, ConsumersBuiltWithFindPackage) {
  EXPECT_EQ(BuildAndRunWithFindPackage(prefix_, Scratch("cmake")), ConsumerNames());
}

// What each library's .pc file requires: the libraries its installed
// headers include (a consumer's own code calls them inline), and only those;
// nothing privately, since only shared objects are installed.
struct Requirements {
  const char* library;
  std::set<std::string> requires_public;
};

const Requirements kRequirements[] = {
    {"kvlog", {"fmt"}},
    {"tracyaddon", {}},
    {"qlink_base", {"jsoncpp"}},
    {"qlink_im", {"qlink_base", "jsoncpp"}},
};

// The pkg-config package of each outside folder an installed header may
// include from; headers without a folder are the C and C++ libraries'.
const std::map<std::string, std::string> kOutsideFolders = {{"json", "jsoncpp"}, {"fmt", "fmt"}};

TEST_F(Installed, PkgConfigRequiresWhatTheHeadersInclude) {
  const std::set<std::string> own{"kvlog", "tracyplus", "qlink_base", "qlink_im"};
  for (const auto& r : kRequirements) {
    SCOPED_TRACE(r.library);
    const auto& lib = *std::find_if(std::begin(kLibraries), std::end(kLibraries),
                                    [&](const Library& l) { return std::string(l.name) == r.library; });
    const auto requires_public = PkgConfig("--print-requires", r.library);
    const auto requires_private = PkgConfig("--print-requires-private", r.library);
    EXPECT_EQ(std::set<std::string>(requires_public.begin(), requires_public.end()), r.requires_public);
    EXPECT_TRUE(requires_private.empty()) << requires_private[0];
    // The compile flags: the library's own include folder and what its
    // requirements give, nothing of what the shared object links itself
    // (SQLCipher's header folder would hide SQLite's <sqlite3.h>).
    const auto cflags = PkgConfig("--cflags", r.library);
    std::set<std::string> expected{"-I" + P(lib.root)};
    for (const auto& name : r.requires_public)
      for (const auto& f : PkgConfig("--cflags", name)) expected.insert(f);
    EXPECT_EQ(std::set<std::string>(cflags.begin(), cflags.end()), expected);
    for (const auto& f : cflags) {
      EXPECT_EQ(f.find("sqlcipher"), std::string::npos) << f;
      EXPECT_EQ(f.find("SPDLOG"), std::string::npos) << f;
    }
    // Every outside library the headers include is required publicly,
    // directly or through a required library of the tree.
    std::set<std::string> reached(requires_public.begin(), requires_public.end());
    for (const auto& name : requires_public) {
      for (const auto& more : PkgConfig("--print-requires", name)) reached.insert(more);
    }
    for (const auto& e : fs::directory_iterator(P(std::string(lib.root) + "/" + lib.headers))) {
      std::istringstream text(ReadAll(e.path().string()));
      for (std::string line; std::getline(text, line);) {
        if (line.rfind("#include <", 0) != 0) continue;
        const std::string header = line.substr(10, line.find('>') - 10);
        const size_t slash = header.find('/');
        if (slash == std::string::npos) continue;
        const std::string folder = header.substr(0, slash);
        if (own.count(folder)) continue;
        const auto package = kOutsideFolders.find(folder);
        ASSERT_NE(package, kOutsideFolders.end()) << e.path().filename() << ": " << line;
        EXPECT_TRUE(reached.count(package->second)) << e.path().filename() << ": " << line;
      }
    }
  }
}

// A program that links OpenSSL and the base library (built the pkg-config
// way, OpenSSL first) gets OpenSSL's functions for its own calls, although
// the library exports TLS functions of the same names: those carry the
// library's version node, which the program's references do not ask for.
// The library's own TLS connection (to openssl s_server) runs its own code.
TEST_F(Installed, OpenSslAndTheBaseLibraryInOneProgramEachReachItsOwn) {
  const std::string work = Scratch("openssl");
  const std::string program = work + "/openssl_qlink_base_consumer";
  std::vector<std::string> argv{"c++", "-std=c++17",
                                std::string(KV_CONSUMERS_DIR) + "/openssl_qlink_base_consumer.cpp", "-o", program};
  for (const char* what : {"--cflags", "--libs"})
    for (const auto& f : Words(MustRun({"env", "PKG_CONFIG_PATH=" + P(kLibDir + "/pkgconfig"), "pkg-config", what,
                                        "openssl", "qlink_base"})))
      argv.push_back(f);
  argv.push_back("-Wl,-rpath," + P(kLibDir));
  MustRun(argv);

  const std::string fixtures = std::string(KV_SOURCE_DIR) + "/libs/qlink_base/tests/tls/fixtures/";
  uint16_t port = 0;
  std::unique_ptr<testsupport::ChildProcess> server;
  for (int attempt = 0; attempt < 5 && !server; ++attempt) {
    port = testsupport::FreePort();
    server = testsupport::ChildProcess::Spawn(
        {"openssl", "s_server", "-tls1_2", "-accept", "127.0.0.1:" + std::to_string(port), "-cert",
         fixtures + "leaf.pem", "-key", fixtures + "leaf_key_pkcs1.pem", "-cipher",
         "AES128-SHA256:AES128-SHA:@SECLEVEL=0", "-www"});
    if (!server->WaitForPort(port)) server.reset();
  }
  ASSERT_TRUE(server) << "openssl s_server did not start";

  const std::string out =
      MustRun({"env", "-i", program, "https://127.0.0.1:" + std::to_string(port), fixtures + "ca.pem"});
  server->Stop();
  for (const char* line :
       {"sha256=ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", "openssl context=1 min_proto=TLSv1.3",
        "SSL_CTX_new in libssl.so.3", "SHA256 in libcrypto.so.3", "SSL_CTX_new@QLINK_BASE_1 in libqlink_base.so.1",
        "ms::getVersion in libqlink_base.so.1", "version=fix-macos/3.4.3.611-5160a6d", "init=0", "start=0",
        // The HTTP status of s_server's page, read through the library's
        // TLS; the page is no route.
        "status=-1000 http request error: 0|200", "destroy=0"})
    EXPECT_NE(out.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << out;
}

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
  EXPECT_TRUE(fs::is_regular_file(P("share/icons/hicolor/scalable/apps/corvane-client.svg")));
  EXPECT_TRUE(fs::is_regular_file(P("share/icons/hicolor/48x48/apps/corvane-client.png")));
  EXPECT_TRUE(fs::is_regular_file(P("share/metainfo/example.corvane.CorvaneClient.metainfo.xml")));
  EXPECT_TRUE(fs::is_regular_file(P("share/man/man1/CorvaneClient.1.gz")));
  const std::string desktop = ReadAll(P("share/applications/corvane-client.desktop"));
  EXPECT_NE(desktop.find("\nExec=CorvaneClient"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nIcon=corvane-client\n"), std::string::npos) << desktop;

  // Every library of the tree resolves inside the prefix, none is missing.
  CheckLoadedObjects(program, prefix_);
  // Started offscreen in folders of its own, through the link.
  CheckProgramRuns(program, Scratch("run"));
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!::testing::GTEST_FLAG(list_tests)) g_namespace_note = EnterTestNetwork("kvi0");
  if (!g_namespace_note.empty()) std::cerr << "on the machine's loopback: " << g_namespace_note << "\n";
  return RUN_ALL_TESTS();
}
