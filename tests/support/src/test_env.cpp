// Compiled into each test binary: sets the binary's default test environment
// (KV_TEST_ENV, "NAME=value|NAME=value") before main(), without overriding
// variables that are already set.
#include <cstdlib>
#include <string>

namespace {

struct TestEnv {
  TestEnv() {
    const std::string all = KV_TEST_ENV;
    size_t start = 0;
    while (start <= all.size()) {
      size_t end = all.find('|', start);
      if (end == std::string::npos) end = all.size();
      const std::string entry = all.substr(start, end - start);
      const size_t eq = entry.find('=');
      if (eq != std::string::npos && eq > 0) {
        ::setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 0);
      }
      start = end + 1;
    }
  }
};

const TestEnv gTestEnv;

}  // namespace
