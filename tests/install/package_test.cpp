// The Debian packages cpack makes: one per deliverable and one -dev per
// library, their control fields, control files and files, checked with
// dpkg-deb; all of them unpacked into one root with dpkg -x, where the
// program starts, programs outside the tree build against the libraries and
// no file names the folders the tree was built in; and lintian's verdict.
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
  // Every entry: "name =" is "name (= <version>)", "name >=" "name (>=
  // <version>)"; a bare name is a system package at the version its shlibs
  // give.
  std::vector<std::string> depends;
  std::vector<std::string> recommends;
};

// The libraries' own dependencies (computed by dpkg-shlibdeps).
#define KV_CXX_RUNTIME "libc6", "libgcc-s1", "libstdc++6"

const std::vector<Package> kPackages = {
    {"corvane-client",
     Kind::kProgram,
     "",
     "",
     "",
     "net",
     {"libkvlog1 =", "libtracyaddon1 =", KV_DEB_AVCODEC, "libqt5multimedia5-plugins", "gstreamer1.0-plugins-good",
      KV_CXX_RUNTIME, "libasound2", "libavutil57", "libcpp-httplib0.11", "libcrypto++8", "libcurl4", "libfmt9",
      "libhidapi-hidraw0", "libkissfft-float131", "liblcms2-2", "libminizip1", "libopus0", "libplist3",
      "libportaudio2", "libpulse0", "libqt5charts5", "libqt5core5a", "libqt5gui5", "libqt5multimedia5",
      "libqt5network5", "libqt5widgets5", "libqt5x11extras5", "libsodium23", "libssl3", "libswresample4", "libswscale6",
      "libthrift-0.17.0", "libx11-6", "libx264-164", "libxcomposite1", "libxdamage1", "libxext6", "libxfixes3",
      "libxrandr2", "libxtst6", "libyuv0"},
     {"fonts-wqy-microhei", "fonts-tlwg-loma-otf", "dbus-bin", "xdg-utils"}},
    {"libkvlog1", Kind::kRuntime, "kvlog", "", "", "libs", {KV_CXX_RUNTIME, "libfmt9", "libspdlog1.10-fmt9"}, {}},
    {"libkvlog-dev", Kind::kDev, "kvlog", "KvLog", "include/kvlog", "libdevel", {"libkvlog1 =", "libfmt-dev"}, {}},
    {"libtracyaddon1", Kind::kRuntime, "tracyaddon", "", "", "libs", {KV_CXX_RUNTIME}, {}},
    {"libtracyaddon-dev", Kind::kDev, "tracyaddon", "TracyAddon", "include/tracyaddon/tracyplus", "libdevel",
     {"libtracyaddon1 ="}, {}},
    {"libqlink-base1", Kind::kRuntime, "qlink_base", "", "", "libs",
     {KV_CXX_RUNTIME, "libhttp-parser2.9", "libjsoncpp25", "libsqlcipher0"}, {}},
    {"libqlink-base-dev", Kind::kDev, "qlink_base", "QlinkBase", "include/qlink_base", "libdevel",
     {"libqlink-base1 =", "libjsoncpp-dev", "pkg-config"}, {}},
    {"libqlink-im1", Kind::kRuntime, "qlink_im", "", "", "libs", {"libqlink-base1 =", KV_CXX_RUNTIME, "libjsoncpp25"}, {}},
    {"libqlink-im-dev", Kind::kDev, "qlink_im", "QlinkIm", "include/qlink_im", "libdevel",
     {"libqlink-im1 =", "libqlink-base-dev =", "libjsoncpp-dev", "pkg-config"}, {}},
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

// "name =" is name at this version, "name >=" at this version or later.
std::string Relation(const std::string& want) {
  for (const char* op : {" =", " >="}) {
    if (EndsWith(want, op)) return want.substr(0, want.size() - std::string(op).size()) + " (" + (op + 1) + " " + kVersion + ")";
  }
  return want;
}

// A field's entries against the expected ones: each expected bare name takes
// the entry of that name whatever its version; all others are compared whole.
void ExpectEntries(const std::vector<std::string>& field, const std::vector<std::string>& want) {
  std::set<std::string> bare;
  std::vector<std::string> expected;
  for (const auto& w : want) {
    if (Words(w).size() == 1) bare.insert(w);
    expected.push_back(Relation(w));
  }
  std::vector<std::string> actual;
  for (const auto& entry : field) {
    const std::string name = Words(entry)[0];
    actual.push_back(bare.count(name) ? name : entry);
  }
  std::sort(expected.begin(), expected.end());
  std::sort(actual.begin(), actual.end());
  EXPECT_EQ(actual, expected);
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

    // Depends: what dpkg-shlibdeps computes from the binaries, what the
    // program opens without linking it, and a -dev package's runtime package
    // and the -dev packages its headers and CMake package need; nothing else.
    ExpectEntries(Entries(Field(deb, "Depends")), p.depends);
    ExpectEntries(Entries(Field(deb, "Recommends")), p.recommends);
    // The libraries are co-installable for several architectures.
    EXPECT_EQ(Field(deb, "Multi-Arch"), p.kind == Kind::kProgram ? "no" : "same");

    // Control files: no maintainer script (the libraries' trigger runs
    // ldconfig); what links a runtime library depends on its package of this
    // version or later.
    const std::string control = Scratch(std::string("control/") + p.name);
    MustRun({"dpkg-deb", "--control", deb, control});
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(control)) files.insert(e.path().filename().string());
    if (p.kind == Kind::kRuntime) {
      EXPECT_EQ(files, (std::set<std::string>{"control", "md5sums", "shlibs", "triggers"}));
      EXPECT_EQ(ReadAll(control + "/shlibs"), std::string("lib") + p.library + " 1 " + p.name + " (>= " + kVersion + ")\n");
      EXPECT_EQ(ReadAll(control + "/triggers"), "activate-noawait ldconfig\n");
    } else {
      EXPECT_EQ(files, (std::set<std::string>{"control", "md5sums"}));
    }
  }
}

