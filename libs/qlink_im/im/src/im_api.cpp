#include "im/src/im_api.h"

namespace ms {
namespace im {

namespace {

// Reads count elements one at a time, appending each as it is complete: a
// count larger than the data fails at the first element that runs out.
template <typename T, typename ReadOne>
void readList(nub::Unpack& up, std::vector<T>& out, ReadOne readOne) {
  for (uint32_t count = up.pop_uint32(); count > 0; --count) {
    T element{};
    readOne(up, element);
    out.push_back(element);
  }
}

template <typename T>
void readRecords(nub::Unpack& up, std::vector<T>& out) {
  readList(up, out, [](nub::Unpack& u, T& e) { e.unmarshal(u); });
}

}  // namespace

void CommandPack::marshal(nub::Pack& pk) const {
  pk.push_varstr(method);
  pk.push_varstr(data);
  pk.push_varstr(ext);
  pk.push_uint16(flag);
}

void CommandPack::unmarshal(nub::Unpack& up) {
  method = up.pop_varstr();
  data = up.pop_varstr();
  ext = up.pop_varstr();
  if (!up.empty()) flag = up.pop_uint16();
}

void BaseCmdRsp::unmarshal(nub::Unpack& up) {
  code = static_cast<int32_t>(up.pop_uint32());
  msg = up.pop_varstr();
  mid = up.pop_varstr();
}

void UidInfo::unmarshal(nub::Unpack& up) {
  uid = up.pop_varstr();
  platform = up.pop_uint16();
}

void SingleCmdReq::marshal(nub::Pack& pk) const {
  pk.push_varstr(appid);
  nub::marshal_container(pk, uids);
  pk.push_uint32(static_cast<uint32_t>(platforms.size()));
  for (uint16_t p : platforms) pk.push_uint16(p);
  pk.push_varstr(data);
  pk.push_uint32(ttl);
}

void SingleCmdReq::unmarshal(nub::Unpack& up) {
  appid = up.pop_varstr();
  nub::unmarshal_container(up, std::back_inserter(uids));
  readList(up, platforms, [](nub::Unpack& u, uint16_t& p) { p = u.pop_uint16(); });
  data = up.pop_varstr();
  ttl = up.pop_uint32();
}

void SingleCmdRsp::unmarshal(nub::Unpack& up) {
  BaseCmdRsp::unmarshal(up);
  readRecords(up, offline);
  ext = up.pop_varstr();
}

void AsyncSingleCmdReq::marshal(nub::Pack& pk) const {
  pk.push_varstr(mid);
  pk.push_uint64(seq);
  pk.push_varstr(req);
}

void AsyncSingleCmdReq::unmarshal(nub::Unpack& up) {
  mid = up.pop_varstr();
  seq = up.pop_uint64();
  req = up.pop_varstr();
}

void SingleCmdData::unmarshal(nub::Unpack& up) {
  appid = up.pop_varstr();
  uid = up.pop_varstr();
  platform = up.pop_uint16();
  data = up.pop_varstr();
  if (up.empty()) return;
  ext = up.pop_varstr();
  seq = up.pop_uint64();
}

void PullSingleCmdRsp::unmarshal(nub::Unpack& up) {
  readRecords(up, cmds);
  unread = static_cast<int32_t>(up.pop_uint32());
}

void RoomCmdReq::marshal(nub::Pack& pk) const {
  pk.push_uint64(roomid);
  pk.push_varstr(data);
  pk.push_uint32(ttl);
}

void RoomCmdRsp::unmarshal(nub::Unpack& up) {
  BaseCmdRsp::unmarshal(up);
  ext_num = up.pop_uint64();
  ext = up.pop_varstr();
}

void RoomCmdData::unmarshal(nub::Unpack& up) {
  appid = up.pop_varstr();
  uid = up.pop_varstr();
  platform = up.pop_uint16();
  data = up.pop_varstr();
  roomid = up.pop_uint64();
  seq = up.pop_uint64();
  ext_num = up.pop_uint64();
}

void PullRoomCmdReq::marshal(nub::Pack& pk) const {
  pk.push_uint64(roomid);
  pk.push_uint64(seq);
  pk.push_uint32(size);
}

void PullRoomCmdRsp::unmarshal(nub::Unpack& up) {
  readRecords(up, cmds);
  unread = static_cast<int32_t>(up.pop_uint32());
}

void PullHisRoomCmdRsp::unmarshal(nub::Unpack& up) {
  BaseCmdRsp::unmarshal(up);
  readRecords(up, cmds);
}

std::string CreateCmdPack(const std::string& method, const std::string& data) {
  CommandPack pack;
  pack.method = method;
  pack.data = data;
  return BuildSerial(pack);
}

void ReadHisMessages(const nub::Json::Value& data, std::shared_ptr<ms::BaseResponse> response) {
  auto* out = dynamic_cast<PullHisMessageResponse*>(response.get());
  if (out == nullptr) return;
  const nub::Json::Value& list = data["data"];
  const auto n = list.size();
  for (nub::Json::ArrayIndex i = 0; i < n; ++i) {
    IMMessage msg;
    IMMessageBodyUnmarshal(list[i], msg);
    out->msgs.push_back(msg);
  }
}

}  // namespace im
}  // namespace ms
