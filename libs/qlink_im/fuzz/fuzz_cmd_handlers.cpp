// Arbitrary bytes as server input to the command side of the handler, the
// client core not started: a pushed "im/cmd" packet, the reply of the
// single and room command pulls and of the room message pull, and the
// reply and the context of an asynchronous single command. Nothing may
// crash, read past the input or deliver a command twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/app/src/api.h"
#include "fuzz/quiet_log.h"
#include "qlink_im/im_api.h"
#include "im/src/im_call.h"
#include "im/src/im_handler.h"
#include "im/src/im_mem_cache.h"

namespace {

using qlink_fuzz::Quiet;

// Deliveries of one input.
size_t g_single = 0;
size_t g_room = 0;
size_t g_async = 0;
void OnSingle(const ms::im::SingleCmdData&, const ms::Context&) { ++g_single; }
void OnRoom(const ms::im::RoomCmdData&, const ms::Context&) { ++g_room; }
void OnMessage(std::shared_ptr<ms::im::IMMessage>, const ms::Context&) {}
void OnAsync(const ms::im::SingleCmdReq&, const ms::im::SingleCmdRsp&, int, long long) { ++g_async; }

// The number of commands a reply holds as far as it reads.
template <typename T>
size_t Listed(const std::string& bytes) {
  T rsp;
  try {
    ms::im::CommandPack pack;
    nub::Unpack up(bytes.data(), bytes.size(), nub::ORDER_LITTLE);
    pack.unmarshal(up);
    nub::Unpack body(pack.data.data(), pack.data.size(), nub::ORDER_LITTLE);
    rsp.unmarshal(body);
  } catch (const std::exception&) {
    return 0;  // nothing is delivered from a reply that does not read
  }
  return rsp.cmds.size();
}

std::string ValidContext() {
  ms::im::SingleCmdReq req;
  req.appid = "app";
  req.uids = {"u2"};
  req.platforms = {1};
  req.data = "cmd";
  ms::im::AsyncSingleCmdReq ctx;
  ctx.mid = "mid";
  ctx.seq = 7;
  ctx.req = ms::im::BuildSerial(req);
  return ms::im::BuildSerial(ctx);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    ms::setLogCallback("IM", &Quiet);
    ms::im::SetRecvIMSingleCommandCallback(&OnSingle);
    ms::im::SetRecvIMRoomCommandCallback(&OnRoom);
    ms::im::SetIMMessageCallback(&OnMessage);
    ms::im::SetIMSingleCommandAsyncCallback(&OnAsync);
    return true;
  }();
  (void)ready;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ms::im::Handler& handler = ms::im::Handler::instance();
  const ms::AppException ok(0, std::string());

  g_single = g_room = 0;
  handler.onCmd(bytes, ms::Context());
  if (g_single > 1 || g_room > 1) std::abort();

  g_single = 0;
  handler.onPullSingleCmdHandle(bytes, ms::im::MemCache::GetSyncKey("cmdSingleUnreadNotify"), ok);
  if (g_single != Listed<ms::im::PullSingleCmdRsp>(bytes)) std::abort();
  g_room = 0;
  handler.onPullRoomCmdHandle(bytes, ms::im::MemCache::GetSyncKey("cmdRoomUnreadNotify") + "|5", ok);
  if (g_room != Listed<ms::im::PullRoomCmdRsp>(bytes)) std::abort();
  handler.onPullRoomMsg(bytes, ms::im::MemCache::GetSyncKey(3, "42"), ok);

  static const std::string context = ValidContext();
  g_async = 0;
  ms::im::asyncSingleCmdCB(bytes, context, ok);
  ms::im::asyncSingleCmdCB(std::string(), bytes, ok);
  ms::im::asyncSingleCmdCB(bytes, bytes, ms::AppException(-1, std::string()));
  if (g_async != 3) std::abort();  // each completion reports exactly once
  return 0;
}
