// The Debian packages cpack makes: one per deliverable and one -dev per
// library, their control fields, control files and files, checked with
// dpkg-deb; all of them unpacked into one root with dpkg -x, where the
// program starts, programs outside the tree build against the libraries and
// no file names the folders the tree was built in; and lintian's verdict.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "install_support.h"
#include "testsupport/network_namespace.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace kvinstall;

const std::string kVersion = KV_DEB_VERSION;
// Whether the build's shipped objects carry Debian's -g (a package build's).
constexpr bool kDebugInfo = KV_DEBUG_INFO;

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
      "libportaudio2", "libpulse0", "libqrencode4", "libqt5charts5", "libqt5core5a", "libqt5gui5", "libqt5multimedia5",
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
     {"libqlink-base1 =", "libjsoncpp-dev"}, {}},
    {"libqlink-im1", Kind::kRuntime, "qlink_im", "", "", "libs", {"libqlink-base1 =", KV_CXX_RUNTIME, "libjsoncpp25"}, {}},
    {"libqlink-im-dev", Kind::kDev, "qlink_im", "QlinkIm", "include/qlink_im", "libdevel",
     {"libqlink-im1 =", "libqlink-base-dev =", "libjsoncpp-dev"}, {}},
};

// The program's icons in the hicolor theme: scalable, and these sizes.
const std::vector<int> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

std::string IconPath(int size) {
  return "usr/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/corvane-client.png";
}
const char kScalableIcon[] = "usr/share/icons/hicolor/scalable/apps/corvane-client.svg";
const char kMetainfo[] = "usr/share/metainfo/example.corvane.CorvaneClient.metainfo.xml";

bool IsDesktopIntegrationFile(const std::string& path) {
  if (path == kScalableIcon || path == kMetainfo) return true;
  return std::any_of(kIconSizes.begin(), kIconSizes.end(), [&](int size) { return path == IconPath(size); });
}

// One entry of dpkg-deb --contents: the path without "./", a link's target,
// and its mode as ls shows it ("drwxr-xr-x").
struct Entry {
  std::string path;
  std::string target;
  bool directory = false;
  std::string mode;
};

std::vector<Entry> Contents(const std::string& deb) {
  std::vector<Entry> out;
  std::istringstream in(MustRun({"dpkg-deb", "--contents", deb}));
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find(" ./");
    if (at == std::string::npos) continue;
    Entry e;
    e.directory = line[0] == 'd';
    e.mode = line.substr(0, line.find(' '));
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
    // Packed and installed by someone who keeps his files to himself: the
    // packages' modes are the rules', not the umask's.
    umask(077);
    dir_ = std::make_unique<testsupport::TempDir>("kvpackage");
    const std::string debs = dir_->path() + "/deb";
    auto made = MakePackages(debs);
    setup_log_ = made.out + made.err;
    if (!made.Ok()) return;
    auto installed = RunProgram({"cmake", "--install", KV_BUILD_DIR, "--prefix", dir_->path() + "/P"});
    setup_log_ += installed.out + installed.err;
    if (!installed.Ok()) return;
    for (const auto& e : fs::directory_iterator(debs)) {
      if (e.path().extension() == ".ddeb") {
        dbgsym_.insert(e.path().filename().string());
        auto unpacked = RunProgram({"dpkg", "-x", e.path().string(), DebugRoot()});
        setup_log_ += unpacked.out + unpacked.err;
        if (!unpacked.Ok()) return;
      }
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
  static std::string DebugRoot() { return dir_->path() + "/debug-root"; }
  // cpack of the build into debs; env: VAR=value entries for cpack.
  static testsupport::ChildResult MakePackages(const std::string& debs, const std::vector<std::string>& env = {}) {
    std::vector<std::string> argv{"env"};
    argv.insert(argv.end(), env.begin(), env.end());
    for (const auto& a : {"cpack", "-G", "DEB", "--config"}) argv.push_back(a);
    argv.push_back(std::string(KV_BUILD_DIR) + "/CPackConfig.cmake");
    argv.push_back("-B");
    argv.push_back(debs);
    return RunProgram(argv);
  }
  // Packages made with the dpkg database in admin, into <sub>: their
  // Depends as those made with the machine's.
  static void ExpectDependsWithDatabase(const std::string& admin, const std::string& sub) {
    const std::string debs = dir_->path() + "/" + sub;
    const auto made = MakePackages(debs, {"DPKG_ADMINDIR=" + admin});
    ASSERT_TRUE(made.Ok()) << made.out << made.err;
    for (const auto& p : kPackages) {
      SCOPED_TRACE(p.name);
      const std::string deb = debs + "/" + p.name + "_" + kVersion + "_" KV_DEB_ARCH ".deb";
      EXPECT_EQ(Field(deb, "Depends"), Field(Deb(p), "Depends"));
      ExpectEntries(Entries(Field(deb, "Depends")), p.depends);
    }
  }
  static std::string Scratch(const std::string& sub) {
    const std::string path = dir_->path() + "/" + sub;
    fs::create_directories(path);
    return path;
  }

  static std::unique_ptr<testsupport::TempDir> dir_;
  static std::set<std::string> made_;
  static std::set<std::string> dbgsym_;
  static bool setup_ok_;
  static std::string setup_log_;
};

std::unique_ptr<testsupport::TempDir> Packages::dir_;
std::set<std::string> Packages::made_;
std::set<std::string> Packages::dbgsym_;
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
      EXPECT_EQ(files, (std::set<std::string>{"control", "md5sums", "shlibs", "symbols", "triggers"}));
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
                     IsDesktopIntegrationFile(e.path) ||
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
  // The root's library folder stands for the system's, which the dynamic
  // loader searches by itself.
  const std::string libdir = usr + "/" + kLibDir;
  CheckLoadedObjects(usr + "/bin/CorvaneClient", Root(), libdir);
  // The desktop entry names the program as found on the PATH: the link in
  // /usr/bin, which resolves to the program beside its update configuration.
  const std::string desktop = ReadAll(usr + "/share/applications/corvane-client.desktop");
  const size_t exec = desktop.find("\nExec=");
  ASSERT_NE(exec, std::string::npos) << desktop;
  const std::string command = Words(desktop.substr(exec + 6, desktop.find('\n', exec + 1) - exec - 6))[0];
  EXPECT_EQ(command, "CorvaneClient");
  CheckProgramRuns(command, Scratch("run"), usr + "/bin:/usr/bin:/bin", libdir);
}

