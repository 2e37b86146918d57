// The Debian packages cpack makes: one per deliverable and one -dev per
// library, their control fields and files, checked with dpkg-deb; all of them
// unpacked into one root with dpkg -x, where the program starts and programs
// outside the tree build against the libraries; and lintian's verdict.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "install_support.h"
#include "testsupport/network_namespace.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace kvinstall;

const std::string kVersion = KV_DEB_VERSION;

enum class Kind { kProgram, kRuntime, kDev };

struct Package {
  const char* name;
  Kind kind;
  const char* library;  // lib<library>.so; empty for the program
  const char* cmake;    // its CMake package
  const char* include;  // its header folder under /usr
  const char* section;
  std::vector<std::string> depends;  // exact entries, "=" for "(= <version>)"
  std::vector<std::string> recommends;
};

const std::vector<Package> kPackages = {
    {"corvane-client",
     Kind::kProgram,
     "",
     "",
     "",
     "net",
     {"libkvlog1 =", "libtracyaddon1 =", KV_DEB_AVCODEC, "libqt5multimedia5-plugins", "gstreamer1.0-plugins-good"},
     {"fonts-wqy-microhei", "fonts-tlwg-loma-otf"}},
    {"libkvlog1", Kind::kRuntime, "kvlog", "", "", "libs", {}, {}},
    {"libkvlog-dev", Kind::kDev, "kvlog", "KvLog", "include/kvlog", "libdevel",
     {"libkvlog1 =", "libfmt-dev", "libspdlog-dev"}, {}},
    {"libtracyaddon1", Kind::kRuntime, "tracyaddon", "", "", "libs", {}, {}},
    {"libtracyaddon-dev", Kind::kDev, "tracyaddon", "TracyAddon", "include/tracyaddon/tracyplus", "libdevel",
     {"libtracyaddon1 ="}, {}},
    {"libqlink-base1", Kind::kRuntime, "qlink_base", "", "", "libs", {}, {}},
    {"libqlink-base-dev", Kind::kDev, "qlink_base", "QlinkBase", "include/qlink_base", "libdevel",
     {"libqlink-base1 =", "libjsoncpp-dev", "libsqlcipher-dev", "pkg-config"}, {}},
    {"libqlink-im1", Kind::kRuntime, "qlink_im", "", "", "libs", {"libqlink-base1 ="}, {}},
    {"libqlink-im-dev", Kind::kDev, "qlink_im", "QlinkIm", "include/qlink_im", "libdevel",
     {"libqlink-im1 =", "libqlink-base-dev =", "libjsoncpp-dev"}, {}},
};

// One entry of dpkg-deb --contents: the path without "./", and a link's target.
struct Entry {
  std::string path;
  std::string target;
  bool directory = false;
};

std::vector<Entry> Contents(const std::string& deb) {
  std::vector<Entry> out;
  std::istringstream in(MustRun({"dpkg-deb", "--contents", deb}));
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find(" ./");
    if (at == std::string::npos) continue;
    Entry e;
    e.directory = line[0] == 'd';
    e.path = line.substr(at + 3);
    const size_t arrow = e.path.find(" -> ");
    if (arrow != std::string::npos) {
      e.target = e.path.substr(arrow + 4);
      e.path.resize(arrow);
    }
    if (!e.path.empty() && e.path.back() == '/') e.path.pop_back();
    out.push_back(e);
  }
  return out;
}

std::string Field(const std::string& deb, const std::string& name) {
  std::string value = MustRun({"dpkg-deb", "--field", deb, name});
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// "a (>= 1), b | c" as its entries.
std::vector<std::string> Entries(const std::string& field) {
  std::vector<std::string> out;
  std::istringstream in(field);
  for (std::string item; std::getline(in, item, ',');) {
    const size_t begin = item.find_first_not_of(' ');
    if (begin != std::string::npos) out.push_back(item.substr(begin));
  }
  return out;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// "name =" is name at this version.
std::string Relation(const std::string& want) {
  if (!EndsWith(want, " =")) return want;
  return want.substr(0, want.size() - 2) + " (= " + kVersion + ")";
}

bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }


// All packages made once, the build installed once beside them (what
// cmake --install gives and the packages hold must agree), all packages
// unpacked into one root.
class Packages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<testsupport::TempDir>("kvpackage");
    const std::string debs = dir_->path() + "/deb";
    auto made = RunProgram({"cpack", "-G", "DEB", "--config", std::string(KV_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                            debs});
    setup_log_ = made.out + made.err;
    if (!made.Ok()) return;
    auto installed = RunProgram({"cmake", "--install", KV_BUILD_DIR, "--prefix", dir_->path() + "/P"});
    setup_log_ += installed.out + installed.err;
    if (!installed.Ok()) return;
    for (const auto& e : fs::directory_iterator(debs)) {
      if (e.path().extension() != ".deb") continue;
      made_.insert(e.path().filename().string());
      auto unpacked = RunProgram({"dpkg", "-x", e.path().string(), Root()});
      setup_log_ += unpacked.out + unpacked.err;
      if (!unpacked.Ok()) return;
    }
    setup_ok_ = true;
  }
  static void TearDownTestSuite() { dir_.reset(); }

  void SetUp() override { ASSERT_TRUE(setup_ok_) << setup_log_; }

  static std::string Deb(const Package& p) {
    return dir_->path() + "/deb/" + p.name + "_" + kVersion + "_" KV_DEB_ARCH ".deb";
  }
  static std::string Root() { return dir_->path() + "/root"; }
  static std::string Scratch(const std::string& sub) {
    const std::string path = dir_->path() + "/" + sub;
    fs::create_directories(path);
    return path;
  }

  static std::unique_ptr<testsupport::TempDir> dir_;
  static std::set<std::string> made_;
  static bool setup_ok_;
  static std::string setup_log_;
};

