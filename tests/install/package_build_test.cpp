// Builds off the default road, from this source, compared with this build:
// one without the tests (as Debian's nocheck builds), configured, built and
// packed under umask 077, whose packages must equal this build's file for
// file; and objects that name their folders compiled, through ccache and
// without it, in two build folders placed differently against the source,
// which must be the same.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "install_support.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace kvinstall;

// A build folder beside this one: at the same depth against the source, so
// that ccache (keyed on paths relative to the source) serves its compiles.
std::string SiblingFolder(const std::string& suffix) { return std::string(KV_BUILD_DIR) + suffix; }

// A build's jobs: as many as the cores this process may run on (a taskset
// limit counts), never more.
std::string Jobs() {
  cpu_set_t cores;
  const int count = ::sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
  return "-j" + std::to_string(std::max(count, 1));
}

// Removes the folder when the case ends.
struct Folder {
  explicit Folder(std::string p) : path(std::move(p)) { fs::remove_all(path); }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string path;
};

void Configure(const std::string& folder, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> argv{"cmake", "-S", KV_SOURCE_DIR, "-B", folder, "-G", "Ninja", "-DBUILD_TESTING=OFF"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  MustRun(argv);
}

void Pack(const std::string& build, const std::string& debs) {
  MustRun({"cpack", "-G", "DEB", "--config", build + "/CPackConfig.cmake", "-B", debs});
}

// A package's control fields and, per entry, its kind, mode, link target and
// (files) bytes, unpacked under root.
std::map<std::string, std::string> Described(const std::string& deb, const std::string& root) {
  std::map<std::string, std::string> out;
  out["control"] = MustRun({"dpkg-deb", "--field", deb});
  MustRun({"dpkg-deb", "-x", deb, root});
  std::istringstream in(MustRun({"dpkg-deb", "--contents", deb}));
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find(" ./");
    if (at == std::string::npos) continue;
    std::string path = line.substr(at + 3);
    const std::string mode = line.substr(0, line.find(' '));
    std::string value = mode;
    if (mode[0] == '-') value += " " + ReadAll(root + "/" + path);
    if (mode[0] == 'l') value += " " + path.substr(path.find(" -> "));
    out[path.substr(0, path.find(" -> "))] = value;
  }
  return out;
}

std::set<std::string> PackageFiles(const std::string& debs) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(debs)) {
    const std::string ext = e.path().extension().string();
    if (ext == ".deb" || ext == ".ddeb") out.insert(e.path().filename().string());
  }
  return out;
}

TEST(OffTheDefaultRoad, BuildWithoutTestsMakesTheSamePackages) {
  umask(077);
  testsupport::TempDir dir("kvnotest");
  Folder build(SiblingFolder("-notest"));
  // Neither build has debug information (the package builds' is checked on
  // its own below).
  Configure(build.path);
  MustRun({"cmake", "--build", build.path, Jobs()});
  // No test, peer or fuzz replay was built.
  EXPECT_FALSE(fs::exists(build.path + "/tests"));
  EXPECT_FALSE(fs::exists(build.path + "/src/src_fuzz_replay"));
  Pack(build.path, dir.path() + "/notest");
  Pack(KV_BUILD_DIR, dir.path() + "/tested");

  const auto made = PackageFiles(dir.path() + "/notest");
  EXPECT_EQ(made, PackageFiles(dir.path() + "/tested"));
  EXPECT_EQ(made.size(), 14u);
  for (const auto& name : made) {
    SCOPED_TRACE(name);
    const auto notest = Described(dir.path() + "/notest/" + name, dir.path() + "/root-notest");
    const auto tested = Described(dir.path() + "/tested/" + name, dir.path() + "/root-tested");
    std::set<std::string> paths;
    for (const auto& [path, value] : notest) paths.insert(path);
    for (const auto& [path, value] : tested) paths.insert(path);
    for (const auto& path : paths) {
      const auto a = notest.find(path);
      const auto b = tested.find(path);
      EXPECT_TRUE(a != notest.end() && b != tested.end() && a->second == b->second)
          << path << (a == notest.end() ? " only in the tested build's" : "")
          << (b == tested.end() ? " only in the one without tests" : "");
    }
  }
}

