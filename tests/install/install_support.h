// What the tests of the installed tree and of the Debian packages share:
// running outside programs, the consumers built against an installed prefix,
// and the checks of the installed program.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "testsupport/child_process.h"

namespace kvinstall {

testsupport::ChildResult RunProgram(const std::vector<std::string>& argv);

// Runs argv, failing the case with its output when it does not succeed.
std::string MustRun(const std::vector<std::string>& argv);

std::vector<std::string> Words(const std::string& text);
std::string ReadAll(const std::string& path);
std::string Replace(std::string text, const std::string& from, const std::string& to);

// Every file and link under root, relative to it.
std::set<std::string> Tree(const std::string& root);

// The build folder's compile commands: the shipped objects (the libraries'
// and the program's) with Debian's -g exactly when shipped_g, its tests,
// peers and benchmarks never.
void ExpectDebugInformationOnShippedObjects(const std::string& build, bool shipped_g);
// A -dbgsym package's debug file (under root, by the object's build ID): its
// debug information that of Debian's -g at -O2, or none without debug_info.
void ExpectDebugFileOf(const std::string& object, const std::string& root, bool debug_info);

// The library folder under a prefix (lib/x86_64-linux-gnu on Debian).
inline const std::string kLibDir = KV_LIBDIR;

// pkg-config's answer for lib with the .pc files of pkgconfig_dir, read
// under sysroot when one is given.
std::vector<std::string> PkgConfig(const std::string& pkgconfig_dir, const std::string& what, const std::string& lib,
                                   const std::string& sysroot = "");

// A consumer program of tests/install/consumers, the other pkg-config
// packages it uses itself, and its expected output lines.
struct Consumer {
  const char* library;
  std::vector<std::string> packages;
  std::vector<std::string> args;
  std::vector<std::string> lines;
};
extern const std::vector<Consumer> kConsumers;

// Builds each consumer with `c++` and the pkg-config flags of the .pc files
// installed for prefix (their prefix and libdir checked to read prefix and
// prefix/<libdir> as they are; libdir given as run path), in work, and runs
// it. With a sysroot, the files lie under it and pkg-config reads them there
// (PKG_CONFIG_SYSROOT_DIR), as an unpacked package root is read. Returns the
// libraries whose consumer ran and printed what it should.
std::set<std::string> BuildAndRunWithPkgConfig(const std::string& prefix, const std::string& work,
                                               const std::string& sysroot = "");

// Builds the consumers' CMake project against prefix (CMAKE_PREFIX_PATH), in
// work, checks its imported targets name no library of the build tree, and
// runs each. Returns the libraries whose consumer ran and printed what it
// should.
std::set<std::string> BuildAndRunWithFindPackage(const std::string& prefix, const std::string& work);

// The libraries of kConsumers.
std::set<std::string> ConsumerNames();

// The objects the dynamic loader maps for program, from an empty
// environment: started through program (the kernel resolves a link) and
// listed by ldd both for program and for the file it links to (ldd has
// $ORIGIN the folder of the path it is given): none missing, none in the
// build tree, none of the messaging libraries, and the tree's own (the two
// linked libraries and the program's private ones) inside root.
// library_path, when given, is the environment's LD_LIBRARY_PATH: the
// library folder of a root the dynamic loader would search by itself.
void CheckLoadedObjects(const std::string& program, const std::string& root, const std::string& library_path = "");

// For main() before any thread starts: a network of the process's own (the
// started program's local listener has a fixed port) and a mount namespace
// whose /etc/hosts gives the update service's name 127.0.0.1, so that the
// program's update query reads its update configuration (and then finds
// nothing listening). Returns why it could not, empty on success.
std::string EnterTestNetwork(const std::string& link);

// Starts program (a path, or a name looked up first on the PATH entries
// given) in folders of its own under run_root, offscreen: it serves its local
// listener, reads its update configuration (where EnterTestNetwork
// succeeded), and ends cleanly on SIGTERM.
void CheckProgramRuns(const std::string& program, const std::string& run_root, const std::string& path = "",
                      const std::string& library_path = "");

}  // namespace kvinstall