// Width and height of a PNG file from its header; 0 x 0 when it is none.
std::pair<int, int> PngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    return {0, 0};
  }
  const auto at = [&](size_t i) {
    return int(uint8_t(bytes[i])) << 24 | int(uint8_t(bytes[i + 1])) << 16 | int(uint8_t(bytes[i + 2])) << 8 |
           int(uint8_t(bytes[i + 3]));
  };
  return {at(16), at(20)};
}

// The desktop entry as desktop-file-validate and a dock read it: the
// running window's class (StartupWMClass) and search words; its icon in the
// hicolor theme, scalable and at each size the desktops look up; AppStream
// metadata that appstreamcli accepts, naming the entry.
TEST_F(Packages, DesktopEntryIconsAndMetainfoFollowTheConventions) {
  const std::string entry = Root() + "/usr/share/applications/corvane-client.desktop";
  const auto validate = RunProgram({"desktop-file-validate", entry});
  EXPECT_TRUE(validate.Ok()) << validate.out << validate.err;
  EXPECT_EQ(validate.out + validate.err, "");
  const std::string desktop = ReadAll(entry);
  // Qt's window class is the program's name with its first letter upper case.
  EXPECT_NE(desktop.find("\nStartupWMClass=CorvaneClient\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nKeywords=screen;"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nIcon=corvane-client\n"), std::string::npos) << desktop;

  for (int size : kIconSizes) {
    SCOPED_TRACE(size);
    EXPECT_EQ(PngSize(ReadAll(Root() + "/" + IconPath(size))), std::make_pair(size, size));
  }
  const std::string svg = ReadAll(Root() + "/" + kScalableIcon);
  EXPECT_NE(svg.find("<svg "), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 0 128 128\""), std::string::npos);

  const std::string metainfo = Root() + "/" + kMetainfo;
  const auto appstream = RunProgram({"appstreamcli", "validate", "--no-net", metainfo});
  EXPECT_TRUE(appstream.Ok()) << appstream.out << appstream.err;
  const std::string xml = ReadAll(metainfo);
  EXPECT_NE(xml.find("<launchable type=\"desktop-id\">corvane-client.desktop</launchable>"), std::string::npos);
  EXPECT_NE(xml.find("<binary>CorvaneClient</binary>"), std::string::npos);
}

// AppStream over the whole unpacked tree: the metainfo file named after its
// component id, the desktop entry and icons it points to.
TEST_F(Packages, UnpackedTreeValidatesAsAppStream) {
  const auto tree = RunProgram({"appstreamcli", "validate-tree", "--no-net", Root()});
  EXPECT_TRUE(tree.Ok()) << tree.out << tree.err;
  EXPECT_EQ((tree.out + tree.err).find("cid-mismatch"), std::string::npos) << tree.out << tree.err;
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

// Whatever the umask of the build and of cpack (SetUpTestSuite packs under
// 077): folders 0755, files 0644, programs 0755.
TEST_F(Packages, ModesWhateverTheUmask) {
  const std::set<std::string> executables{"usr/lib/corvane-client/bin/CorvaneClient"};
  for (const auto& p : kPackages) {
    SCOPED_TRACE(p.name);
    for (const auto& e : Contents(Deb(p))) {
      if (e.directory) {
        EXPECT_EQ(e.mode, "drwxr-xr-x") << e.path;
      } else if (!e.target.empty()) {
        EXPECT_EQ(e.mode, "lrwxrwxrwx") << e.path;
      } else {
        EXPECT_EQ(e.mode, executables.count(e.path) ? "-rwxr-xr-x" : "-rw-r--r--") << e.path;
      }
    }
  }
  EXPECT_EQ(setup_log_.find("CPack Warning"), std::string::npos) << setup_log_;
}

bool IsElf(const fs::path& path) {
  if (fs::is_symlink(path) || !fs::is_regular_file(path)) return false;
  return ReadAll(path.string()).rfind("\x7f" "ELF", 0) == 0;
}

// What readelf -d gives as RUNPATH, empty when there is none.
std::string RunPath(const std::string& path) {
  const std::string dynamic = MustRun({"readelf", "-d", path});
  const size_t at = dynamic.find("Library runpath: [");
  if (at == std::string::npos) return "";
  const size_t begin = at + std::string("Library runpath: [").size();
  return dynamic.substr(begin, dynamic.find(']', begin) - begin);
}

// The objects as Debian ships them: the public libraries without a run
// path, the program's naming only its own folder (by the program's real
// folder and by the link's); no .comment; stripped, with a .gnu_debuglink
// to their symbols in the -dbgsym package, found by build ID, and their debug
// information where the build has it (a package build's).
TEST_F(Packages, ObjectsAsDebianShipsThem) {
  std::set<std::string> with_symbols;
  int objects = 0;
  for (const auto& p : kPackages) {
    SCOPED_TRACE(p.name);
    for (const auto& e : Contents(Deb(p))) {
      const fs::path path = Root() + "/" + e.path;
      if (e.directory || !IsElf(path)) continue;
      ++objects;
      if (p.kind == Kind::kProgram) {
        EXPECT_EQ(p.kind, Kind::kProgram);
        EXPECT_EQ(RunPath(path.string()), EndsWith(e.path, "/bin/CorvaneClient")
                                              ? "$ORIGIN/..:$ORIGIN/../lib/corvane-client"
                                              : "$ORIGIN")
            << e.path;
      } else {
        EXPECT_EQ(RunPath(path.string()), "") << e.path;
      }
      const std::string sections = MustRun({"readelf", "-S", "-W", path.string()});
      EXPECT_EQ(sections.find(" .comment "), std::string::npos) << e.path;
      EXPECT_EQ(sections.find(" .symtab "), std::string::npos) << e.path;
      EXPECT_NE(sections.find(" .gnu_debuglink "), std::string::npos) << e.path;
      ExpectDebugFileOf(path.string(), DebugRoot(), kDebugInfo);
      with_symbols.insert(std::string(p.name) + "-dbgsym_" + kVersion + "_" KV_DEB_ARCH ".ddeb");
    }
  }
  EXPECT_GT(objects, 6);
  EXPECT_EQ(dbgsym_, with_symbols);
}

// Each library's exports against the list beside its version script
// (<library>.dpkg-symbols, its exported set in dpkg-gensymbols' form): an
// export gone fails, a new one is listed; the package's symbols file lists
// the same. The check itself, tried on the list with an export more and one
// less.
TEST_F(Packages, SymbolsFilesListEveryExport) {
  auto names = [](const std::string& text) {
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (StartsWith(line, " ")) out.insert(Words(line)[0]);
    }
    return out;
  };
  for (const auto& p : kPackages) {
    if (p.kind != Kind::kRuntime) continue;
    SCOPED_TRACE(p.name);
    const std::string reference = std::string(KV_SOURCE_DIR) + "/libs/" + p.library + "/" + p.library + ".dpkg-symbols";
    const std::string lib = Root() + "/usr/" + kLibDir + "/lib" + p.library + ".so.1";
    const std::string work = Scratch(std::string("symbols/") + p.name);
    // As for a later version: an export of this one gone from it fails.
    auto check = [&](const std::string& list) {
      return RunProgram({"dpkg-gensymbols", "-c1", std::string("-p") + p.name, "-v" + kVersion + "+later", "-e" + lib,
                         "-I" + list, "-O" + work + "/out"});
    };
    const auto result = check(reference);
    EXPECT_TRUE(result.Ok()) << result.out << result.err;
    // New exports, for whoever extends the list.
    std::cout << result.out;
    const std::string listed = ReadAll(reference);
    const auto exports = names(listed);
    EXPECT_GT(exports.size(), 0u);

    const std::string control = Scratch(std::string("symbols-control/") + p.name);
    MustRun({"dpkg-deb", "--control", Deb(p), control});
    const std::string shipped = ReadAll(control + "/symbols");
    EXPECT_TRUE(StartsWith(shipped, std::string("lib") + p.library + ".so.1 " + p.name + " #MINVER#\n* Build-Depends-Package: lib" +
                           Replace(p.library, "_", "-") + "-dev\n"))
        << shipped;
    EXPECT_EQ(names(shipped), exports);

    std::ofstream(work + "/more.symbols") << listed << " _ZN10kv_removed6ExportEv@Base 0.0.0\n";
    const auto gone = check(work + "/more.symbols");
    EXPECT_FALSE(gone.Ok()) << gone.out;
    EXPECT_NE(gone.out.find("_ZN10kv_removed6ExportEv"), std::string::npos) << gone.out;

    const std::string first = *exports.begin();
    std::string fewer;
    std::istringstream in(listed);
    for (std::string line; std::getline(in, line);) {
      if (!StartsWith(line, " " + first + " ")) fewer += line + "\n";
    }
    std::ofstream(work + "/fewer.symbols") << fewer;
    const auto added = check(work + "/fewer.symbols");
    EXPECT_TRUE(added.Ok()) << added.out << added.err;
    EXPECT_NE(added.out.find("+ " + first), std::string::npos) << added.out;
  }
}

// The CMake packages: each include folder once; jsoncpp through its own
// CMake package, not pkg-config.
TEST_F(Packages, CMakePackagesNameEachIncludeFolderOnce) {
  for (const auto& p : kPackages) {
    if (p.kind != Kind::kDev) continue;
    SCOPED_TRACE(p.name);
    const std::string dir = Root() + "/usr/" + kLibDir + "/cmake/" + p.cmake;
    const std::string targets = ReadAll(dir + "/" + p.cmake + "Targets.cmake");
    const std::string key = "INTERFACE_INCLUDE_DIRECTORIES \"";
    const size_t at = targets.find(key);
    ASSERT_NE(at, std::string::npos) << targets;
    const size_t begin = at + key.size();
    std::istringstream in(targets.substr(begin, targets.find('"', begin) - begin));
    std::vector<std::string> folders;
    for (std::string f; std::getline(in, f, ';');) folders.push_back(f);
    // Users include <folder>/<header>: the folder above the library's own.
    EXPECT_EQ(folders, std::vector<std::string>{"${_IMPORT_PREFIX}/" + fs::path(p.include).parent_path().string()});
    const std::string config = ReadAll(dir + "/" + p.cmake + "Config.cmake");
    EXPECT_EQ(config.find("PkgConfig"), std::string::npos) << config;
    EXPECT_EQ(targets.find("PkgConfig"), std::string::npos) << targets;
    if (targets.find("JsonCpp::JsonCpp") != std::string::npos) {
      EXPECT_NE(config.find("find_dependency(jsoncpp CONFIG)"), std::string::npos) << config;
    }
  }
}

// Status paragraphs and info/ files of the packages names removed from the
// database in admin, and the paragraphs added appended.
void ReplaceTreeEntries(const std::string& admin, const std::set<std::string>& names, const std::string& added) {
  std::istringstream in(ReadAll(admin + "/status"));
  std::string kept;
  std::string paragraph;
  std::string name;
  auto flush = [&] {
    if (!paragraph.empty() && !names.count(name)) kept += paragraph + "\n";
    paragraph.clear();
    name.clear();
  };
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) {
      flush();
      continue;
    }
    if (StartsWith(line, "Package: ")) name = line.substr(9);
    paragraph += line + "\n";
  }
  flush();
  std::ofstream(admin + "/status", std::ios::trunc) << kept << added;
  for (const auto& e : fs::directory_iterator(admin + "/info")) {
    const std::string file = e.path().filename().string();
    const std::string owner = file.substr(0, file.find_first_of(".:"));
    if (names.count(owner)) fs::remove(e.path());
  }
}

