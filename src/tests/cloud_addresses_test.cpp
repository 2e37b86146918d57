// Every http(s) address written into the product's sources names loopback or
// a reserved name (.example, .invalid, .test, RFC 2606), so a build never
// sends a link code, a login or a report to a server someone else may run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Texts that look like addresses but are identifiers no one fetches.
const std::map<std::string, std::string> kNotAddresses = {
    {"http://www.apple.com/DTDs/PropertyList-1.0.dtd",
     "the system identifier of the property-list document type, in the XML header of the service "
     "description the helper-daemon installer writes"},
    {"http://www.w3.org/2000/svg", "the SVG namespace name, in the program's scalable icon"},
};

enum class Kind { kNone, kAllowed, kRefused };

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsLoopbackV4(const std::string& host) {
  static const std::regex kV4(R"(127\.\d{1,3}\.\d{1,3}\.\d{1,3})");
  return std::regex_match(host, kV4);
}

// The host part of one address (after the scheme); kNone for a bare scheme or
// a format placeholder ("https://%1/", "http://{}:{}").
Kind Classify(const std::string& rest) {
  if (rest.empty()) return Kind::kNone;
  if (rest[0] == '[') {
    const size_t close = rest.find(']');
    if (close == std::string::npos) return Kind::kRefused;
    return rest.substr(1, close - 1) == "::1" ? Kind::kAllowed : Kind::kRefused;
  }
  if (!std::isalnum(static_cast<unsigned char>(rest[0]))) return Kind::kNone;
  size_t end = 0;
  while (end < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[end])) || rest[end] == '.' ||
                               rest[end] == '-' || rest[end] == '_')) {
    ++end;
  }
  std::string host = Lower(rest.substr(0, end));
  while (!host.empty() && host.back() == '.') host.pop_back();
  if (host == "localhost" || EndsWith(host, ".localhost") || IsLoopbackV4(host)) return Kind::kAllowed;
  for (const char* tld : {"example", "invalid", "test"}) {
    if (host == tld || EndsWith(host, std::string(".") + tld)) return Kind::kAllowed;
  }
  return Kind::kRefused;
}

struct Found {
  std::string address;
  Kind kind;
};

// The addresses in a text: "http://" or "https://" in any case, up to a blank,
// a quote, an angle bracket or a backslash.
std::vector<Found> Addresses(const std::string& text) {
  static const std::regex kAddress(R"(https?://[^\s"'<>\\]*)", std::regex::icase);
  std::vector<Found> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kAddress); it != std::sregex_iterator(); ++it) {
    const std::string address = it->str();
    const std::string rest = address.substr(address.find("//") + 2);
    found.push_back({address, Classify(rest)});
  }
  return found;
}

TEST(CloudAddresses, ClassifiesHostsByReservedNameAndLoopback) {
  struct Case {
    const char* text;
    Kind kind;
  };
  const Case cases[] = {
      {"\"https://account.corvane.example/agreement?appCode=\"", Kind::kAllowed},
      {"https://update-test.corvane.example", Kind::kAllowed},
      {"http://strategy.invalid/buz", Kind::kAllowed},
      {"https://cloud.test:8443/x", Kind::kAllowed},
      {"http://127.0.0.1:7432/web_open", Kind::kAllowed},
      {"http://localhost:%1/", Kind::kAllowed},
      {"http://[::1]:80/", Kind::kAllowed},
      {"HTTPS://PAUTH.CORVANE.EXAMPLE", Kind::kAllowed},
      {"https://center.zentorshare.com", Kind::kRefused},
      {"https://www.corvane.example.com", Kind::kRefused},
      {"https://analytics-console.corvane.com/x", Kind::kRefused},
      {"HTTP://Example.COM", Kind::kRefused},
      {"http://example.org/", Kind::kRefused},
      {"http://10.0.0.1:80", Kind::kRefused},
      {"http://127.0.0.1.nip.io", Kind::kRefused},
      {"http://[2001:db8::1]/", Kind::kRefused},
      {"http://test.example.net", Kind::kRefused},
      {"\"https://\"", Kind::kNone},
      {"\"https://%1/agreement\"", Kind::kNone},
      {"http://{}:{}/", Kind::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto found = Addresses(c.text);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, c.kind);
  }
  EXPECT_TRUE(Addresses("no address, only http:/ and //example.com").empty());
  EXPECT_EQ(Addresses("a http://x.example b https://y.com").size(), 2u);
}

bool UnderTests(const fs::path& relative) {
  for (const auto& part : relative) {
    if (part == "tests") return true;
  }
  return false;
}

// The product's own code: src/ without its tests, each package's src/, and
// the libraries under libs/ without their tests.
std::vector<fs::path> ProductFiles(const fs::path& root) {
  std::vector<fs::path> roots{root / "src"};
  for (const char* parent : {"packages", "libs"}) {
    for (const auto& entry : fs::directory_iterator(root / parent)) {
      if (!entry.is_directory()) continue;
      roots.push_back(std::string(parent) == "packages" ? entry.path() / "src" : entry.path());
    }
  }
  std::vector<fs::path> files;
  for (const fs::path& top : roots) {
    if (!fs::is_directory(top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
      if (!entry.is_regular_file()) continue;
      if (UnderTests(fs::relative(entry.path(), root))) continue;
      files.push_back(entry.path());
    }
  }
  return files;
}

TEST(CloudAddresses, ProductCodeNamesOnlyReservedHostsAndLoopback) {
  const fs::path root = KV_SOURCE_ROOT;
  const auto files = ProductFiles(root);
  ASSERT_GT(files.size(), 500u) << "the product's sources under " << root;
  std::vector<std::string> refused;
  std::set<std::string> identifiers_seen;
  size_t allowed = 0;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find('\0') != std::string::npos) continue;  // binary resources
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      for (const Found& f : Addresses(line)) {
        if (kNotAddresses.count(f.address) != 0) {
          identifiers_seen.insert(f.address);
          continue;
        }
        if (f.kind == Kind::kRefused) {
          refused.push_back(fs::relative(file, root).string() + ":" + std::to_string(number) + ": " + f.address);
        }
        allowed += f.kind == Kind::kAllowed;
      }
    }
  }
  std::string list;
  for (const auto& r : refused) list += "  " + r + "\n";
  EXPECT_TRUE(refused.empty()) << "addresses outside the reserved names and loopback:\n" << list;
  // The scan reads the cloud's placeholders (the request hosts alone hold ten).
  EXPECT_GE(allowed, 10u);
  // Every identifier excused above is still in the code.
  for (const auto& [identifier, reason] : kNotAddresses) {
    EXPECT_EQ(identifiers_seen.count(identifier), 1u) << identifier << " (" << reason << ") is gone: drop it";
  }
}

}  // namespace