std::unique_ptr<testsupport::TempDir> Packages::dir_;
std::set<std::string> Packages::made_;
bool Packages::setup_ok_ = false;
std::string Packages::setup_log_;

TEST_F(Packages, NamesVersionsAndRelations) {
  std::set<std::string> expected;
  for (const auto& p : kPackages) expected.insert(fs::path(Deb(p)).filename().string());
  EXPECT_EQ(made_, expected);

  for (const auto& p : kPackages) {
    SCOPED_TRACE(p.name);
    const std::string deb = Deb(p);
    ASSERT_TRUE(fs::is_regular_file(deb));
    EXPECT_EQ(Field(deb, "Package"), p.name);
    EXPECT_EQ(Field(deb, "Version"), kVersion);
    EXPECT_EQ(Field(deb, "Architecture"), KV_DEB_ARCH);
    EXPECT_EQ(Field(deb, "Section"), p.section);
    // A synopsis and an extended description of its own.
    const std::string description = Field(deb, "Description");
    const size_t newline = description.find('\n');
    ASSERT_NE(newline, std::string::npos) << description;
    EXPECT_GT(newline, 10u) << description;
    EXPECT_GT(description.size() - newline, 80u) << description;

    const auto depends = Entries(Field(deb, "Depends"));
    std::set<std::string> names;
    for (const auto& d : depends) names.insert(Words(d)[0]);
    for (const auto& want : p.depends) {
      EXPECT_NE(std::find(depends.begin(), depends.end(), Relation(want)), depends.end()) << want;
    }
    if (p.kind != Kind::kDev) {
      // Computed from the binaries by dpkg-shlibdeps.
      EXPECT_EQ(names.count("libc6"), 1u);
      EXPECT_EQ(names.count("libstdc++6"), 1u);
    }
    if (p.kind == Kind::kProgram) {
      EXPECT_EQ(names.count("libqt5widgets5"), 1u);
      for (const auto& n : names) EXPECT_FALSE(StartsWith(n, "libqlink")) << n;
    }
    const auto recommends = Entries(Field(deb, "Recommends"));
    EXPECT_EQ(recommends, p.recommends);

    // What links a runtime library depends on its package at this version.
    if (p.kind == Kind::kRuntime) {
      const std::string shlibs = MustRun({"dpkg-deb", "--info", deb, "shlibs"});
      EXPECT_EQ(shlibs, std::string("lib") + p.library + " 1 " + p.name + " (= " + kVersion + ")\n");
    }
  }
}