// The machine's dpkg database copied to admin without the entries of the
// tree's own packages (their status paragraphs and files under info/, also
// the architecture-qualified ones of Multi-Arch: same packages), whatever of
// them the machine has installed.
void CopyDatabaseWithoutTheTree(const std::string& admin) {
  MustRun({"cp", "-a", "/var/lib/dpkg", admin});
  std::set<std::string> names;
  for (const auto& p : kPackages) {
    names.insert(p.name);
    names.insert(std::string(p.name) + "-dbgsym");
  }
  ReplaceTreeEntries(admin, names, "");
}

// The tree's runtime packages as installed copies at a later version owning
// the build folder's libraries, which dpkg-shlibdeps finds: in place of any
// entry of theirs the database in admin has.
void AddLaterCopiesOfTheTree(const std::string& admin) {
  std::set<std::string> names;
  std::string added;
  struct Info {
    std::string name, list, shlibs, symbols;
  };
  std::vector<Info> infos;
  for (const auto& p : kPackages) {
    if (p.kind != Kind::kRuntime) continue;
    std::string library_dir;
    for (const auto& e : fs::recursive_directory_iterator(std::string(KV_BUILD_DIR) + "/libs")) {
      if (e.path().filename() == std::string("lib") + p.library + ".so.1") library_dir = e.path().parent_path().string();
    }
    ASSERT_FALSE(library_dir.empty()) << p.library;
    const std::string so = library_dir + "/lib" + p.library + ".so.1";
    names.insert(p.name);
    added += std::string("Package: ") + p.name + "\nStatus: install ok installed\nPriority: optional\nSection: libs\n" +
             "Maintainer: nobody <nobody@corvane.invalid>\nArchitecture: " KV_DEB_ARCH "\nVersion: 99\n" +
             "Description: installed copy\n\n";
    infos.push_back({p.name, library_dir + "\n" + so + "\n" + so + ".0.0\n",
                     "lib" + std::string(p.library) + " 1 " + p.name + " (>= 99)\n",
                     Replace(ReadAll(std::string(KV_SOURCE_DIR) + "/libs/" + p.library + "/" + p.library + ".dpkg-symbols"),
                             " " + kVersion + "\n", " 99\n")});
  }
  ReplaceTreeEntries(admin, names, added);
  for (const auto& info : infos) {
    std::ofstream(admin + "/info/" + info.name + ".list") << info.list;
    std::ofstream(admin + "/info/" + info.name + ".shlibs") << info.shlibs;
    std::ofstream(admin + "/info/" + info.name + ".symbols") << info.symbols;
  }
  for (const auto& p : kPackages) {
    if (p.kind != Kind::kRuntime) continue;
    const std::string query = MustRun({"env", "DPKG_ADMINDIR=" + admin, "dpkg-query", "--search",
                                       std::string("lib") + p.library + ".so.1"});
    EXPECT_NE(query.find(std::string(p.name) + ": "), std::string::npos) << query;
  }
}

