// Connect codes for a private address: the process moves into a network
// namespace of its own whose link holds 192.168.77.2, where the receiver
// listens on 7382.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "orrin/orrin.h"
#include "orrin_test_support.h"
#include "receiver/test_receiver.h"
#include "testsupport/log_file.h"
#include "testsupport/network_namespace.h"
#include "vexa/base/config.h"
#include "wispcode/pin_handler.h"
#include "wispcode/pincode_v1.h"
#include "wispcode/pincode_v2.h"

namespace {

using orrin_test::RecordingConnectListener;
using testpeer::ReceiverConfig;
using testpeer::TestReceiver;
using namespace std::chrono_literals;

constexpr char kAddress[] = "192.168.77.2";
constexpr uint16_t kCodePort = 7382;

std::string g_skip_reason;

// A second-generation code of the table for the address that no
// first-generation parser reads (those are tried first).
std::string V2Code(const wispcode::v2::IPincodeTable& codes, const wispcode::v2::IIpTable& addresses,
                   const std::string& ip) {
  const int per_address = codes.Size() / addresses.Size();
  const int index = addresses.IndexOf(ip);
  if (per_address <= 0 || index < 0) return {};
  for (int k = 0; k < per_address; ++k) {
    const std::string code = codes.At(index * per_address + k);
    if (!code.empty() && !wispcode::v1::CheckPinCode(code)) return code;
  }
  return {};
}

struct CodeCase {
  const char* name;
  std::string (*make)();
  size_t length;
};

// The case's name in GoogleTest's listing.

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

std::string V2SixDigits() {
  return V2Code(wispcode::v2::NumberCodeTable(6, true), wispcode::v2::PrivateIpCTable(true), kAddress);
}
std::string V2Letters() {
  return V2Code(wispcode::v2::AlphaCodeTable(true), wispcode::v2::PrivateIpTable(true), kAddress);
}
std::string V2EightDigits() {
  return V2Code(wispcode::v2::NumberCodeTable(8, true), wispcode::v2::PrivateIpTable(true), kAddress);
}
std::string V1SixCharacters() { return wispcode::Pin6Handler().GeneratePin(kAddress, kCodePort); }

class OrrinPrivateCodeTest : public ::testing::TestWithParam<CodeCase> {
 protected:
  void SetUp() override {
    if (!g_skip_reason.empty()) GTEST_SKIP() << g_skip_reason;
    vexa::v1::Config::SetBindIp(kAddress);
  }
  void TearDown() override {
    orrin_.reset();
    receiver_.reset();
  }

  std::shared_ptr<RecordingConnectListener> listener_ = std::make_shared<RecordingConnectListener>();
  std::unique_ptr<TestReceiver> receiver_;
  std::unique_ptr<kvs::Orrin> orrin_;
};

TEST_P(OrrinPrivateCodeTest, CodeForTheReceiversAddressConnects) {
  const std::string code = GetParam().make();
  ASSERT_EQ(code.size(), GetParam().length) << code;
  const auto parsed = GetParam().name == std::string("V1SixCharacters") ? wispcode::v1::ParsePinCode(code).ip
                                                                        : wispcode::v2::ParsePinCode(code);
  ASSERT_EQ(parsed, kAddress);

  ReceiverConfig config;
  config.listen_ip = kAddress;
  config.ips = {kAddress};
  config.port_range = {kCodePort, kCodePort};
  config.policy = "none";
  config.reply_patch = nlohmann::json{{"authPolicy", {{"dynamic_pin_code", nullptr}}}};
  receiver_ = std::make_unique<TestReceiver>(std::move(config));
  ASSERT_TRUE(receiver_->Start());
  ASSERT_EQ(receiver_->Port(), kCodePort);

  orrin_ = std::make_unique<kvs::Orrin>("client-uuid", 0);
  orrin_->SetListener(listener_);
  orrin_->EnableDriverAutoInstall(false);
  ASSERT_TRUE(orrin_->Connect(code));
  ASSERT_TRUE(listener_->WaitFor("connected", 1, 30s));
  const auto names = listener_->Names();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "check");
  EXPECT_EQ(listener_->Events("check")[0].value, 0);
  EXPECT_EQ(listener_->Events("connected")[0].value, 0);
  EXPECT_GE(testsupport::GrepOwnLog(std::string("connect vexa ") + kAddress + " 7382").size(), 1u);
  EXPECT_TRUE(testsupport::GrepOwnLog(code).empty()) << "the typed code stays out of the log";
}

INSTANTIATE_TEST_SUITE_P(Codes, OrrinPrivateCodeTest,
                         ::testing::Values(CodeCase{"V2SixDigits", &V2SixDigits, 6},
                                           CodeCase{"V2Letters", &V2Letters, 6},
                                           CodeCase{"V2EightDigits", &V2EightDigits, 8},
                                           CodeCase{"V1SixCharacters", &V1SixCharacters, 6}),
                         [](const ::testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!::testing::GTEST_FLAG(list_tests)) {
    g_skip_reason = testsupport::EnterNetworkNamespace("kvd0");
    if (g_skip_reason.empty()) {
      const std::string out = testsupport::Shell(std::string("ip addr add ") + kAddress + "/24 dev kvd0");
      if (!out.empty()) g_skip_reason = "cannot give the link its address: " + out;
    }
  }
  return RUN_ALL_TESTS();
}
