// Field parsers, the parser chain and the per-interface loop of the engine.
#include <gtest/gtest.h>

#include <netinet/in.h>

#include <algorithm>

#include "mdns_discovery/mdns_discovery.h"
#include "mdns_discovery/mdns_record.h"
#include "mdns_peer/packet_builder.h"
#include "testsupport/log_file.h"

namespace {

using mdns_discovery::MdnsDeviceInfo;
using mdns_discovery::MdnsRecord;
using mdns_discovery::MdnsResponce;
using mdns_peer::Bytes;
using Zeroconf::Detail::mdns_record;

// A record whose data is the whole buffer after a 2-byte prefix.
MdnsRecord ParseData(MdnsRecord (*parse)(mdns_record&, const std::vector<uint8_t>&), const Bytes& rdata,
                     size_t extra_len = 0) {
  Bytes packet(2 + rdata.size(), 0xEE);
  std::copy(rdata.begin(), rdata.end(), packet.begin() + 2);
  mdns_record r{0, 2, static_cast<uint16_t>(rdata.size() + extra_len), "owner.local"};
  return parse(r, packet);
}

TEST(TxtFieldParseTest, KeysAndValues) {
  MdnsRecord r = ParseData(mdns_discovery::TxtFieldParse,
                           mdns_peer::TxtStrings({"=v", "k=", "plain", "bssid=first", "bssid=second", "a=b=c"}));
  EXPECT_EQ(r.type, mdns_discovery::kTxt);
  EXPECT_EQ(r.name, "owner.local");
  std::unordered_map<std::string, std::string> expected = {{"", "v"}, {"k", ""}, {"bssid", "first"}, {"a", "b=c"}};
  EXPECT_EQ(r.txt, expected);
}

TEST(TxtFieldParseTest, DataPastTheEndKeepsPairsReadBefore) {
  // The second string claims more bytes than the record holds.
  Bytes data = mdns_peer::TxtStrings({"k=v"});
  data.push_back(40);
  data.push_back('x');
  MdnsRecord r = ParseData(mdns_discovery::TxtFieldParse, data);
  EXPECT_EQ(r.txt.size(), 1u);
  EXPECT_EQ(r.txt["k"], "v");
  EXPECT_FALSE(testsupport::GrepOwnLog("Array access out of bounds").empty());

  // The record's length runs past the packet: name and type only.
  MdnsRecord past = ParseData(mdns_discovery::TxtFieldParse, mdns_peer::TxtStrings({"k=v"}), 5);
  EXPECT_EQ(past.type, mdns_discovery::kTxt);
  EXPECT_TRUE(past.txt.empty());
}

TEST(FieldParseTest, ARecordNeedsFourBytesInside) {
  EXPECT_EQ(ParseData(mdns_discovery::AFieldParse, {192, 0, 2, 5}).ip, "192.0.2.5");
  for (const Bytes& bad : {Bytes{1, 2, 3}, Bytes{1, 2, 3, 4, 5}}) {
    MdnsRecord r = ParseData(mdns_discovery::AFieldParse, bad);
    EXPECT_EQ(r.type, mdns_discovery::kEmpty);
    EXPECT_TRUE(r.name.empty());
  }
  MdnsRecord past = ParseData(mdns_discovery::AFieldParse, {1, 2}, 2);
  EXPECT_EQ(past.type, mdns_discovery::kEmpty);
}

TEST(FieldParseTest, SrvAndPtr) {
  struct SrvCase {
    Bytes target;
    std::string host;
  } srv_cases[] = {{mdns_peer::Name("panel-a.local"), "panel-a"}, {mdns_peer::Name("panel-a"), "panel-a"}};
  for (const auto& c : srv_cases) {
    MdnsRecord r = ParseData(mdns_discovery::SrvFieldParse, mdns_peer::SrvData(7382, c.target));
    EXPECT_EQ(r.type, mdns_discovery::kSrv);
    EXPECT_EQ(r.port, 7382);
    EXPECT_EQ(r.host, c.host);
  }
  EXPECT_EQ(ParseData(mdns_discovery::SrvFieldParse, {0, 0, 0, 0, 1}).type, mdns_discovery::kEmpty);
  // Target past the end: the port holds, the host is empty.
  MdnsRecord cut = ParseData(mdns_discovery::SrvFieldParse, {0, 0, 0, 0, 0, 80, 9, 'a'});
  EXPECT_EQ(cut.port, 80);
  EXPECT_EQ(cut.host, "");

  struct PtrCase {
    Bytes target;
    std::string instance;
  } ptr_cases[] = {{mdns_peer::Name("Panel.x.local"), "Panel"},
                   {mdns_peer::Name("nodot"), ""},
                   {Bytes{2, '.', 'x', 0}, ""},
                   {Bytes{5, 'a'}, ""}};
  for (const auto& c : ptr_cases) {
    MdnsRecord r = ParseData(mdns_discovery::PtrFieldParse, c.target);
    EXPECT_EQ(r.type, mdns_discovery::kPtr);
    EXPECT_EQ(r.instance, c.instance);
  }
}

MdnsRecord Txt(std::unordered_map<std::string, std::string> txt) {
  MdnsRecord r;
  r.type = mdns_discovery::kTxt;
  r.txt = std::move(txt);
  return r;
}
MdnsRecord Ptr(const std::string& instance) {
  MdnsRecord r;
  r.type = mdns_discovery::kPtr;
  r.instance = instance;
  return r;
}
MdnsRecord A(const std::string& ip) {
  MdnsRecord r;
  r.type = mdns_discovery::kA;
  r.ip = ip;
  return r;
}
MdnsRecord Srv(const std::string& host, int port) {
  MdnsRecord r;
  r.type = mdns_discovery::kSrv;
  r.host = host;
  r.port = port;
  return r;
}

MdnsDeviceInfo RunChain(std::vector<MdnsRecord> records, MdnsDeviceInfo info = {}) {
  MdnsResponce responce{"192.0.2.2", std::move(records)};
  mdns_discovery::MakeParserChain()->ParseData(responce, info);
  return info;
}

TEST(ParserChainTest, NameFromHotspotElsePtr) {
  EXPECT_EQ(RunChain({Ptr(""), Ptr("First"), Ptr("Second"), Txt({{"bssid", "x"}})}).name, "First");
  EXPECT_EQ(RunChain({Ptr("First"), Txt({{"hotspot_ssid", "Room"}})}).name, "Room");
}

TEST(ParserChainTest, LaterTxtWithoutKeysClearsThem) {
  MdnsDeviceInfo info = RunChain({Txt({{"bssid", "aa"}, {"uuid", "u"}, {"support_multiple", "true"}}),
                                  Txt({{"device_type", "box"}})});
  EXPECT_EQ(info.bssid, "");
  EXPECT_EQ(info.uuid, "");
  EXPECT_FALSE(info.support_multiple);
  EXPECT_EQ(info.device_type, "box");
}

TEST(ParserChainTest, SupportMultipleOnlyForExactTrue) {
  const std::pair<const char*, bool> cases[] = {{"true", true}, {"TRUE", false}, {"1", false}, {"", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(RunChain({Txt({{"support_multiple", c.first}})}).support_multiple, c.second) << c.first;
  }
}

TEST(ParserChainTest, PinCodeIsComplemented) {
  EXPECT_EQ(RunChain({Txt({{"pin_code", mdns_peer::Complement("AB12CD")}})}).pin_code, "AB12CD");
  EXPECT_EQ(RunChain({Txt({{"pin_code", ""}})}).pin_code, "");
  MdnsDeviceInfo start;
  start.pin_code = "old";
  EXPECT_EQ(RunChain({Txt({})}, start).pin_code, "");
}

TEST(ParserChainTest, LastAAndSrvWinAndEmptyRecordsAreIgnored) {
  MdnsDeviceInfo start;
  start.ip = "10.0.0.1";
  MdnsDeviceInfo info = RunChain({A("192.0.2.1"), Srv("a", 1), A("192.0.2.2"), Srv("b", 2), MdnsRecord{}}, start);
  EXPECT_EQ(info.ip, "192.0.2.2");
  EXPECT_EQ(info.host, "b");
  EXPECT_EQ(info.port, 2);
  // A data not 4 bytes long gives an empty record; ip stays.
  MdnsRecord bad = ParseData(mdns_discovery::AFieldParse, {1, 2, 3});
  EXPECT_EQ(RunChain({bad}, start).ip, "10.0.0.1");
}

TEST(ParserChainTest, AllTxtKeys) {
  mdns_peer::ReceiverAnswer answer;
  std::unordered_map<std::string, std::string> txt(answer.txt.begin(), answer.txt.end());
  txt["pin_code"] = mdns_peer::Complement(txt["pin_code"]);
  MdnsDeviceInfo info = RunChain({Txt(txt)});
  EXPECT_EQ(info.pin_code, "AB12CD");
  EXPECT_EQ(info.name, "Meeting-Room");
  EXPECT_EQ(info.receiver_app_version, "5.2.1");
  EXPECT_EQ(info.bssid, "a4:5e:60:01:02:0c");
  EXPECT_TRUE(info.support_multiple);
  EXPECT_EQ(info.password, "c2NyYW1ibGVk");
  EXPECT_EQ(info.device_type, "box");
  EXPECT_EQ(info.brand_type, "zentor");
  EXPECT_EQ(info.uuid, "0f3c-11");
}

// Records every interface query; answers from a script per interface.
class RecordingMdns : public mdns_discovery::IMdnsInterface {
 public:
  struct Call {
    std::string ip;
    std::string netmask;
    uint32_t budget;
  };
  std::vector<Call>* calls;
  std::map<std::string, std::vector<MdnsResponce>> answers;
  std::map<std::string, int> results;

  int SyncMdnsQuerry(const std::string& service, const std::string& ip, const std::string& netmask,
                     std::vector<MdnsResponce>& out, uint32_t budget_ms) override {
    EXPECT_EQ(service, "_zentormobile._tcp.local");
    EXPECT_TRUE(out.empty());
    calls->push_back({ip, netmask, budget_ms});
    auto it = answers.find(ip);
    if (it != answers.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    return results.count(ip) ? results[ip] : 0;
  }
};

std::vector<mdns_discovery::NetworkInterfaceInfo> Loopbacks() {
  return {{"lo", "127.0.0.1", "255.0.0.0", ""},
          {"lo", "127.0.0.2", "255.0.0.0", ""},
          {"lo", "127.0.0.3", "255.255.0.0", ""}};
}

TEST(EngineLoopTest, BudgetSplitAndOrder) {
  struct Case {
    uint32_t budget;
    uint32_t share;
  } cases[] = {{1000, 333}, {2, 0}, {3, 1}};
  for (const auto& c : cases) {
    std::vector<RecordingMdns::Call> calls;
    auto mdns = std::make_unique<RecordingMdns>();
    mdns->calls = &calls;
    mdns_discovery::MdnsDiscovery engine(Loopbacks, std::move(mdns));
    std::vector<MdnsDeviceInfo> out;
    EXPECT_EQ(engine.SyncMdnsQuerry("_zentormobile._tcp.local", out, c.budget), 0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].ip, "127.0.0.2");
    EXPECT_EQ(calls[1].ip, "127.0.0.3");
    EXPECT_EQ(calls[1].netmask, "255.255.0.0");
    for (const auto& call : calls) EXPECT_EQ(call.budget, c.share) << c.budget;
  }
}

TEST(EngineLoopTest, EmptyListQueriesNothing) {
  std::vector<RecordingMdns::Call> calls;
  auto mdns = std::make_unique<RecordingMdns>();
  mdns->calls = &calls;
  mdns_discovery::MdnsDiscovery engine([] { return std::vector<mdns_discovery::NetworkInterfaceInfo>{}; },
                                       std::move(mdns));
  std::vector<MdnsDeviceInfo> out;
  EXPECT_EQ(engine.SyncMdnsQuerry("_zentormobile._tcp.local", out, 1000), 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(out.empty());
}

TEST(EngineLoopTest, AppendsFiltersOwnAddressesAndStopsOnFailure) {
  std::vector<RecordingMdns::Call> calls;
  auto mdns = std::make_unique<RecordingMdns>();
  mdns->calls = &calls;
  mdns->answers["127.0.0.2"] = {MdnsResponce{"x", {A("192.0.2.50"), Txt({{"bssid", std::string(300, 'b')}})}},
                                MdnsResponce{"x", {A("127.0.0.1")}}, MdnsResponce{"x", {A("127.0.0.3")}}};
  mdns->answers["127.0.0.3"] = {MdnsResponce{"y", {A("192.0.2.51")}}};
  mdns->results["127.0.0.3"] = 3;
  auto list = Loopbacks();
  list.push_back({"en1", "192.0.2.200", "255.255.255.0", ""});
  mdns_discovery::MdnsDiscovery engine([list] { return list; }, std::move(mdns));
  std::vector<MdnsDeviceInfo> out(1);
  out[0].name = "kept";
  EXPECT_EQ(engine.SyncMdnsQuerry("_zentormobile._tcp.local", out, 1000), 3);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].name, "kept");
  EXPECT_EQ(out[1].ip, "192.0.2.50");
  EXPECT_EQ(out[1].local_ip, "127.0.0.2");
  EXPECT_EQ(out[1].bssid, std::string(255, 'B'));
  ASSERT_EQ(calls.size(), 2u);  // the fourth interface is never queried
  EXPECT_EQ(calls[0].budget, 250u);
}

}  // namespace
