// Helpers of the TLS primitive tests: hex, fixtures, and the openssl
// command-line tool as the reference.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/child_process.h"

namespace tlstest {

using Bytes = std::vector<uint8_t>;

inline Bytes FromHex(const std::string& hex) {
  Bytes out;
  std::string digits;
  for (char c : hex)
    if (std::isxdigit(static_cast<unsigned char>(c))) digits.push_back(c);
  if (digits.size() % 2) digits.insert(digits.begin(), '0');
  for (size_t i = 0; i < digits.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

inline std::string ToHex(const uint8_t* data, size_t n) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out.push_back(kHex[data[i] >> 4]);
    out.push_back(kHex[data[i] & 15]);
  }
  return out;
}

inline std::string ToHex(const Bytes& b) { return ToHex(b.data(), b.size()); }

inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

inline Bytes RandomBytes(std::mt19937& rng, size_t n) {
  Bytes out(n);
  for (auto& b : out) b = static_cast<uint8_t>(rng());
  return out;
}

inline std::string Fixture(const std::string& name) { return std::string(QLINK_TLS_FIXTURES) + "/" + name; }

// The key components of a fixture file: name and hex value per line.
inline std::map<std::string, Bytes> ReadKey(const std::string& name) {
  std::ifstream in(Fixture(name));
  EXPECT_TRUE(in.good()) << name;
  std::map<std::string, Bytes> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string key, value;
    fields >> key >> value;
    out[key] = FromHex(value);
  }
  return out;
}

// A private directory for the files handed to openssl; removed at the end.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/qlink-tls-XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    EXPECT_NE(made, nullptr);
    if (made) path_ = made;
  }
  ~TempDir() {
    for (const auto& f : files_) ::unlink(f.c_str());
    if (!path_.empty()) ::rmdir(path_.c_str());
  }
  std::string Write(const std::string& name, const Bytes& data) {
    const std::string file = path_ + "/" + name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    files_.push_back(file);
    return file;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

// Runs openssl with args and the given standard input; returns its result.
inline testsupport::ChildResult RunOpenssl(const std::vector<std::string>& args, const Bytes& input = {}) {
  std::vector<std::string> argv{"openssl"};
  argv.insert(argv.end(), args.begin(), args.end());
  auto child = testsupport::ChildProcess::Spawn(argv, std::string(input.begin(), input.end()));
  return child->Wait();
}

// openssl's standard output; a failed run fails the test.
inline Bytes Openssl(const std::vector<std::string>& args, const Bytes& input = {}) {
  const auto result = RunOpenssl(args, input);
  EXPECT_TRUE(result.Ok()) << "openssl " << args[0] << ": " << result.err;
  return Bytes(result.out.begin(), result.out.end());
}

// The hexadecimal digits of openssl's text output, lower case.
inline std::string OpensslHex(const std::vector<std::string>& args, const Bytes& input = {}) {
  const Bytes out = Openssl(args, input);
  std::string hex;
  for (uint8_t c : out)
    if (std::isxdigit(c)) hex.push_back(static_cast<char>(std::tolower(c)));
  return hex;
}

}  // namespace tlstest
