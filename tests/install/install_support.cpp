#include "install_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "testsupport/dns_fixture.h"
#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"
#include "testsupport/program_folders.h"
#include "testsupport/wait.h"

namespace kvinstall {

namespace fs = std::filesystem;

namespace {

bool g_update_host_resolves = false;

std::string Joined(const std::vector<std::string>& argv) {
  std::string out;
  for (const auto& a : argv) out += (out.empty() ? "" : " ") + a;
  return out;
}

// Runs a built consumer with an empty environment but for LD_LIBRARY_PATH,
// the prefix's library folder (the installed libraries have no run path: the
// libraries they need come from the loader's folders, as those of the
// system's packages) and checks its lines and, for the logger, the line in
// its run file. True when it ran and printed all.
bool CheckConsumer(const Consumer& c, const std::string& program, const std::string& log_dir,
                   const std::string& library_dir) {
  SCOPED_TRACE(program);
  fs::create_directories(log_dir);
  std::vector<std::string> argv{"env", "-i", "LD_LIBRARY_PATH=" + library_dir, program};
  for (const auto& a : c.args) argv.push_back(Replace(a, "<log>", log_dir));
  const auto result = RunProgram(argv);
  EXPECT_TRUE(result.Ok()) << Joined(argv) << "\nexit " << result.exit_code << "\n" << result.out << result.err;
  bool ok = result.Ok();
  for (const auto& line : c.lines) {
    const bool printed = result.out.find(Replace(line, "<log>", log_dir) + "\n") != std::string::npos;
    EXPECT_TRUE(printed) << line << "\n" << result.out;
    ok = ok && printed;
  }
  if (std::string(c.library) != "kvlog") return ok;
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
  return ok && files == 1;
}

bool Inside(const std::string& path, const std::string& root) {
  const std::string real = fs::canonical(path).string();
  const std::string top = fs::canonical(root).string() + "/";
  return real.rfind(top, 0) == 0;
}

}  // namespace

testsupport::ChildResult RunProgram(const std::vector<std::string>& argv) {
  return testsupport::ChildProcess::Spawn(argv)->Wait();
}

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

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::set<std::string> Tree(const std::string& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    // Lexically: a link is named by its own path, not its target's.
    if (e.is_regular_file() || e.is_symlink()) out.insert(e.path().lexically_relative(root).string());
  }
  return out;
}

std::vector<std::string> PkgConfig(const std::string& pkgconfig_dir, const std::string& what, const std::string& lib,
                                   const std::string& sysroot) {
  std::vector<std::string> argv{"env", "PKG_CONFIG_PATH=" + pkgconfig_dir};
  if (!sysroot.empty()) argv.push_back("PKG_CONFIG_SYSROOT_DIR=" + sysroot);
  for (const auto& a : {std::string("pkg-config"), what, lib}) argv.push_back(a);
  return Words(MustRun(argv));
}

const std::vector<Consumer> kConsumers = {
    {"kvlog", {}, {"<log>", "a line from outside the tree"}, {"dir=<log>"}},
    {"tracyaddon", {}, {}, {"parameter=0 consumer_gain 3", "value=42"}},
    // It includes SQLite's header and links SQLite itself: the header is
    // SQLite's own, of the library's version.
    {"qlink_base",
     {"sqlite3"},
     {},
     {"init=0 appid=consumer-app online=0", "version=fix-macos/3.4.3.611-5160a6d",
      R"(json={"init":0,"version":"fix-macos/3.4.3.611-5160a6d"})", "sqlite header=library", "destroy=0"}},
    {"qlink_im",
     {},
     {},
     {"argument=argument unfair or wrong.", "unknown=(err no msg.)", "content=1", "text=hello",
      "method=singleChat text=hello"}},
};

std::set<std::string> BuildAndRunWithPkgConfig(const std::string& prefix, const std::string& work,
                                               const std::string& sysroot) {
  std::set<std::string> ran;
  fs::create_directories(work);
  const std::string pc_dir = sysroot + prefix + "/" + kLibDir + "/pkgconfig";
  for (const auto& c : kConsumers) {
    SCOPED_TRACE(c.library);
    // The file names its prefix as it is, no path relative to the file.
    const std::string pc = ReadAll(pc_dir + "/" + c.library + ".pc");
    EXPECT_EQ(pc.rfind("prefix=" + prefix + "\nlibdir=${prefix}/" + kLibDir + "\n", 0), 0u) << pc;
    EXPECT_EQ(pc.find(".."), std::string::npos) << pc;
    EXPECT_EQ(pc.find("pcfiledir"), std::string::npos) << pc;

    const std::string program = work + "/" + c.library + "_consumer";
    std::vector<std::string> argv{"c++", "-std=c++17", std::string(KV_CONSUMERS_DIR) + "/" + c.library + "_consumer.cpp",
                                  "-o", program};
    for (const char* what : {"--cflags", "--libs"}) {
      for (const auto& f : PkgConfig(pc_dir, what, c.library, sysroot)) argv.push_back(f);
      for (const auto& package : c.packages)
        for (const auto& f : PkgConfig("", what, package)) argv.push_back(f);
    }
    const auto libdir = PkgConfig(pc_dir, "--variable=libdir", c.library, sysroot);
    EXPECT_EQ(libdir.size(), 1u);
    if (libdir.size() != 1) continue;
    EXPECT_EQ(libdir[0], sysroot + prefix + "/" + kLibDir);
    argv.push_back("-Wl,-rpath," + libdir[0]);
    MustRun(argv);
    if (CheckConsumer(c, program, work + "/log-" + c.library, libdir[0])) ran.insert(c.library);
  }
  return ran;
}