// Each package's files by kind, the same files as cmake --install puts in a
// prefix, none in two packages; each with its copyright file and changelog.
TEST_F(Packages, FilesOfEachPackage) {
  std::map<std::string, std::string> owner;  // path under /usr -> package
  for (const auto& p : kPackages) {
    SCOPED_TRACE(p.name);
    const std::string libdir = "usr/" + kLibDir;
    const std::string lib = libdir + "/lib" + p.library + ".so";
    const std::string doc = std::string("usr/share/doc/") + p.name;
    const std::set<std::string> required{doc + "/copyright", doc + "/changelog.gz"};
    int headers = 0;
    int private_libraries = 0;
    const auto contents = Contents(Deb(p));
    // No folder without a file or link below it.
    for (const auto& d : contents) {
      if (!d.directory) continue;
      EXPECT_TRUE(std::any_of(contents.begin(), contents.end(),
                              [&](const Entry& e) { return !e.directory && StartsWith(e.path, d.path + "/"); }))
          << d.path << " is empty";
    }
    for (const auto& e : contents) {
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
                     e.path == "usr/share/pixmaps/corvane-client.png" ||
                     e.path == "usr/share/man/man1/CorvaneClient.1.gz") {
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
          } else if (e.path == libdir + "/pkgconfig/" + p.library + ".pc" ||
                     (StartsWith(e.path, libdir + "/cmake/" + p.cmake + "/") && EndsWith(e.path, ".cmake"))) {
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
        EXPECT_EQ(owner[libdir + "/pkgconfig/" + p.library + ".pc"], p.name);
        EXPECT_EQ(owner[libdir + "/cmake/" + p.cmake + "/" + p.cmake + "Config.cmake"], p.name);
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

// The .pc files name /usr; pkg-config reads the root as a sysroot. A sysroot
// holds what its packages need: the outside packages' header folders that the
// compiler does not search by itself (jsoncpp's) are linked into the root.
TEST_F(Packages, ConsumersBuildAgainstTheUnpackedRoot) {
  for (const char* package : {"jsoncpp", "fmt"}) {
    for (const auto& flag : PkgConfig("", "--cflags-only-I", package)) {
      const fs::path dir = flag.substr(2);
      const fs::path inside = Root() + dir.string();
      if (fs::exists(inside)) continue;
      fs::create_directories(inside.parent_path());
      fs::create_directory_symlink(dir, inside);
    }
  }
  EXPECT_EQ(BuildAndRunWithPkgConfig("/usr", Scratch("pkgconfig"), Root()), ConsumerNames());
  EXPECT_EQ(BuildAndRunWithFindPackage(Root() + "/usr", Scratch("cmake")), ConsumerNames());
}

// Reproducible: no shipped file names the source or build folder.
TEST_F(Packages, NoShippedFileNamesTheBuildFolders) {
  int files = 0;
  for (const auto& p : kPackages) {
    for (const auto& e : Contents(Deb(p))) {
      const fs::path path = Root() + "/" + e.path;
      if (e.directory || fs::is_symlink(path)) continue;
      const std::string bytes = ReadAll(path.string());
      ++files;
      for (const char* folder : {KV_SOURCE_DIR, KV_BUILD_DIR})
        EXPECT_EQ(bytes.find(folder), std::string::npos) << e.path << " holds " << folder;
    }
  }
  EXPECT_GT(files, 50);
}

TEST_F(Packages, LintianFindsNoErrorOrWarning) {
  std::vector<std::string> argv{"lintian", "--fail-on", "error,warning", "--display-info", "--tag-display-limit", "0"};
  for (const auto& p : kPackages) argv.push_back(Deb(p));
  const auto result = RunProgram(argv);
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << "\n" << result.out << result.err;
  std::istringstream in(result.out);
  for (std::string line; std::getline(in, line);) {
    EXPECT_FALSE(StartsWith(line, "E: ")) << line;
    EXPECT_FALSE(StartsWith(line, "W: ")) << line;
    // The notes, for whoever reads the run.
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
