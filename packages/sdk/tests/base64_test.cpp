#include <gtest/gtest.h>

#include <string>

#include "orrin/utils/base64/base64.h"
#include "orrin/utils/cloud/cloud_settings.h"

namespace {

TEST(Base64Encode, PaddingAndEmptyInput) {
  struct Row {
    std::string in;
    std::string out;
  };
  const Row rows[] = {
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xfb\xff\x00", 3), "+/8A"},
      {"87f2e8b2:secret", "ODdmMmU4YjI6c2VjcmV0"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(kvs::utils::base64_encode(reinterpret_cast<const uint8_t*>(row.in.data()),
                                        static_cast<uint32_t>(row.in.size())),
              row.out);
  }
  const uint8_t byte = 1;
  EXPECT_EQ(kvs::utils::base64_encode(nullptr, 4), "");
  EXPECT_EQ(kvs::utils::base64_encode(&byte, 0), "");
}

// The binary's set-up already moved the cloud to loopback.
TEST(CloudSettings, TestBinaryUsesLoopbackAndDefaultsAreHttps) {
  const kvs::utils::CloudSettings current = kvs::utils::GetCloudSettings();
  EXPECT_EQ(current.token_base_url.rfind("http://127.0.0.1:", 0), 0u) << current.token_base_url;
  EXPECT_EQ(current.link_code_base_url.rfind("http://127.0.0.1:", 0), 0u) << current.link_code_base_url;
  const kvs::utils::CloudSettings defaults = kvs::utils::DefaultCloudSettings();
  // Placeholders under a reserved name: a build never reaches a real server.
  EXPECT_EQ(defaults.token_base_url, "https://pauth.corvane.example");
  EXPECT_EQ(defaults.link_code_base_url, "https://center.corvane.example");
  EXPECT_EQ(defaults.client_id.size(), 36u);
  EXPECT_EQ(defaults.client_secret.size(), 16u);
  EXPECT_TRUE(defaults.ca_file.empty());
}

}  // namespace
