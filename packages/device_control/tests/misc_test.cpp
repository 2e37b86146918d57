#include "device_control/controller/misc/misc_queryer.h"

#include <gtest/gtest.h>

#include "panel_fixture.h"

namespace dc_test {
namespace {

using vexa::ctrl::ErrorCode;
using vexa::ctrl::MiscQueryerImpl;
using vexa::ctrl::UnpackStrBin;
using Image = std::pair<ErrorCode, Bytes>;

Bytes StrBin(const std::string& text, const Bytes& image) {
  const uint32_t n = static_cast<uint32_t>(text.size());
  Bytes out = {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
               static_cast<uint8_t>(n)};
  out.insert(out.end(), text.begin(), text.end());
  out.insert(out.end(), image.begin(), image.end());
  return out;
}

Bytes Kib() {
  Bytes image(1024);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7);
  return image;
}

bool MiscOnExternal(const CallSite& site, std::thread::id core, std::thread::id caller) {
  return site.thread != core && site.thread != caller && site.thread_name.find("External") != std::string::npos;
}

class MiscTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    Exec([this] {
      misc_ = std::make_unique<MiscQueryerImpl>(ctrl_pipe_);
      misc_->SetDataPipeCreator(Creator());
      misc_->SetFeatureList({"clickHome"});
    });
  }
  void TearDown() override {
    Exec([this] { misc_.reset(); });
    PanelFixture::TearDown();
  }
  vexa::ctrl::SetReply Record() {
    return [this](ErrorCode code) { replies_.Add(code); };
  }
  vexa::ctrl::IMiscController::OnImage RecordImage() {
    return [this](ErrorCode code, const Bytes& image) { images_.Add({code, image}); };
  }
  uint32_t ShotPid(size_t n) {
    EXPECT_TRUE(WaitReceived(2, n + 1));
    return Received(2).at(n).at("dataPipeId").get<uint32_t>();
  }

  std::unique_ptr<MiscQueryerImpl> misc_;
  Recorder<ErrorCode> replies_;
  Recorder<Image> images_;
};

TEST_F(MiscTest, ClickHomeAnswersOnExternal) {
  EXPECT_EQ(misc_->GetFeatureList(), std::set<std::string>{"clickHome"});
  misc_->ClickHome(Record());
  ASSERT_TRUE(WaitReceived(0, 1));
  EXPECT_TRUE(Received(0)[0]["content"].is_null());
  EXPECT_NE(Wire()[0].find(R"("id":0,"idDesc":"ClickHome")"), std::string::npos) << Wire()[0];
  Reply(0, TraceId(0), json{{"errorCode", 0}});
  ASSERT_TRUE(replies_.WaitCount(1));
  EXPECT_EQ(replies_.Values(), std::vector<ErrorCode>{0});
  EXPECT_TRUE(MiscOnExternal(replies_.Sites()[0], core_id_, std::this_thread::get_id())) << replies_.Sites()[0].thread_name;
}

TEST_F(MiscTest, ClickHomeOutsideTheFeatureListIsRefusedLocally) {
  Exec([this] { misc_->SetFeatureList({}); });
  misc_->ClickHome(Record());
  misc_->ShutDown(Record());
  ASSERT_TRUE(replies_.WaitCount(1));
  EXPECT_EQ(replies_.Values(), std::vector<ErrorCode>{-10002});
  EXPECT_TRUE(MiscOnExternal(replies_.Sites()[0], core_id_, std::this_thread::get_id()));
  ASSERT_TRUE(WaitReceived(1, 1));
  Drain();
  EXPECT_TRUE(Received(0).empty());
  const auto wire = Wire();
  ASSERT_EQ(wire.size(), 1u);
  EXPECT_NE(wire[0].find(R"("content":{"content":null,"traceId":)"), std::string::npos);
  EXPECT_NE(wire[0].find(R"("id":1,"idDesc":"ShutDown")"), std::string::npos);
}

TEST_F(MiscTest, ReplyContentsOfHomeAndShutdown) {
  struct Case {
    json reply;
    bool called;
    ErrorCode code;
  };
  const Case cases[] = {
      {json{{"errorCode", 2.9}}, true, 2},
      {json{{"errorCode", -7}}, true, -7},
      {json{{"errorCode", 4294967295u}}, true, -1},
      {json{{"errorCode", "0"}}, false, 0},
      {json::object(), false, 0},
      {json{{"errorCode", true}}, false, 0},
      {json{{"errorCode", 1e300}}, false, 0},
  };
  size_t n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.dump());
    misc_->ShutDown(Record());
    const size_t calls = replies_.Count();
    const std::string warning = "invalid msg: `" + c.reply.dump() + "`:";
    const size_t warnings = Log(warning).size();
    Reply(1, TraceId(1, n++), c.reply);
    if (c.called) {
      ASSERT_TRUE(replies_.WaitCount(calls + 1));
      EXPECT_EQ(replies_.Values().back(), c.code);
    } else {
      ASSERT_TRUE(WaitLog(warning, warnings + 1));
      Drain();
      DrainExternal();
      EXPECT_EQ(replies_.Count(), calls);
    }
  }
}

TEST(UnpackStrBinTest, SplitsTextAndBytes) {
  struct Case {
    Bytes message;
    bool valid;
    std::string text;
    Bytes image;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 1, 2, 3}, true, "", {1, 2, 3}},
      {{0, 0, 0, 2, '{', '}'}, true, "{}", {}},
      {{0, 0, 0, 0}, true, "", {}},
      {{0, 0, 1, 0, 'x'}, false, "", {}},
      {{0xFF, 0xFF, 0xFF, 0xFF, 'x'}, false, "", {}},
      {{0, 0, 0}, false, "", {}},
      {{}, false, "", {}},
  };
  for (const auto& c : cases) {
    auto got = UnpackStrBin(c.message);
    ASSERT_EQ(got.has_value(), c.valid) << c.message.size();
    if (!got) continue;
    EXPECT_EQ(got->first, c.text);
    EXPECT_EQ(got->second, c.image);
  }
}

