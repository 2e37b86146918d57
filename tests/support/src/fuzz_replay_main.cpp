// Replays fuzz inputs (files, or every file of a directory) through one of the
// binary's fuzz targets, once each, for builds without libFuzzer.
#include "testsupport/fuzz_replay.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace testsupport {
namespace {

std::map<std::string, FuzzEntry>& Targets() {
  static std::map<std::string, FuzzEntry> targets;
  return targets;
}

int RunFile(FuzzEntry entry, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  entry(bytes.data(), bytes.size());
  return 1;
}

int RunPath(FuzzEntry entry, const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  if (!S_ISDIR(st.st_mode)) return RunFile(entry, path);
  int count = 0;
  DIR* d = ::opendir(path.c_str());
  if (d == nullptr) return 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    count += RunPath(entry, path + "/" + name);
  }
  ::closedir(d);
  return count;
}

}  // namespace

bool RegisterFuzzTarget(const char* name, FuzzEntry entry) { return Targets().emplace(name, entry).second; }

}  // namespace testsupport

int main(int argc, char** argv) {
  const auto& targets = testsupport::Targets();
  const auto found = argc > 1 ? targets.find(argv[1]) : targets.end();
  if (found == targets.end()) {
    std::fprintf(stderr, "usage: %s <fuzz target> [input file or folder]...\nfuzz targets:", argv[0]);
    for (const auto& [name, entry] : targets) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  int count = 0;
  for (int i = 2; i < argc; ++i) count += testsupport::RunPath(found->second, argv[i]);
  std::printf("replayed %d inputs\n", count);
  return 0;
}