// A machine that has the tree's packages installed, and at a later version
// (a dpkg database of its own, where they own the libraries dpkg-shlibdeps
// finds), gets packages depending on the same as a machine that has not:
// the packages installed with dpkg into a root of the case's own (its
// database a copy of the machine's, without the tree's packages), their
// entries then replaced by the later copies'.
TEST_F(Packages, DependsComeFromTheTreeAlone) {
  const std::string admin = dir_->path() + "/dpkg";
  CopyDatabaseWithoutTheTree(admin);
  std::vector<std::string> argv{"dpkg", "--admindir=" + admin, "--instdir=" + Scratch("installed-root"),
                                "--force-script-chrootless", "--no-triggers", "--install"};
  for (const auto& p : kPackages) argv.push_back(Deb(p));
  MustRun(argv);
  for (const auto& p : kPackages) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(MustRun({"dpkg-query", "--admindir=" + admin, "-W", "-f=${Status} ${Version}", p.name}),
              "install ok installed " + kVersion);
  }
  AddLaterCopiesOfTheTree(admin);
  ExpectDependsWithDatabase(admin, "deb-installed");
}

// cmake --install under umask 077 (SetUpTestSuite): every folder it made,
// the prefix among them, is 0755 and every file 0644 or 0755, so that
// whoever runs the program reads it.
TEST_F(Packages, InstalledUnderAStrictUmaskEveryoneReadsIt) {
  const std::string prefix = dir_->path() + "/P";
  int folders = 0;
  int files = 0;
  auto mode_of = [](const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  };
  EXPECT_EQ(mode_of(prefix), 0755u);
  for (const auto& e : fs::recursive_directory_iterator(prefix)) {
    if (e.is_symlink()) continue;
    const auto mode = mode_of(e.path());
    if (e.is_directory()) {
      ++folders;
      EXPECT_EQ(mode, 0755u) << e.path();
    } else {
      ++files;
      EXPECT_TRUE(mode == 0644u || mode == 0755u) << e.path() << " " << std::oct << mode;
    }
  }
  EXPECT_GT(folders, 20);
  EXPECT_GT(files, 50);
  EXPECT_EQ(mode_of(prefix + "/lib/corvane-client/bin/CorvaneClient"), 0755u);
}

