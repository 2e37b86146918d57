// The tree as a user installs it: cmake --install into a temporary prefix,
// the libraries' files, headers, pkg-config and CMake packages, programs
// built outside the tree against them, the installed program started from
// the prefix, and the Debian package cpack makes.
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

#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/network_namespace.h"
#include "testsupport/ports.h"
#include "testsupport/program_folders.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace {

namespace fs = std::filesystem;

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

testsupport::ChildResult RunProgram(const std::vector<std::string>& argv) {
  return testsupport::ChildProcess::Spawn(argv)->Wait();
}

std::string Joined(const std::vector<std::string>& argv) {
  std::string out;
  for (const auto& a : argv) out += (out.empty() ? "" : " ") + a;
  return out;
}

// Runs argv, failing the case with its output when it does not succeed.
std::string MustRun(const std::vector<std::string>& argv) {
  const auto result = RunProgram(argv);
  EXPECT_TRUE(result.Ok()) << Joined(argv) << "\nexit " << result.exit_code << "\n" << result.out << result.err;
  return result.out;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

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
    return Words(MustRun({"env", "PKG_CONFIG_PATH=" + P("lib/pkgconfig"), "pkg-config", what, lib}));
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

// Every file under root, relative to it.
std::set<std::string> Tree(const std::string& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file() || e.is_symlink()) out.insert(fs::relative(e.path(), root).string());
  }
  return out;
}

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
  EXPECT_EQ(checked, 28);
}

// A consumer's expected output lines.
struct Consumer {
  const char* library;
  std::vector<std::string> args;
  std::vector<std::string> lines;
};

