// Arbitrary bytes as a command packet and its body read as every received
// record, catching std::exception as the callers do; the same bytes as a
// reply text through the reply reader. Nothing may crash or read past the
// input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "base/app/src/api.h"
#include "fuzz/quiet_log.h"
#include "qlink_im/im_api.h"
#include "im/src/im_call.h"

namespace {

using qlink_fuzz::Quiet;

template <typename T>
void Read(const std::string& bytes) {
  T record;
  nub::Unpack up(bytes.data(), bytes.size(), nub::ORDER_LITTLE);
  try {
    record.unmarshal(up);
  } catch (const std::exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (ms::setLogCallback("IM", &Quiet), true);
  (void)ready;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ms::im::CommandPack pack;
  nub::Unpack up(bytes.data(), bytes.size(), nub::ORDER_LITTLE);
  try {
    pack.unmarshal(up);
  } catch (const std::exception&) {
  }
  Read<ms::im::BaseCmdRsp>(pack.data);
  Read<ms::im::SingleCmdRsp>(pack.data);
  Read<ms::im::SingleCmdData>(pack.data);
  Read<ms::im::PullSingleCmdRsp>(pack.data);
  Read<ms::im::RoomCmdRsp>(pack.data);
  Read<ms::im::RoomCmdData>(pack.data);
  Read<ms::im::PullRoomCmdRsp>(pack.data);
  Read<ms::im::PullHisRoomCmdRsp>(pack.data);
  Read<ms::im::SingleCmdReq>(pack.data);
  Read<ms::im::AsyncSingleCmdReq>(pack.data);

  auto response = std::make_shared<ms::BaseResponse>();
  ms::im::CommonSyncCallParse(0, "mid", bytes, response, [](const nub::Json::Value& d, std::shared_ptr<ms::BaseResponse>) {
    (void)d["platforms"].size();
  });
  if (response->mid != "mid") std::abort();
  return 0;
}