// Each package's files by kind, the same files as cmake --install puts in a
// prefix, none in two packages; each with its copyright file and changelog.
TEST_F(Packages, FilesOfEachPackage) {
  std::map<std::string, std::string> owner;  // path under /usr -> package
  for (const auto& p : kPackages) {
    SCOPED_TRACE(p.name);
    const std::string lib = std::string("usr/lib/lib") + p.library + ".so";
    const std::string doc = std::string("usr/share/doc/") + p.name;
    const std::set<std::string> required{doc + "/copyright", doc + "/changelog.gz"};
    int headers = 0;
    int private_libraries = 0;
    for (const auto& e : Contents(Deb(p))) {
      if (e.directory) continue;
      EXPECT_TRUE(StartsWith(e.path, "usr/")) << e.path;
      const auto [at, fresh] = owner.emplace(e.path, p.name);
      EXPECT_TRUE(fresh) << e.path << " is also in " << at->second;
      EXPECT_EQ(e.path.find("usr/Resources"), std::string::npos) << e.path;
      bool known = required.count(e.path) == 1;
      switch (p.kind) {
        case Kind::kProgram:
          EXPECT_FALSE(EndsWith(e.path, ".h")) << e.path;
          EXPECT_EQ(e.path.find("libqlink"), std::string::npos) << e.path;
          if (e.path == "usr/bin/CorvaneClient") {
            EXPECT_EQ(e.target, "../lib/corvane-client/bin/CorvaneClient");
            known = true;
          } else if (e.path == "usr/lib/corvane-client/bin/CorvaneClient" ||
                     e.path == "usr/lib/corvane-client/Resources/VersionConfig.json" ||
                     e.path == "usr/share/applications/corvane-client.desktop" ||
                     e.path == "usr/share/pixmaps/corvane-client.png") {
            EXPECT_TRUE(e.target.empty()) << e.path;
            known = true;
          } else if (StartsWith(e.path, "usr/lib/corvane-client/lib") && EndsWith(e.path, ".so")) {
            ++private_libraries;
            known = true;
          }
          break;
        case Kind::kRuntime:
          if (e.path == lib + ".1") {
            EXPECT_EQ(e.target, std::string("lib") + p.library + ".so.1.0.0");
            known = true;
          } else if (e.path == lib + ".1.0.0") {
            EXPECT_TRUE(e.target.empty());
            known = true;
          }
          break;
        case Kind::kDev:
          if (e.path == lib) {
            EXPECT_EQ(e.target, std::string("lib") + p.library + ".so.1");
            known = true;
          } else if (e.path == std::string("usr/lib/pkgconfig/") + p.library + ".pc" ||
                     (StartsWith(e.path, std::string("usr/lib/cmake/") + p.cmake + "/") && EndsWith(e.path, ".cmake"))) {
            known = true;
          } else if (StartsWith(e.path, std::string("usr/") + p.include + "/") && EndsWith(e.path, ".h")) {
            ++headers;
            known = true;
          }
          break;
      }
      EXPECT_TRUE(known) << e.path;
    }
    for (const auto& path : required) EXPECT_EQ(owner[path], p.name) << path;
    // The copyright file in the machine-readable format.
    const std::string copyright = ReadAll(Root() + "/usr/share/doc/" + p.name + "/copyright");
    EXPECT_TRUE(StartsWith(copyright, "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        << copyright;
    EXPECT_NE(copyright.find("\nFiles: *\nCopyright: "), std::string::npos) << copyright;
    switch (p.kind) {
      case Kind::kProgram:
        EXPECT_GE(private_libraries, 2);
        EXPECT_EQ(owner["usr/lib/corvane-client/libcorvane_app.so"], p.name);
        EXPECT_EQ(owner["usr/lib/corvane-client/libcorvane_frame.so"], p.name);
        break;
      case Kind::kRuntime:
        EXPECT_EQ(owner[lib + ".1.0.0"], p.name);
        EXPECT_EQ(owner[lib + ".1"], p.name);
        break;
      case Kind::kDev:
        EXPECT_GE(headers, 1);
        EXPECT_EQ(owner[lib], p.name);
        EXPECT_EQ(owner[std::string("usr/lib/pkgconfig/") + p.library + ".pc"], p.name);
        EXPECT_EQ(owner[std::string("usr/lib/cmake/") + p.cmake + "/" + p.cmake + "Config.cmake"], p.name);
        break;
    }
  }
  // The packages hold what cmake --install puts under a prefix, no more.
  std::set<std::string> packaged;
  for (const auto& [path, package] : owner) packaged.insert(path.substr(4));
  const std::set<std::string> installed = Tree(dir_->path() + "/P");
  for (const auto& path : packaged) EXPECT_EQ(installed.count(path), 1u) << path << " is not installed";
  for (const auto& path : installed) EXPECT_EQ(packaged.count(path), 1u) << path << " is in no package";
}

TEST_F(Packages, UnpackedProgramLoadsAndRunsFromItsRoot) {
  const std::string usr = Root() + "/usr";
  CheckLoadedObjects(usr + "/bin/CorvaneClient", Root());
  // The desktop entry names the program as found on the PATH: the link in
  // /usr/bin, which resolves to the program beside its update configuration.
  const std::string desktop = ReadAll(usr + "/share/applications/corvane-client.desktop");
  const size_t exec = desktop.find("\nExec=");
  ASSERT_NE(exec, std::string::npos) << desktop;
  const std::string command = Words(desktop.substr(exec + 6, desktop.find('\n', exec + 1) - exec - 6))[0];
  EXPECT_EQ(command, "CorvaneClient");
  CheckProgramRuns(command, Scratch("run"), usr + "/bin:/usr/bin:/bin");
}

TEST_F(Packages, ConsumersBuildAgainstTheUnpackedRoot) {
  BuildAndRunWithPkgConfig(Root() + "/usr", Scratch("pkgconfig"));
  BuildAndRunWithFindPackage(Root() + "/usr", Scratch("cmake"));
}

TEST_F(Packages, LintianFindsNoError) {
  std::vector<std::string> argv{"lintian", "--fail-on", "error", "--no-tag-display-limit"};
  for (const auto& p : kPackages) argv.push_back(Deb(p));
  const auto result = RunProgram(argv);
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << "\n" << result.out << result.err;
  std::istringstream in(result.out);
  for (std::string line; std::getline(in, line);) {
    EXPECT_FALSE(StartsWith(line, "E: ")) << line;
    // The warnings and notes, for whoever reads the run.
    std::cout << line << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string note;
  if (!::testing::GTEST_FLAG(list_tests)) note = EnterTestNetwork("kvp0");
  if (!note.empty()) std::cerr << "no network of the test's own: " << note << "\n";
  return RUN_ALL_TESTS();
}
