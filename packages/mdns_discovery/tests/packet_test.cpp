// Query packet writing and answer packet decoding on hand-built datagrams.
#include <gtest/gtest.h>

#include <netinet/in.h>

#include "mdns_discovery/mdns_record.h"
#include "mdns_interface/zeroconf/zeroconf.h"
#include "mdns_peer/packet_builder.h"
#include "testsupport/log_file.h"

namespace {

using mdns_peer::Bytes;
using mdns_peer::Name;
using mdns_peer::PacketBuilder;
using mdns_peer::Pointer;
using Zeroconf::Detail::mdns_responce;
using Zeroconf::Detail::raw_responce;

raw_responce Raw(const Bytes& data) {
  raw_responce raw;
  auto& in = reinterpret_cast<sockaddr_in&>(raw.peer);
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = htonl(0xC0000202);  // 192.0.2.2
  raw.data = data;
  return raw;
}

struct FqdnCase {
  std::string name;
  Bytes expected;
};

TEST(WriteFqdnTest, WritesLabels) {
  const std::vector<FqdnCase> cases = {
      {"a.b", {1, 'a', 1, 'b', 0}},
      {"", {0}},
      {".a..b.", {1, 'a', 1, 'b', 0}},
      {"_zentormobile._tcp.local", Name("_zentormobile._tcp.local")},
  };
  for (const auto& c : cases) {
    Bytes out;
    Zeroconf::Detail::WriteFqdn(c.name, &out);
    EXPECT_EQ(out, c.expected) << '"' << c.name << '"';
  }
}

TEST(WriteFqdnTest, LabelOf255IsWrittenAnd256ClearsTheBuffer) {
  Bytes out = {0xAA};
  Zeroconf::Detail::WriteFqdn(std::string(255, 'x') + ".y", &out);
  ASSERT_EQ(out.size(), 1u + 1 + 255 + 2 + 1);
  EXPECT_EQ(out[1], 255);
  EXPECT_EQ(out[257], 1);

  out = {0xAA};
  Zeroconf::Detail::WriteFqdn("a." + std::string(256, 'x'), &out);
  EXPECT_TRUE(out.empty());
}

TEST(ReadU16Test, ReadsOnlyInsideThePacket) {
  const Bytes data = {0x12, 0x34, 0x56};
  uint16_t v = 7;
  EXPECT_TRUE(Zeroconf::Detail::ReadU16(data, 1, v));
  EXPECT_EQ(v, 0x3456);
  v = 7;
  EXPECT_FALSE(Zeroconf::Detail::ReadU16(data, 2, v));
  EXPECT_FALSE(Zeroconf::Detail::ReadU16(data, 3, v));
  EXPECT_FALSE(Zeroconf::Detail::ReadU16(data, SIZE_MAX, v));
  EXPECT_EQ(v, 7);
}

struct ReadCase {
  const char* what;
  Bytes data;
  size_t offset;
  std::string name;
  size_t end;
};

TEST(ReadFqdnTest, ReadsNamesAndStopsAtMalformedOnes) {
  const std::vector<ReadCase> cases = {
      {"plain", Name("a.bc"), 0, "a.bc", 6},
      {"pointer back", mdns_peer::Concat({Name("x.y"), {1, 'z'}, Pointer(0), {9}}), 5, "z.x.y", 9},
      {"at end", Name("a"), 3, "", 3},
      {"pointer to itself", {0xC0, 0x00}, 0, "", 2},
      {"two-pointer cycle", {0xC0, 0x02, 0xC0, 0x00}, 0, "", 4},
      {"forward pointer past the end", {1, 'a', 0xC0, 0x40}, 0, "", 4},
      {"pointer cut", {1, 'a', 0xC0}, 0, "", 3},
      {"label past the end", {1, 'a', 9, 'b'}, 0, "", 4},
      {"no terminator", {1, 'a'}, 0, "", 2},
  };
  for (const auto& c : cases) {
    std::string out = "junk";
    EXPECT_EQ(Zeroconf::Detail::ReadFqdn(c.data, c.offset, &out), c.end) << c.what;
    EXPECT_EQ(out, c.name) << c.what;
  }
}

struct ParseCase {
  const char* what;
  Bytes data;
  bool accepted;
  std::vector<uint16_t> types;  // raw record types kept
  std::string warning;          // expected in the log, "" for none
};

const Bytes kA = mdns_peer::AData("192.0.2.7");

std::vector<ParseCase> ParseCases() {
  std::vector<ParseCase> cases;
  cases.push_back({"flags 0x8000", PacketBuilder(0x8000).Record(Name("h.local"), 1, kA).Build(), false, {},
                   "zeroconfg warning Found unexpected Flags value while parsing responce"});
  cases.push_back({"no answers", PacketBuilder().Counts(0, 0, 0, 1).Record(Name("h.local"), 1, kA).Build(), false, {},
                   "zeroconfg warning Answers count is 0"});
  cases.push_back({"empty", {}, false, {}, ""});
  cases.push_back({"11 bytes", Bytes(11, 0), false, {}, ""});
  cases.push_back({"questions skipped",
                   PacketBuilder().Counts(2, 1, 0, 0).Question(Name("q.local")).Raw(Pointer(12)).Raw({0, 12, 0, 1})
                       .Record(Name("h.local"), 1, kA).Build(),
                   true, {1}, ""});
  cases.push_back({"zero-length record skipped",
                   PacketBuilder().Record(Name("z.local"), 16, {}).Record(Name("h.local"), 1, kA).Build(), true, {1},
                   ""});
  cases.push_back({"AAAA kept raw, unknown type dropped",
                   PacketBuilder().Record(Name("h.local"), 28, Bytes(16, 1)).Record(Name("h.local"), 47, {1, 2})
                       .Record(Name("h.local"), 1, kA).Build(),
                   true, {28, 1}, ""});
  {
    // The second record's type is cut off: the first one still counts.
    Bytes data = PacketBuilder().Counts(0, 2, 0, 0).Record(Name("h.local"), 1, kA).Raw(Name("g.local")).Raw({0})
                     .Build();
    cases.push_back({"type unreadable", data, true, {1}, "zeroconfg warning read QTYPE fail"});
  }
  {
    Bytes data = PacketBuilder().Counts(0, 2, 0, 0).Record(Name("h.local"), 12, Name("x._s.local"))
                     .Raw(Name("g.local")).Raw({0, 1, 0, 1, 0, 0, 0, 1, 0}).Build();
    cases.push_back({"rdlen unreadable", data, true, {12}, "zeroconfg warning read rdlen fail"});
  }
  return cases;
}

TEST(ParseTest, PacketTable) {
  for (const auto& c : ParseCases()) {
    mdns_responce out;
    EXPECT_EQ(Zeroconf::Detail::Parse(Raw(c.data), &out), c.accepted) << c.what;
    std::vector<uint16_t> types;
    for (const auto& r : out.records) types.push_back(r.type);
    EXPECT_EQ(types, c.types) << c.what;
    if (!c.warning.empty()) {
      EXPECT_FALSE(testsupport::GrepOwnLog(c.warning).empty()) << c.what;
    }
  }
}

TEST(ParseTest, PointerToOffset12IsReadInFullWithDataAfterIt) {
  const Bytes data = PacketBuilder().Counts(0, 2, 0, 0).Record(Name("box.local"), 1, mdns_peer::AData("192.0.2.1"))
                         .Record(Pointer(12), 1, mdns_peer::AData("192.0.2.9")).Build();
  mdns_responce out;
  ASSERT_TRUE(Zeroconf::Detail::Parse(Raw(data), &out));
  ASSERT_EQ(out.records.size(), 2u);
  EXPECT_EQ(out.records[1].name, "box.local");
  EXPECT_EQ(out.records[1].pos, data.size() - 4);
  EXPECT_EQ(out.name, "box.local");
  EXPECT_EQ(out.qtype, 1);

  std::vector<mdns_discovery::MdnsResponce> typed;
  mdns_discovery::ParseZeroconf2Mdnsrsp({out}, typed);
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(typed[0].ip, "192.0.2.2");
  ASSERT_EQ(typed[0].records.size(), 2u);
  EXPECT_EQ(typed[0].records[1].ip, "192.0.2.9");
}

TEST(ParseTest, LengthFieldAtLastByteYieldsEmptyARecord) {
  Bytes data = PacketBuilder().Counts(0, 1, 0, 0).Raw(Name("h.local")).Raw({0, 1, 0, 1, 0, 0, 0, 1, 0, 4}).Build();
  mdns_responce out;
  ASSERT_TRUE(Zeroconf::Detail::Parse(Raw(data), &out));
  ASSERT_EQ(out.records.size(), 1u);
  EXPECT_EQ(out.records[0].pos, data.size());
  EXPECT_EQ(mdns_discovery::AFieldParse(out.records[0], out.data).type, mdns_discovery::kEmpty);
}

TEST(ParseTest, AaaaIsDroppedAtTyping) {
  const Bytes data = PacketBuilder().Record(Name("h.local"), 28, Bytes(16, 1)).Build();
  mdns_responce out;
  ASSERT_TRUE(Zeroconf::Detail::Parse(Raw(data), &out));
  ASSERT_EQ(out.records.size(), 1u);
  std::vector<mdns_discovery::MdnsResponce> typed(1);
  mdns_discovery::ParseZeroconf2Mdnsrsp({out}, typed);
  ASSERT_EQ(typed.size(), 2u);  // appended
  EXPECT_TRUE(typed[1].records.empty());
}

}  // namespace
