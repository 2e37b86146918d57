// ShowOwnLinksInSysfs in a network namespace of the test's own: /sys/class/net
// lists exactly that namespace's links, each with the address the kernel
// reports for it, and the rest of /sys stays as it was.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"

namespace {

namespace fs = std::filesystem;

// The namespace's links as ip lists them ("2: kvd0p@kvd0: <...").
std::set<std::string> IpLinks() {
  std::set<std::string> links;
  std::istringstream lines(testsupport::Shell("ip -o link show"));
  for (std::string line; std::getline(lines, line);) {
    const size_t start = line.find(": ");
    if (start == std::string::npos) continue;
    const size_t end = line.find_first_of(":@", start + 2);
    links.insert(line.substr(start + 2, end - start - 2));
  }
  return links;
}

std::set<std::string> ClassNet() {
  std::set<std::string> links;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/sys/class/net", ec)) links.insert(entry.path().filename());
  return links;
}

TEST(ShowOwnLinksInSysfs, ClassNetListsTheNamespacesOwnLinks) {
  const auto r = testsupport::RunInNamespaces({}, [] {
    ASSERT_EQ(testsupport::ShowOwnLinksInSysfs(), "");
    const std::set<std::string> links = IpLinks();
    EXPECT_EQ(links.count("kvd0"), 1u);
    EXPECT_EQ(links.count("lo"), 1u);
    EXPECT_EQ(ClassNet(), links);
    std::string mac;
    std::ifstream("/sys/class/net/kvd0/address") >> mac;
    ASSERT_EQ(mac.size(), 17u) << mac;
    const std::string shown = testsupport::Shell("ip -o link show dev kvd0");
    EXPECT_NE(shown.find("link/ether " + mac), std::string::npos) << shown;
    // A link made afterwards shows too.
    ASSERT_EQ(testsupport::Shell("ip link add kvd1 type veth peer name kvd1p").rfind("ERR", 0), std::string::npos);
    EXPECT_EQ(ClassNet().count("kvd1"), 1u);
    EXPECT_EQ(ClassNet(), IpLinks());
    // The rest of /sys is the machine's.
    EXPECT_TRUE(fs::exists("/sys/devices/system/cpu/online"));
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

}  // namespace