const Consumer kConsumers[] = {
    {"kvlog", {"<log>", "a line from outside the tree"}, {"dir=<log>"}},
    {"tracyaddon", {}, {"parameter=0 consumer_gain 3", "value=42"}},
    {"qlink_base",
     {},
     {"init=0 appid=consumer-app online=0", "version=fix-macos/3.4.3.611-5160a6d",
      R"(json={"init":0,"version":"fix-macos/3.4.3.611-5160a6d"})", "destroy=0"}},
    {"qlink_im",
     {},
     {"argument=argument unfair or wrong.", "unknown=(err no msg.)", "content=1", "text=hello",
      "method=singleChat text=hello"}},
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Runs a built consumer with an empty environment (its libraries found
// through its run path into the prefix) and checks its lines and, for the
// logger, the line in its run file.
void CheckConsumer(const Consumer& c, const std::string& program, const std::string& log_dir) {
  SCOPED_TRACE(program);
  fs::create_directories(log_dir);
  std::vector<std::string> argv{"env", "-i", program};
  for (const auto& a : c.args) argv.push_back(Replace(a, "<log>", log_dir));
  const std::string out = MustRun(argv);
  for (const auto& line : c.lines)
    EXPECT_NE(out.find(Replace(line, "<log>", log_dir) + "\n"), std::string::npos) << out;
  if (std::string(c.library) != "kvlog") return;
  int files = 0;
  for (const auto& e : fs::directory_iterator(log_dir)) {
    ++files;
    const std::string name = e.path().filename().string();
    EXPECT_EQ(name.rfind("kvlog_consumer-", 0), 0u) << name;
    const std::string text = ReadAll(e.path().string());
    EXPECT_NE(text.find("[consumer:kvlog_consumer.cpp:"), std::string::npos) << text;
    EXPECT_NE(text.find("a line from outside the tree"), std::string::npos) << text;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(Installed, ConsumersBuiltWithPkgConfig) {
  const std::string work = Scratch("pkgconfig");
  for (const auto& c : kConsumers) {
    SCOPED_TRACE(c.library);
    const std::string program = work + "/" + c.library + "_consumer";
    std::vector<std::string> argv{"c++", "-std=c++17", std::string(KV_CONSUMERS_DIR) + "/" + c.library + "_consumer.cpp",
                                  "-o", program};
    for (const char* what : {"--cflags", "--libs"})
      for (const auto& f : PkgConfig(what, c.library)) argv.push_back(f);
    const auto libdir = PkgConfig("--variable=libdir", c.library);
    ASSERT_EQ(libdir.size(), 1u);
    EXPECT_EQ(fs::canonical(libdir[0]), fs::canonical(P("lib")));
    argv.push_back("-Wl,-rpath," + libdir[0]);
    MustRun(argv);
    CheckConsumer(c, program, work + "/log-" + c.library);
  }
}

TEST_F(Installed, ConsumersBuiltWithFindPackage) {
  const std::string work = Scratch("cmake");
  MustRun({"cmake", "-S", KV_CONSUMERS_DIR, "-B", work, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
           "-DCMAKE_CXX_COMPILER=c++", "-DCMAKE_PREFIX_PATH=" + prefix_});
  MustRun({"cmake", "--build", work});
  // Each imported target names the prefix's library, not the build tree's.
  const std::string cache = ReadAll(work + "/build.ninja");
  EXPECT_EQ(cache.find(KV_BUILD_DIR "/libs"), std::string::npos);
  for (const auto& c : kConsumers) CheckConsumer(c, work + "/" + c.library + "_consumer", work + "/log-" + c.library);
}

// What each library's .pc file requires: publicly, the libraries its
// installed headers include (a consumer's own code calls them inline), and
// only those.
struct Requirements {
  const char* library;
  std::set<std::string> requires_public;
  std::set<std::string> requires_private;
};

const Requirements kRequirements[] = {
    {"kvlog", {"fmt"}, {"spdlog"}},
    {"tracyaddon", {}, {}},
    {"qlink_base", {"jsoncpp"}, {"sqlcipher"}},
    {"qlink_im", {"qlink_base", "jsoncpp"}, {}},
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
    EXPECT_EQ(std::set<std::string>(requires_private.begin(), requires_private.end()), r.requires_private);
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
    for (const auto& f : Words(MustRun({"env", "PKG_CONFIG_PATH=" + P("lib/pkgconfig"), "pkg-config", what, "openssl",
                                        "qlink_base"})))
      argv.push_back(f);
  argv.push_back("-Wl,-rpath," + P("lib"));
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
  const std::string program = P("bin/CorvaneClient");
  ASSERT_TRUE(fs::is_regular_file(program));
  EXPECT_TRUE(fs::is_regular_file(P("share/applications/corvane-client.desktop")));
  EXPECT_TRUE(fs::is_regular_file(P("share/pixmaps/corvane-client.png")));
  EXPECT_TRUE(fs::is_regular_file(P("Resources/VersionConfig.json")));
  const std::string desktop = ReadAll(P("share/applications/corvane-client.desktop"));
  EXPECT_NE(desktop.find("\nExec=CorvaneClient"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nIcon=corvane-client\n"), std::string::npos) << desktop;

  // Every library of the tree resolves inside the prefix, none is missing.
  const std::string loaded = MustRun({"env", "-i", "LD_TRACE_LOADED_OBJECTS=1", program});
  EXPECT_EQ(loaded.find("not found"), std::string::npos) << loaded;
  EXPECT_EQ(loaded.find(KV_BUILD_DIR), std::string::npos) << loaded;
  for (const char* lib : {"libkvlog.so.1 => ", "libtracyaddon.so.1 => ", "libcorvane_frame.so => ",
                          "libcorvane_app.so => "}) {
    const size_t at = loaded.find(lib);
    ASSERT_NE(at, std::string::npos) << lib << "\n" << loaded;
    const std::string path = Words(loaded.substr(at + std::string(lib).size()))[0];
    EXPECT_EQ(fs::canonical(path).string().rfind(fs::canonical(prefix_).string(), 0), 0u) << path;
  }

  // Started offscreen in folders of its own, it serves its local listener
  // and ends cleanly on SIGTERM.
  const std::string root = Scratch("run");
  testsupport::MakeProgramFolders(root);
  std::vector<std::string> argv{"env", "-i", "QT_QPA_PLATFORM=offscreen", "KVLOG_LEVEL=info"};
  for (const auto& [name, value] : testsupport::ProgramFolderEnvironment(root)) argv.push_back(name + "=" + value);
  argv.push_back(program);
  auto child = testsupport::ChildProcess::Spawn(argv);
  ASSERT_TRUE(child->WaitForPort(7432, std::chrono::seconds(60))) << child->Wait().out << child->Wait().err;
  const auto& result = child->Stop(std::chrono::seconds(30));
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << " signal " << result.signal << "\n" << result.err;
  std::string log;
  for (const auto& e : fs::directory_iterator(root + "/log")) log += ReadAll(e.path().string());
  EXPECT_NE(log.find("app version = "), std::string::npos) << log;
  EXPECT_NE(log.find("join end"), std::string::npos) << log;
}

TEST_F(Installed, DebianPackageHoldsTheProgramAndTheLibraries) {
  const std::string work = Scratch("deb");
  MustRun({"cpack", "-G", "DEB", "--config", std::string(KV_BUILD_DIR) + "/CPackConfig.cmake", "-B", work});
  const std::string deb = work + "/corvane-client_" KV_DEB_VERSION "_" KV_DEB_ARCH ".deb";
  ASSERT_TRUE(fs::is_regular_file(deb)) << deb;

  const std::string info = MustRun({"dpkg-deb", "--info", deb});
  EXPECT_NE(info.find(" Package: corvane-client\n"), std::string::npos) << info;
  EXPECT_NE(info.find(" Version: " KV_DEB_VERSION "\n"), std::string::npos) << info;
  EXPECT_NE(info.find(" Architecture: " KV_DEB_ARCH "\n"), std::string::npos) << info;
  const size_t depends = info.find(" Depends: ");
  ASSERT_NE(depends, std::string::npos) << info;
  const std::string line = info.substr(depends + 10, info.find('\n', depends) - depends - 10);
  // Computed from the binaries: the C library and Qt at least; and the codec
  // library opened at run time.
  EXPECT_NE(line.find("libc6"), std::string::npos) << line;
  EXPECT_NE(line.find("libqt5widgets5"), std::string::npos) << line;
  EXPECT_NE(line.find("libavcodec"), std::string::npos) << line;

  const std::string contents = MustRun({"dpkg-deb", "--contents", deb});
  for (const char* path : {"./usr/bin/CorvaneClient", "./usr/share/applications/corvane-client.desktop",
                           "./usr/share/pixmaps/corvane-client.png", "./usr/lib/corvane-client/libcorvane_app.so",
                           "./usr/lib/libkvlog.so.1.0.0", "./usr/lib/libtracyaddon.so.1.0.0",
                           "./usr/lib/libqlink_base.so.1.0.0", "./usr/lib/libqlink_im.so.1.0.0",
                           "./usr/lib/libqlink_base.so.1 -> libqlink_base.so.1.0.0",
                           "./usr/include/qlink_base/api.h", "./usr/lib/pkgconfig/qlink_im.pc"})
    EXPECT_NE(contents.find(std::string(path) + "\n") , std::string::npos) << path << "\n" << contents;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The started program's local listener has a fixed port: a network of the
  // test's own keeps it from any other program's.
  if (!::testing::GTEST_FLAG(list_tests)) g_namespace_note = testsupport::EnterNetworkNamespace("kvi0");
  if (!g_namespace_note.empty()) std::cerr << "on the machine's loopback: " << g_namespace_note << "\n";
  return RUN_ALL_TESTS();
}
