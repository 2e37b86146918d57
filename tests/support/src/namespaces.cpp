#include "testsupport/namespaces.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "testsupport/network_namespace.h"

namespace testsupport {
namespace {

constexpr int kSkipCode = 77;
constexpr char kSkipPrefix[] = "NAMESPACES-SKIP: ";
// Names the test a fresh process runs in the namespace.
constexpr char kFreshVar[] = "KV_TEST_IN_MOUNT_NAMESPACE";

void SkipFrom(NamespaceResult& result) {
  const auto at = result.child.out.find(kSkipPrefix);
  if (result.child.exit_code == kSkipCode && at != std::string::npos) {
    result.skip = result.child.out.substr(at + sizeof(kSkipPrefix) - 1);
    const auto end = result.skip.find('\n');
    if (end != std::string::npos) result.skip.erase(end);
  }
}

}  // namespace

std::string EnterMountNamespace() {
  if (::unshare(CLONE_NEWNS) != 0) return std::string("cannot create a mount namespace: ") + std::strerror(errno);
  // Mounts made here stay here.
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("cannot make the mounts private: ") + std::strerror(errno);
  }
  return {};
}

NamespaceResult RunInNamespaces(const std::map<std::string, std::optional<std::string>>& env,
                                const std::function<void()>& body) {
  NamespaceResult result;
  result.child = RunInChild(env, [&] {
    std::string reason = EnterNetworkNamespace();
    if (reason.empty()) reason = EnterMountNamespace();
    if (!reason.empty()) {
      std::printf("%s%s\n", kSkipPrefix, reason.c_str());
      std::fflush(stdout);
      ::_exit(kSkipCode);
    }
    body();
  });
  SkipFrom(result);
  return result;
}

NamespaceResult RunTestInMountNamespace(const std::function<void()>& body) {
  NamespaceResult result;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (info == nullptr) {
    result.skip = "not inside a test";
    return result;
  }
  const std::string name = std::string(info->test_suite_name()) + "." + info->name();
  const char* marked = std::getenv(kFreshVar);
  if (marked != nullptr && name == marked) {
    const std::string reason = EnterMountNamespace();
    if (!reason.empty()) {
      std::printf("%s%s\n", kSkipPrefix, reason.c_str());
      std::fflush(stdout);
      ::_exit(kSkipCode);
    }
    body();
    result.child.exit_code = 0;
    return result;
  }
  ::setenv(kFreshVar, name.c_str(), 1);
  auto child = ChildProcess::Spawn({"/proc/self/exe", "--gtest_filter=" + name});
  ::unsetenv(kFreshVar);
  result.child = child->Wait();
  SkipFrom(result);
  return result;
}

std::string RemountReadOnly(const std::string& folder) {
  if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    return std::string("bind mount failed: ") + std::strerror(errno);
  }
  if (::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    return std::string("read-only remount failed: ") + std::strerror(errno);
  }
  return {};
}

}  // namespace testsupport
