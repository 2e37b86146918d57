// Every exported free function of the module that takes a pointer, given a
// null one: a code function answers -17 "argument unfair or wrong." and
// does nothing, one without a code does nothing and returns its failure
// value, a callback setter empties its slot. The table must name every
// such function the library exports.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qlink_im/im_api.h"
#include "qlink_im/im_api_conv.h"
#include "im/src/im_call.h"
#include "im/src/im_handler.h"
#include "qlink_im/im_serial.h"
#include "im_log_capture.h"
#include "testsupport/exported_functions.h"

namespace {

using ms::im::Handler;

const char kArgError[] = "argument unfair or wrong.";

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

void AnyLogin(int) {}
void AnyMessage(std::shared_ptr<ms::im::IMMessage>, const ms::Context&) {}
void AnyNotify(std::shared_ptr<ms::im::IMNotify>, const ms::Context&) {}
void AnyConvs(const std::vector<ms::im::Conversation>&) {}
void AnySingleCmd(const ms::im::SingleCmdData&, const ms::Context&) {}
void AnyRoomCmd(const ms::im::RoomCmdData&, const ms::Context&) {}
void AnyAsyncCmd(const ms::im::SingleCmdReq&, const ms::im::SingleCmdRsp&, int, long long) {}
void AnyLog(const char*, int, const char*, int, const char*) {}

struct NullCase {
  const char* name;  // the exported function, as nm names it
  // Calls it with a null pointer; true when the outcome is the one wanted.
  std::function<bool()> call;
};

std::vector<NullCase> Cases() {
  Handler& h = Handler::instance();
  return {
      {"ms::im::SendIMMessage",
       [] {
         auto r = ms::im::SendIMMessage(nullptr);
         return r && r->code == -17 && StartsWith(r->msg, kArgError);
       }},
      {"ms::im::UpdateLocalSingleMessage",
       [] {
         auto r = ms::im::UpdateLocalSingleMessage(41, nullptr);
         return r && r->code == -17 && StartsWith(r->msg, kArgError);
       }},
      {"ms::im::BuildSingleMessage", [] { return ms::im::BuildSingleMessage(nullptr, "u2", 1, "app") == nullptr; }},
      {"ms::im::BuildGroupMessage", [] { return ms::im::BuildGroupMessage(nullptr, 7) == nullptr; }},
      {"ms::im::BuildRoomMessage", [] { return ms::im::BuildRoomMessage(nullptr, 9) == nullptr; }},
      {"ms::im::ContentMarshal", [] { return ms::im::ContentMarshal(nullptr).isNull(); }},
      {"ms::im::ReadHisMessages",
       [] {
         ms::im::ReadHisMessages(nub::Json::Value(nub::Json::objectValue), nullptr);
         return true;
       }},
      {"ms::im::CommonSyncCallParse",
       [] {
         bool parsed = false;
         ms::im::CommonSyncCallParse(0, "mid-1", R"({"data":{"code":0}})", nullptr,
                                     [&](const nub::Json::Value&, std::shared_ptr<ms::BaseResponse>) { parsed = true; });
         ms::im::CommonSyncCallParse(0, "mid-2", R"({"data":{"code":0}})", nullptr);
         return !parsed && imtest::ImLogCapture::Has(nub::LOG_ERROR, std::string(kArgError) + " no response. mid:mid-2");
       }},
      {"ms::im::IMDataRequest",
       [] {
         ms::im::IMDataRequest("getLoginPlatform", nub::Json::Value(nub::Json::objectValue), nullptr);
         return imtest::ImLogCapture::Has(nub::LOG_ERROR, std::string(kArgError) + " no response. method:getLoginPlatform");
       }},
      {"ms::im::IMAsyncCall",
       [] { return ms::im::IMAsyncCall("im/data", "syncMsg", "mid-3", "{}", "ctx", nullptr, 100) == -17; }},
      {"ms::im::SetLoginStatusCallback",
       [&h] {
         ms::im::SetLoginStatusCallback(&AnyLogin);
         ms::im::SetLoginStatusCallback(nullptr);
         return h.loginCB.load() == nullptr;
       }},
      {"ms::im::SetLogoutStatusCallback",
       [&h] {
         ms::im::SetLogoutStatusCallback(&AnyLogin);
         ms::im::SetLogoutStatusCallback(nullptr);
         return h.logoutCB.load() == nullptr;
       }},
      {"ms::im::SetIMMessageCallback",
       [&h] {
         ms::im::SetIMMessageCallback(&AnyMessage);
         ms::im::SetIMMessageCallback(nullptr);
         return h.singleDataCB.load() == nullptr && h.groupDataCB.load() == nullptr && h.roomDataCB.load() == nullptr;
       }},
      {"ms::im::SetIMNotifyCallback",
       [&h] {
         ms::im::SetIMNotifyCallback(&AnyNotify);
         ms::im::SetIMNotifyCallback(nullptr);
         return h.notifyCB.load() == nullptr;
       }},
      {"ms::im::SetConvUpdateCallback",
       [&h] {
         ms::im::SetConvUpdateCallback(&AnyConvs);
         ms::im::SetConvUpdateCallback(nullptr);
         return h.convUpdateCB.load() == nullptr;
       }},
      {"ms::im::SetRecvIMSingleCommandCallback",
       [&h] {
         ms::im::SetRecvIMSingleCommandCallback(&AnySingleCmd);
         ms::im::SetRecvIMSingleCommandCallback(nullptr);
         return h.singleCmdCB.load() == nullptr;
       }},
      {"ms::im::SetRecvIMRoomCommandCallback",
       [&h] {
         ms::im::SetRecvIMRoomCommandCallback(&AnyRoomCmd);
         ms::im::SetRecvIMRoomCommandCallback(nullptr);
         return h.roomCmdCB.load() == nullptr;
       }},
      {"ms::im::SetIMSingleCommandAsyncCallback",
       [&h] {
         ms::im::SetIMSingleCommandAsyncCallback(&AnyAsyncCmd);
         ms::im::SetIMSingleCommandAsyncCallback(nullptr);
         return h.asyncSingleCmdResultCB.load() == nullptr;
       }},
      {"ms::im::SetIMLogCallback",
       [] {
         // Lines go to standard output meanwhile; the capture comes back.
         ms::im::SetIMLogCallback(&AnyLog);
         ms::im::SetIMLogCallback(nullptr);
         ms::setLogCallback("IM", &imtest::Capture);
         return true;
       }},
  };
}

TEST(QlinkImNullArguments, EachExportedPointerFunctionRefusesNull) {
  imtest::ImLogCapture log;
  for (const auto& c : Cases()) EXPECT_TRUE(c.call()) << c.name;
}

TEST(QlinkImNullArguments, TheTableNamesEveryExportedPointerFunction) {
  const std::set<std::string> exported = testsupport::ExportedPointerFunctions(QLINK_IM_SO, "ms::im::");
  ASSERT_FALSE(exported.empty());
  std::set<std::string> table;
  for (const auto& c : Cases()) table.insert(c.name);
  for (const auto& line : testsupport::UnmatchedNames(exported, table)) ADD_FAILURE() << line;
}

}  // namespace
