// Compiled into each test binary: sets the binary's test environment
// (KV_TEST_ENV, "NAME=value|!NAME=value") before main(). Plain entries are
// defaults that yield to variables already set; "!" entries always apply.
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
      std::string entry = all.substr(start, end - start);
      const bool force = !entry.empty() && entry[0] == '!';
      if (force) entry.erase(0, 1);
      const size_t eq = entry.find('=');
      if (eq != std::string::npos && eq > 0) {
        ::setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), force ? 1 : 0);
      }
      start = end + 1;
    }
  }
};

const TestEnv gTestEnv;

}  // namespace