TEST_F(MiscTest, ScreenShotAsksWithItsOwnPipe) {
  misc_->GetScreenShot(RecordImage());
  misc_->GetScreenShot(RecordImage());
  const uint32_t first = ShotPid(0);
  const uint32_t second = ShotPid(1);
  EXPECT_NE(first, second);
  const auto wire = Wire();
  ASSERT_EQ(wire.size(), 2u);
  EXPECT_EQ(wire[0], fmt::format(R"({{"content":{{"dataPipeId":{}}},"id":2,"idDesc":"GetScreenShot"}})", first));
  EXPECT_EQ(Received(2)[1], (json{{"dataPipeId", second}}));
}

TEST_F(MiscTest, ScreenShotPayloads) {
  struct Case {
    const char* name;
    Bytes payload;
    bool called;
    Image got;
    const char* warning;
  };
  const std::string ok = R"({"errorCode":0})";
  ASSERT_EQ(ok.size(), 15u);
  Bytes exact = {0, 0, 0, 0x0F};
  exact.insert(exact.end(), ok.begin(), ok.end());
  const Bytes kib = Kib();
  Bytes with_kib = exact;
  with_kib.insert(with_kib.end(), kib.begin(), kib.end());
  const Case cases[] = {
      {"text and 1 KiB", with_kib, true, {0, kib}, nullptr},
      {"text only", exact, true, {0, {}}, nullptr},
      {"code 5 with bytes", StrBin(R"({"errorCode":5})", {9, 8, 7}), true, {5, {9, 8, 7}}, nullptr},
      {"not JSON", StrBin("{errorCode", {1}), false, {}, "invalid msg: `{errorCode`:"},
      {"no errorCode", StrBin(R"({"code":0})", {1}), false, {}, R"(invalid msg: `{"code":0}`:)"},
      {"comment", StrBin(R"({"errorCode":0 /* c */})", {}), false, {}, "invalid msg: `{\"errorCode\":0 /*"},
      {"three bytes", {0, 0, 0}, false, {}, "invalid msg: `00 00 00`:"},
      {"prefix past the end", {0, 0, 0, 9, '{', '}'}, false, {}, "invalid msg: `00 00 00 09 7B 7D`:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t calls = images_.Count();
    const size_t asked = Received(2).size();
    misc_->GetScreenShot(RecordImage());
    const uint32_t pid = ShotPid(asked);
    const size_t warnings = c.warning ? Log(c.warning).size() : 0;
    SendData(pid, c.payload);
    if (c.called) {
      ASSERT_TRUE(images_.WaitCount(calls + 1));
      EXPECT_EQ(images_.Values().back(), c.got);
      EXPECT_TRUE(MiscOnExternal(images_.Sites().back(), core_id_, std::this_thread::get_id()));
    } else {
      ASSERT_TRUE(WaitLog(c.warning, warnings + 1));
      EXPECT_EQ(images_.Count(), calls);
    }
  }
}

TEST_F(MiscTest, AnsweredPipeClosesAndHearsNoMore) {
  misc_->GetScreenShot(RecordImage());
  const uint32_t pid = ShotPid(0);
  SendData(pid, StrBin(R"({"errorCode":0})", {1}));
  SendData(pid, StrBin(R"({"errorCode":1})", {2}));
  ASSERT_TRUE(images_.WaitCount(1));
  ASSERT_TRUE(testsupport::WaitFor([&] { return *closed_pipes_ == 1; }));
  SendData(pid, StrBin(R"({"errorCode":2})", {3}));
  Drain();
  DrainExternal();
  EXPECT_EQ(images_.Values(), (std::vector<Image>{{0, {1}}}));
}

TEST_F(MiscTest, DestructionClosesPendingScreenShots) {
  misc_->GetScreenShot(RecordImage());
  misc_->GetScreenShot(RecordImage());
  misc_->ClickHome(Record());
  const uint32_t first = ShotPid(0);
  const uint32_t second = ShotPid(1);
  const std::string home = TraceId(0);
  EXPECT_EQ(*closed_pipes_, 0);
  Exec([this] { misc_.reset(); });
  EXPECT_EQ(*closed_pipes_, 2);
  SendData(first, StrBin(R"({"errorCode":0})", {1}));
  SendData(second, StrBin(R"({"errorCode":0})", {1}));
  Reply(0, home, json{{"errorCode", 0}});
  Drain();
  DrainExternal();
  EXPECT_EQ(images_.Count(), 0u);
  EXPECT_EQ(replies_.Count(), 0u);
}

TEST_F(MiscTest, CreatorWithoutAPipe) {
  Exec([this] { misc_->SetDataPipeCreator([] { return std::unique_ptr<vexa::v1::BasePipe>(); }); });
  misc_->GetScreenShot(RecordImage());
  ASSERT_TRUE(images_.WaitCount(1));
  EXPECT_EQ(images_.Values()[0], (Image{-10255, {}}));
  EXPECT_TRUE(MiscOnExternal(images_.Sites()[0], core_id_, std::this_thread::get_id()));
  EXPECT_EQ(Log("no data pipe for a screenshot").size(), 1u);
  Drain();
  EXPECT_TRUE(Received(2).empty());

  Exec([this] { misc_->SetDataPipeCreator(nullptr); });
  EXPECT_THROW(misc_->GetScreenShot(RecordImage()), std::bad_function_call);
}

}  // namespace
}  // namespace dc_test
