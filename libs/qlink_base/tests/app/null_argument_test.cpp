// Every exported free function of namespace ms that takes a pointer, given
// a null one, without a connection: a data pointer is refused with
// ERR_ARGUMENT (-17) and nothing is sent, a function without a code does
// nothing, and a callback pointer keeps its documented meaning (no
// completion, or the registration removed). The table must name every such
// function the library exports.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/app/src/api.h"
#include "base/app/src/app.h"
#include "base/app/src/router.h"
#include "testsupport/exported_functions.h"

namespace {

void AnyConnect(const std::string&, const std::string&) {}
void AnyDisconnect(int, const std::string&) {}
void AnyData(const std::string&, const ms::Context&) {}
void AnyStatus(const ms::AppException&, const ms::Context&) {}

struct NullCase {
  const char* name;  // the exported function, as nm names it
  // Calls it with a null pointer; true when the outcome is the one wanted.
  std::function<bool()> call;
};

std::vector<NullCase> Cases() {
  return {
      // ---- data pointers
      {"ms::to_hex",
       [] {
         const unsigned char src[] = {0x0A, 0xFF};
         char dst[5] = "----";
         ms::to_hex(nullptr, 2, dst);
         ms::to_hex(src, 2, nullptr);
         return std::strcmp(dst, "----") == 0;
       }},
      {"ms::rtmpSendRawStream",
       [] { return ms::rtmpSendRawStream(1, nullptr, 3, ms::RtmpCodecInfo()) == ms::ERR_ARGUMENT; }},
      {"ms::rtpSendStream", [] { return ms::rtpSendStream(1, 0x1234, 3000, nullptr, 3) == ms::ERR_ARGUMENT; }},
      {"ms::rpcAsyncCall", [] { return ms::rpcAsyncCall("mid-1", "request", nullptr, 100) == ms::ERR_ARGUMENT; }},
      // ---- completion contexts: a connection id or a request record, null being none
      {"ms::app_connect_callback",
       [] {
         ms::app_connect_callback(-1, nullptr, qlink::Connect(), qlink::ConnectAck());
         return !ms::isOnline();
       }},
      {"ms::app_disconnect_callback",
       [] {
         ms::app_disconnect_callback(-1, nullptr, qlink::Disconnect(), qlink::DisconnectAck());
         return !ms::isOnline();
       }},
      {"ms::app_pull_callback",
       [] {
         ms::app_pull_callback(-1, nullptr, qlink::PullAck());
         return true;
       }},
      // ---- a null completion callback: the call runs without one (here: no connection)
      {"ms::asyncCall", [] { return ms::asyncCall("im/data", "mid-2", "{}", "user", nullptr, 100) == -4; }},
      {"ms::rpcAsyncCallServer", [] { return ms::rpcAsyncCallServer("m", "mid-3", "{}", "user", nullptr, 100) == -4; }},
      {"ms::rpcAsyncCallByCid",
       [] { return ms::rpcAsyncCallByCid("cid", "m", "mid-4", "{}", "user", nullptr, 100) == -4; }},
      {"ms::rpcAsyncCallByUid",
       [] { return ms::rpcAsyncCallByUid("uid", 0, "m", "mid-5", "{}", "user", nullptr, 100) == -4; }},
      {"ms::rpcAsyncCallByToken",
       [] { return ms::rpcAsyncCallByToken("tok", "m", "mid-6", "{}", "user", nullptr, 100) == -4; }},
      {"ms::AsyncCallCommand",
       [] {
         const auto r = ms::AsyncCallCommand("im/data", "{}", 0, nullptr, 100);
         return r.first == -1 && r.second == "function was not recommended";
       }},
      // ---- a null callback removes the registration
      {"ms::setStatusCallback",
       [] {
         return ms::setStatusCallback(&AnyStatus, 9) && ms::setStatusCallback(nullptr, 9) &&
                ms::setStatusCallback(&AnyStatus, 9) && ms::setStatusCallback(nullptr, 9) &&
                ms::setStatusCallback(&AnyStatus) && ms::setStatusCallback(nullptr);
       }},
      {"ms::setRecvCallback",
       [] { return ms::setRecvCallback("null/topic", &AnyData, 9) && ms::setRecvCallback("null/topic", nullptr, 9); }},
      {"ms::setTopicDataCallback",
       [] { return ms::setTopicDataCallback("null/topic", &AnyData) && ms::setTopicDataCallback("null/topic", nullptr); }},
      {"ms::setDefaultDataCallback",
       [] {
         ms::setDefaultDataCallback(nullptr);
         return ms::setTopicDataCallback("*", &AnyData) && ms::setTopicDataCallback("*", nullptr);
       }},
      {"ms::setLogCallback",
       [] {
         ms::setLogCallback(nullptr);
         ms::setLogCallback("null-module", nullptr);
         return true;
       }},
      {"ms::SetLogCallBack",
       [] {
         ms::SetLogCallBack(nullptr, false);
         return true;
       }},
      {"ms::rpcBind",
       [] {
         ms::rpcBind("null.method", nullptr);
         return true;
       }},
      {"ms::SetConnectCallBack",
       [] {
         ms::SetConnectCallBack(&AnyConnect);
         ms::SetConnectCallBack(nullptr);
         return ms::s_connCB == nullptr;
       }},
      {"ms::SetDisconnectCallback",
       [] {
         ms::SetDisconnectCallback(&AnyDisconnect);
         ms::SetDisconnectCallback(nullptr);
         return ms::s_disConnCB == nullptr;
       }},
      {"ms::SetDataCallback",
       [] { return ms::SetDataCallback("null/legacy", nullptr) == 0 && !ms::s_oldConfig.dataCallbacks["null/legacy"]; }},
      {"ms::SetDefaultDataCallback",
       [] { return ms::SetDefaultDataCallback(nullptr) == 0 && !ms::s_oldConfig.dataCallbacks["*"]; }},
  };
}

TEST(QlinkBaseNullArguments, EachExportedPointerFunctionRefusesNull) {
  for (const auto& c : Cases()) EXPECT_TRUE(c.call()) << c.name;
}

TEST(QlinkBaseNullArguments, TheTableNamesEveryExportedPointerFunction) {
  const std::set<std::string> exported = testsupport::ExportedPointerFunctions(QLINK_BASE_SO, "ms::");
  ASSERT_FALSE(exported.empty());
  std::set<std::string> table;
  for (const auto& c : Cases()) table.insert(c.name);
  for (const auto& line : testsupport::UnmatchedNames(exported, table)) ADD_FAILURE() << line;
}

}  // namespace