// The -dbgsym packages as debhelper makes them: Multi-Arch: same where their
// package is (the debug files of several architectures install side by
// side), depending on their package at this version; and their debug
// information, where the build has it, is Debian's -g at the build type's
// -O2 (a package build's: cases of package_build_test).
TEST_F(Packages, DebugPackagesFollowTheirPackages) {
  for (const auto& p : kPackages) {
    if (p.kind == Kind::kDev) continue;
    SCOPED_TRACE(p.name);
    const std::string ddeb = dir_->path() + "/deb/" + p.name + "-dbgsym_" + kVersion + "_" KV_DEB_ARCH ".ddeb";
    ASSERT_TRUE(fs::is_regular_file(ddeb));
    // (dpkg-deb gives a package without the field "no".)
    EXPECT_EQ(Field(ddeb, "Multi-Arch"), p.kind == Kind::kRuntime ? "same" : "no");
    EXPECT_EQ(Field(ddeb, "Depends"), std::string(p.name) + " (= " + kVersion + ")");
    if (p.kind != Kind::kRuntime) continue;
    ExpectDebugFileOf(Root() + "/usr/" + kLibDir + "/lib" + p.library + ".so.1", DebugRoot(), kDebugInfo);
  }
}

// Debug information only where it is used: a package build compiles the
// shipped objects (the libraries' and the program's) with Debian's -g, its
// tests, peers and benchmarks without it; other builds compile none.
TEST_F(Packages, OnlyTheShippedObjectsCompileWithDebugInformation) {
  ExpectDebugInformationOnShippedObjects(KV_BUILD_DIR, kDebugInfo);
}