// The objects of the libraries that need no other library of the tree built
// first (the logging, profiler and messaging libraries: their log lines carry
// their source files), debug information included: what a build folder's or
// the source's path reaches. Built in a folder beside this build through
// ccache (which hands the compiler paths relative to the build folder), with
// a cache of the case's own so that each object is compiled, and without
// ccache in a folder deeper, outside the source, whose path and the source's
// as it sees it (a link to it) hold a space and an "@", as a CI workspace's
// may: there dpkg-buildflags maps no source folder, the tree's own maps do.
// The objects must be the same and hold neither folder. (The build without
// tests above compiles every shipped object, the program library's moc units
// among them, beside this build: its packages equal this build's.)
TEST(OffTheDefaultRoad, ObjectsAreTheSameFromEveryBuildFolder) {
  testsupport::TempDir dir("kvplace");
  Folder beside(SiblingFolder("-place"));
  const std::string workspace = dir.path() + "/sp ace/ws@2";
  const std::string source = workspace + "/src";
  const std::string deeper = workspace + "/a/b/build";
  fs::create_directories(workspace);
  fs::create_directory_symlink(KV_SOURCE_DIR, source);
  // The case's own ccache settings, whatever the caller's (CCACHE_RECACHE,
  // CCACHE_DISABLE) are.
  const std::vector<std::string> own = {"env", "-u", "CCACHE_RECACHE", "-u", "CCACHE_DISABLE", "-u", "CCACHE_READONLY"};
  const std::map<std::string, std::string> cache = {{beside.path, "CCACHE_DIR=" + dir.path() + "/ccache"},
                                                    {deeper, "CCACHE_DISABLE=1"}};
  const std::map<std::string, std::string> sources = {{beside.path, KV_SOURCE_DIR}, {deeper, source}};
  std::map<std::string, std::map<std::string, std::string>> objects;
  for (const std::string& folder : {beside.path, deeper}) {
    SCOPED_TRACE(folder);
    MustRun({"cmake", "-S", sources.at(folder), "-B", folder, "-G", "Ninja", "-DBUILD_TESTING=OFF",
             "-DKV_BUILD_BENCH=OFF", "-DKV_DEBUG_INFO=ON"});
    std::vector<std::string> argv = own;
    argv.insert(argv.end(), {cache.at(folder), "ninja", "-C", folder, Jobs()});
    const size_t first = argv.size();
    std::istringstream in(MustRun({"ninja", "-C", folder, "-t", "targets", "all"}));
    for (std::string line; std::getline(in, line);) {
      const std::string target = line.substr(0, line.find(':'));
      const bool ours = target.rfind("libs/kvlog/CMakeFiles/kvlog.dir/", 0) == 0 ||
                        target.rfind("libs/tracyaddon/CMakeFiles/tracyaddon.dir/", 0) == 0 ||
                        target.rfind("libs/qlink_im/CMakeFiles/qlink_im.dir/", 0) == 0;
      if (ours && target.size() > 2 && target.compare(target.size() - 2, 2, ".o") == 0) argv.push_back(target);
    }
    ASSERT_GT(argv.size(), first + 2);
    MustRun(argv);
    for (size_t i = first; i < argv.size(); ++i) objects[folder][argv[i]] = ReadAll(folder + "/" + argv[i]);
  }
  // ccache compiled the first folder's objects.
  std::vector<std::string> print = own;
  print.insert(print.end(), {cache.at(beside.path), "ccache", "--print-stats"});
  std::istringstream stats(MustRun(print));
  long misses = 0;
  for (std::string line; std::getline(stats, line);) {
    if (line.rfind("cache_miss\t", 0) == 0) misses = std::stol(line.substr(11));
  }
  EXPECT_GE(misses, static_cast<long>(objects[beside.path].size()));
  const auto& a = objects[beside.path];
  const auto& b = objects[deeper];
  ASSERT_EQ(a.size(), b.size());
  const std::vector<std::string> folders = {KV_SOURCE_DIR, KV_BUILD_DIR, beside.path, workspace, "sp ace", "ws@2"};
  for (const auto& [object, bytes] : a) {
    const auto other = b.find(object);
    ASSERT_NE(other, b.end()) << object;
    EXPECT_TRUE(bytes == other->second) << object << " differs between " << beside.path << " and " << deeper;
    EXPECT_NE(bytes.find(".debug_info"), std::string::npos) << object;
    for (const auto& folder : folders) {
      EXPECT_EQ(other->second.find(folder), std::string::npos) << object << " holds " << folder;
      EXPECT_EQ(bytes.find(folder), std::string::npos) << object << " holds " << folder;
    }
  }
}

