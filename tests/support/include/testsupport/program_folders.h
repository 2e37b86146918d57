// The folders a program started as a child gets of its own, under one root:
// home, run (the runtime folder, 0700), log, data, config, cache and tmp, and
// the environment that points the program at them.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

inline void MakeProgramFolders(const std::string& root) {
  for (const char* sub : {"home", "run", "log", "data", "config", "cache", "tmp"})
    std::filesystem::create_directories(root + "/" + sub);
  ::chmod((root + "/run").c_str(), 0700);
}

// PATH, HOME, XDG_RUNTIME_DIR, XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME,
// TMPDIR and KVLOG_FILE_DIR.
inline std::map<std::string, std::string> ProgramFolderEnvironment(const std::string& root) {
  return {
      {"PATH", "/usr/local/bin:/usr/bin:/bin"},
      {"HOME", root + "/home"},
      {"XDG_RUNTIME_DIR", root + "/run"},
      {"XDG_DATA_HOME", root + "/data"},
      {"XDG_CONFIG_HOME", root + "/config"},
      {"XDG_CACHE_HOME", root + "/cache"},
      {"TMPDIR", root + "/tmp"},
      {"KVLOG_FILE_DIR", root + "/log"},
  };
}

}  // namespace testsupport