// lintian, pedantic and with its notes, over every package: no tag but
// these, each for its reason.
TEST_F(Packages, LintianFindsNoTagButTheExplainedOnes) {
  std::map<std::string, std::string> explained = {
      // The program's and libraries' own texts (log lines and messages), as
      // they are.
      {"spelling-error-in-binary", "texts of the program's own"},
      // Libraries that call no function the C library fortifies.
      {"hardening-no-fortify-functions", "nothing to fortify"},
      // A -dbgsym package's doc folder links to its package's (as debhelper
      // makes it), which lintian cannot look into from the package alone.
      {"cannot-check-whether-usr-share-doc-symlink-points-to-foreign-package", "dbgsym doc link"},
  };
  // A build without Debian's -g: its -dbgsym packages hold symbol tables only.
  if (!kDebugInfo) explained.emplace("debug-file-with-no-debug-symbols", "no -g");
  std::vector<std::string> argv{"lintian", "-I", "--pedantic", "--tag-display-limit", "0"};
  for (const auto& p : kPackages) argv.push_back(Deb(p));
  for (const auto& d : dbgsym_) argv.push_back(dir_->path() + "/deb/" + d);
  EXPECT_EQ(dbgsym_.size(), 5u);
  const auto result = RunProgram(argv);
  EXPECT_TRUE(result.exit_code == 0 || result.exit_code == 2) << "exit " << result.exit_code << "\n" << result.err;
  std::istringstream in(result.out);
  for (std::string line; std::getline(in, line);) {
    // "X: <package>: <tag> ..."
    const auto words = Words(line);
    if (words.size() < 3 || words[0].size() != 2 || words[0][1] != ':') continue;
    const std::string tag = words[2];
    EXPECT_TRUE(explained.count(tag)) << line;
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