// Whether a word of this build folder's compile commands is flag, and how many
// commands there are.
std::pair<bool, int> CompilesWith(const std::string& folder, const std::string& flag) {
  std::istringstream in(ReadAll(folder + "/compile_commands.json"));
  bool found = false;
  int commands = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"command\":") == std::string::npos) continue;
    ++commands;
    const auto words = Words(line);
    if (std::find(words.begin(), words.end(), flag) != words.end()) found = true;
  }
  return {found, commands};
}

// The run command's build (scripts/run.sh: without the tests) compiles no
// debug information, and CI's warnings as errors (-DKV_WERROR=ON) hold for
// the configure that asks for them only: configured again without them, the
// same folder builds without -Werror.
TEST(OffTheDefaultRoad, RunCommandsBuildHasNoDebugInformationNorCisWarningsAsErrors) {
  Folder build(SiblingFolder("-run"));
  Configure(build.path, {"-DKV_WERROR=ON"});
  auto [g, commands] = CompilesWith(build.path, "-g");
  EXPECT_GT(commands, 50);
  EXPECT_FALSE(g);
  EXPECT_TRUE(CompilesWith(build.path, "-Werror").first);
  Configure(build.path);
  EXPECT_FALSE(CompilesWith(build.path, "-Werror").first);
  EXPECT_FALSE(CompilesWith(build.path, "-g").first);
  EXPECT_EQ(CompilesWith(build.path, "-g").second, commands);
}

// A package build (-DKV_DEBUG_INFO=ON) keeps Debian's -g on the shipped
// objects alone, and its -dbgsym packages carry their DWARF: configured with
// the tests (the Installing road's scripts/build.sh), every shipped object
// and no test, peer or benchmark compiles with -g, and the run command's
// configure of the same folder afterwards (scripts/run.sh's) none; without
// the tests, the logging library's packages are built and packed (the other
// libraries' go the same way), the library stripped and naming its debug
// file, which holds the debug information of Debian's -g at -O2.
TEST(OffTheDefaultRoad, PackageBuildShipsDebugInformation) {
  testsupport::TempDir dir("kvdebug");
  Folder tested(SiblingFolder("-debug-tested"));
  MustRun({"cmake", "-S", KV_SOURCE_DIR, "-B", tested.path, "-G", "Ninja", "-DBUILD_TESTING=ON", "-DKV_DEBUG_INFO=ON"});
  ExpectDebugInformationOnShippedObjects(tested.path, true);
  Configure(tested.path);
  const auto [g, commands] = CompilesWith(tested.path, "-g");
  EXPECT_GT(commands, 50);
  EXPECT_FALSE(g);

  Folder build(SiblingFolder("-debug"));
  Configure(build.path, {"-DKV_DEBUG_INFO=ON"});
  MustRun({"cmake", "--build", build.path, Jobs(), "--target", "kvlog", "kv_deb_symbols_kvlog"});
  const std::string debs = dir.path() + "/deb";
  MustRun({"cpack", "-G", "DEB", "--config", build.path + "/CPackConfig.cmake", "-B", debs, "-D",
           "CPACK_COMPONENTS_ALL=kvlog;kvlog_dev"});
  const std::set<std::string> made = PackageFiles(debs);
  std::string deb;
  std::string ddeb;
  for (const auto& name : made) {
    if (name.rfind("libkvlog1_", 0) == 0) deb = debs + "/" + name;
    if (name.rfind("libkvlog1-dbgsym_", 0) == 0) ddeb = debs + "/" + name;
  }
  ASSERT_FALSE(deb.empty()) << "no libkvlog1 package";
  ASSERT_FALSE(ddeb.empty()) << "no libkvlog1-dbgsym package";
  const std::string root = dir.path() + "/root";
  MustRun({"dpkg-deb", "-x", deb, root});
  MustRun({"dpkg-deb", "-x", ddeb, root});
  std::string library;
  for (const auto& e : fs::recursive_directory_iterator(root + "/usr/lib")) {
    if (e.is_regular_file() && e.path().filename().string().rfind("libkvlog.so.1", 0) == 0) library = e.path().string();
  }
  ASSERT_FALSE(library.empty());
  const std::string sections = MustRun({"readelf", "-S", "-W", library});
  EXPECT_EQ(sections.find(" .symtab "), std::string::npos);
  EXPECT_EQ(sections.find(" .debug_info "), std::string::npos);
  EXPECT_NE(sections.find(" .gnu_debuglink "), std::string::npos);
  ExpectDebugFileOf(library, root, true);
}

}  // namespace
