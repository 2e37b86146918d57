// Reads this process's log file after kvlog::v3::Flush().
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Files in dir whose name ends with "-<pid>.log".
std::vector<std::string> FindLogFiles(const std::string& dir, int pid);

// Flushes the logger and returns the lines of this process's log file in
// dir (default: kvlog's log directory); empty when there is none.
std::vector<std::string> ReadOwnLog(const std::string& dir = "");

// Lines of the own log that contain the text.
std::vector<std::string> GrepOwnLog(const std::string& text, const std::string& dir = "");

std::vector<std::string> ReadLines(const std::string& path);

}  // namespace testsupport