std::set<std::string> BuildAndRunWithFindPackage(const std::string& prefix, const std::string& work) {
  MustRun({"cmake", "-S", KV_CONSUMERS_DIR, "-B", work, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
           "-DCMAKE_CXX_COMPILER=c++", "-DCMAKE_PREFIX_PATH=" + prefix});
  MustRun({"cmake", "--build", work});
  // Each imported target names the prefix's library, not the build tree's.
  const std::string rules = ReadAll(work + "/build.ninja");
  EXPECT_EQ(rules.find(KV_BUILD_DIR "/libs"), std::string::npos);
  EXPECT_NE(rules.find(fs::canonical(prefix).string() + "/" + kLibDir + "/libkvlog.so"), std::string::npos);
  std::set<std::string> ran;
  for (const auto& c : kConsumers) {
    if (CheckConsumer(c, work + "/" + c.library + "_consumer", work + "/log-" + c.library, prefix + "/" + kLibDir)) {
      ran.insert(c.library);
    }
  }
  return ran;
}

std::set<std::string> ConsumerNames() {
  std::set<std::string> names;
  for (const auto& c : kConsumers) names.insert(c.library);
  return names;
}

void CheckLoadedObjects(const std::string& program, const std::string& root, const std::string& library_path) {
  const std::string real = fs::canonical(program).string();
  const std::vector<std::pair<std::string, std::vector<std::string>>> ways = {
      {"started", {"env", "-i", "LD_TRACE_LOADED_OBJECTS=1", program}},
      {"ldd of " + program, {"env", "-i", "/usr/bin/ldd", program}},
      {"ldd of " + real, {"env", "-i", "/usr/bin/ldd", real}},
  };
  for (auto [way, argv] : ways) {
    if (!library_path.empty()) argv.insert(argv.begin() + 2, "LD_LIBRARY_PATH=" + library_path);
    SCOPED_TRACE(way);
    const std::string loaded = MustRun(argv);
    EXPECT_EQ(loaded.find("not found"), std::string::npos) << loaded;
    EXPECT_EQ(loaded.find(KV_BUILD_DIR), std::string::npos) << loaded;
    EXPECT_EQ(loaded.find("libqlink"), std::string::npos) << loaded;
    for (const char* lib : {"libkvlog.so.1 => ", "libtracyaddon.so.1 => ", "libcorvane_frame.so => ",
                            "libcorvane_app.so => "}) {
      const size_t at = loaded.find(lib);
      ASSERT_NE(at, std::string::npos) << lib << "\n" << loaded;
      const std::string path = Words(loaded.substr(at + std::string(lib).size()))[0];
      EXPECT_TRUE(Inside(path, root)) << path;
    }
  }
}

std::string EnterTestNetwork(const std::string& link) {
  std::string reason = testsupport::EnterNetworkNamespace(link);
  if (reason.empty()) {
    // The resolver's AI_ADDRCONFIG answers only where some link besides lo
    // holds an address of the family.
    const std::string out = testsupport::Shell("ip addr add 10.213.0.1/24 dev " + link + " 2>&1");
    if (out.rfind("ERR ", 0) == 0) reason = "cannot address " + link + ": " + out;
  }
  if (reason.empty()) reason = testsupport::EnterMountNamespace();
  if (reason.empty()) {
    reason = testsupport::BindMountText("127.0.0.1 localhost\n::1 localhost\n127.0.0.1 update.corvane.example\n",
                                        "/etc/hosts");
  }
  g_update_host_resolves = reason.empty();
  return reason;
}

