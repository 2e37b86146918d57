#include "vexa/context/context.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "vexa/context/context_impl.h"
#include "vexa/network/udc/unified_data_channel.h"

namespace {

using vexa::ContextImpl;
using vexa::v1::Cipher;
using vexa::v1::Context;

TEST(ContextTest, DefaultAnswersEmpty) {
  const Context ctx;
  EXPECT_EQ(ctx.GetLocalUuid(), "");
  EXPECT_EQ(ctx.GetLocalIp(), "");
  EXPECT_EQ(ctx.GetRemoteIp(), "");
  EXPECT_EQ(ctx.GetHandshakeRemoteIp(), "");
  EXPECT_EQ(ctx.GetConnectPolicy(), 0);
  const Cipher c = ctx.GetCipher();
  EXPECT_TRUE(c.method.empty() && c.key.empty() && c.iv.empty());
  EXPECT_TRUE(ctx.GetFeatures().empty());
  EXPECT_TRUE(ctx.GetLocalConfigInfo().is_null());
  EXPECT_TRUE(ctx.GetRemoteConfigInfo().is_null());
  EXPECT_EQ(ctx.GetUdc(), nullptr);
  for (const char* name : {"", "crypto", "multi_path"}) EXPECT_FALSE(ctx.CheckFeature(name)) << name;
}

TEST(ContextTest, FilledAnswersAndCopyOutlivesSource) {
  // A factory without a station is enough to hold one here.
  std::shared_ptr<vexa::v1::IUnifiedDataChannel> udc =
      std::make_shared<vexa::UnifiedDataChannel>(nullptr, "svc", "peer");
  Context copy;
  {
    auto impl = std::make_shared<ContextImpl>();
    impl->local_uuid = "local-uuid";
    impl->remote_uuid = "remote-uuid";
    impl->handshake_local_ip = "127.0.0.1";
    impl->handshake_remote_ip = "127.0.0.2";
    impl->local_ip = "127.0.0.3";
    impl->remote_ip = "127.0.0.4";
    impl->connect_policy = static_cast<vexa::ConnectPolicy>(1);
    impl->cipher = Cipher{"aes-128-cbc", {1, 2, 3}, {4, 5}};
    impl->features = {"crypto", "multi_path"};
    impl->local_config_info = {{"fps", 60}};
    impl->remote_config_info = {{"codec", "h264"}};
    impl->udc = udc;
    Context source(impl);
    copy = source;
  }
  EXPECT_EQ(copy.GetLocalUuid(), "local-uuid");
  EXPECT_EQ(copy.GetLocalIp(), "127.0.0.3");
  EXPECT_EQ(copy.GetRemoteIp(), "127.0.0.4");
  EXPECT_EQ(copy.GetHandshakeRemoteIp(), "127.0.0.2");
  EXPECT_EQ(copy.GetConnectPolicy(), 1);
  EXPECT_EQ(copy.GetCipher().method, "aes-128-cbc");
  EXPECT_EQ(copy.GetCipher().key, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(copy.GetCipher().iv, (std::vector<uint8_t>{4, 5}));
  EXPECT_EQ(copy.GetFeatures(), (std::vector<std::string>{"crypto", "multi_path"}));
  EXPECT_EQ(copy.GetLocalConfigInfo()["fps"], 60);
  EXPECT_EQ(copy.GetRemoteConfigInfo()["codec"], "h264");
  EXPECT_EQ(copy.GetUdc(), udc);
  EXPECT_TRUE(copy.CheckFeature("crypto"));
  EXPECT_TRUE(copy.CheckFeature("multi_path"));
  for (const char* name : {"Crypto", "crypto ", "cryp", "", "multi_path\n"}) {
    EXPECT_FALSE(copy.CheckFeature(name)) << name;
  }
}

TEST(ContextTest, CipherCopyIsIndependent) {
  Cipher source{"sm4-128-cbc", std::vector<uint8_t>(16, 7), std::vector<uint8_t>(16, 8)};
  Cipher copy(source);
  copy.key[0] = 0;
  copy.iv.push_back(1);
  copy.method += "x";
  EXPECT_EQ(source.key, std::vector<uint8_t>(16, 7));
  EXPECT_EQ(source.iv, std::vector<uint8_t>(16, 8));
  EXPECT_EQ(source.method, "sm4-128-cbc");
}

}  // namespace