void CheckProgramRuns(const std::string& program, const std::string& run_root, const std::string& path,
                      const std::string& library_path) {
  testsupport::MakeProgramFolders(run_root);
  std::vector<std::string> argv{"env", "-i", "QT_QPA_PLATFORM=offscreen", "KVLOG_LEVEL=info"};
  if (!library_path.empty()) argv.push_back("LD_LIBRARY_PATH=" + library_path);
  auto env = testsupport::ProgramFolderEnvironment(run_root);
  if (!path.empty()) env["PATH"] = path + ":" + env["PATH"];
  for (const auto& [name, value] : env) argv.push_back(name + "=" + value);
  argv.push_back(program);
  auto child = testsupport::ChildProcess::Spawn(argv);
  ASSERT_TRUE(child->WaitForPort(7432, std::chrono::seconds(60))) << child->Wait().out << child->Wait().err;
  auto log = [&] {
    std::string text;
    for (const auto& e : fs::directory_iterator(run_root + "/log")) text += ReadAll(e.path().string());
    return text;
  };
  // The first update query once the service's name resolves reads the
  // update configuration beside the program: it names the client, or says
  // which file it could not open.
  const bool read = g_update_host_resolves && testsupport::WaitFor(
      [&] {
        const std::string text = log();
        return text.find("App Name: ") != std::string::npos ||
               text.find("Open version config failed") != std::string::npos;
      },
      std::chrono::seconds(90));
  const auto& result = child->Stop(std::chrono::seconds(30));
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << " signal " << result.signal << "\n" << result.err;
  const std::string text = log();
  if (g_update_host_resolves) {
    EXPECT_TRUE(read) << text;
    EXPECT_NE(text.find("App Name: \"ZentorShare\""), std::string::npos) << text;
  }
  EXPECT_EQ(text.find("Open version config failed"), std::string::npos) << text;
  EXPECT_NE(text.find("app version = "), std::string::npos) << text;
  EXPECT_NE(text.find("join end"), std::string::npos) << text;
}

void ExpectDebugInformationOnShippedObjects(const std::string& build, bool shipped_g) {
  std::istringstream in(ReadAll(build + "/compile_commands.json"));
  int shipped = 0;
  int others = 0;
  auto has = [](const std::vector<std::string>& words, const char* word) {
    return std::find(words.begin(), words.end(), word) != words.end();
  };
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"command\":") == std::string::npos) continue;
    const auto words = Words(line);
    const auto o = std::find(words.begin(), words.end(), "-o");
    ASSERT_TRUE(o != words.end() && o + 1 != words.end()) << line;
    const std::string object = *(o + 1);
    auto starts = [&](const char* head) { return object.rfind(head, 0) == 0; };
    if (starts("libs/kvlog/CMakeFiles/kvlog.dir/") || starts("libs/qlink_base/CMakeFiles/qlink_base.dir/") ||
        starts("src/CMakeFiles/corvane_app.dir/") || starts("src/CMakeFiles/CorvaneClient.dir/")) {
      ++shipped;
      EXPECT_EQ(has(words, "-g"), shipped_g) << object;
    } else if (starts("tests/") || starts("bench/") || object.find("_test.dir/") != std::string::npos) {
      ++others;
      EXPECT_FALSE(has(words, "-g")) << object;
    }
  }
  EXPECT_GT(shipped, 5);
  EXPECT_GT(others, 50);
}

void ExpectDebugFileOf(const std::string& object, const std::string& root, bool debug_info) {
  const std::string notes = MustRun({"readelf", "-n", object});
  const size_t id = notes.find("Build ID: ");
  ASSERT_NE(id, std::string::npos) << object;
  const std::string build_id = Words(notes.substr(id + 10))[0];
  const std::string debug =
      root + "/usr/lib/debug/.build-id/" + build_id.substr(0, 2) + "/" + build_id.substr(2) + ".debug";
  ASSERT_TRUE(std::filesystem::is_regular_file(debug)) << object << ": no " << debug;
  const std::string sections = MustRun({"readelf", "-S", "-W", debug});
  EXPECT_NE(sections.find(" .symtab "), std::string::npos) << debug;
  EXPECT_EQ(sections.find(" .debug_info ") != std::string::npos, debug_info) << debug;
  EXPECT_EQ(sections.find(" .debug_line ") != std::string::npos, debug_info) << debug;
  if (!debug_info) return;
  // The compiler's options as the debug information records them.
  std::istringstream strings(MustRun({"readelf", "-p", ".debug_str", debug}));
  int units = 0;
  for (std::string line; std::getline(strings, line);) {
    if (line.find("GNU C") == std::string::npos) continue;
    ++units;
    const auto words = Words(line);
    EXPECT_NE(std::find(words.begin(), words.end(), "-g"), words.end()) << line;
    EXPECT_NE(std::find(words.begin(), words.end(), "-O2"), words.end()) << line;
  }
  EXPECT_GT(units, 0) << debug;
}

}  // namespace kvinstall
