#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "file_transfer/common/background_md5.h"
#include "file_transfer/common/file_packet_helper.h"
#include "file_transfer/common/file_transfer_types.h"
#include "file_transfer/common/md5_calculator.h"
#include "file_transfer/utils/version.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"

namespace vexa {
namespace transfer {
namespace {

TEST(TransferTexts, StatesAndErrors) {
  const std::vector<std::pair<int, std::string>> states = {
      {0, "Waiting"}, {1, "Transfering"}, {2, "Md5Checking"}, {3, "Succeed"}, {4, ""}, {-1, ""}};
  for (const auto& [value, text] : states) {
    EXPECT_EQ(ToString(static_cast<TransferState>(value)), text) << value;
  }
  const std::vector<std::pair<int, std::string>> errors = {
      {0, ""},
      {1, "FileNotFound"},
      {2, "FileOpenFailed"},
      {3, "DataError"},
      {4, "SizeMismatch"},
      {5, "Md5Mismatch"},
      {6, "Md5CalculateFailed"},
      {7, "RenameFailed"},
      {8, "NetworkError"},
      {9, "RemoteCancelled"},
      {10, "FileReadFailed"},
      {11, "FileWriteFailed"},
      {12, "SessionDisconnected"},
      {13, "NotEnoughSpace"},
      {14, ""},
      {255, "Unknow"},
  };
  for (const auto& [value, text] : errors) {
    EXPECT_EQ(ToString(static_cast<ErrorCode>(value)), text) << value;
  }
}

struct HeaderCase {
  uint16_t fid;
  uint8_t type;
  size_t payload;
  std::vector<uint8_t> head;  // first eight bytes
  uint16_t length;
};

TEST(FilePacketHelperTest, GoldenHeadersRoundTrip) {
  const std::vector<HeaderCase> cases = {
      {3, 1, 40960, {0x00, 0x71, 0x00, 0x03, 0x01, 0x00, 0xA0, 0x00}, 40960},
      {0, 0, 36, {0x00, 0x71, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24}, 36},
      {7, 2, 70000, {0x00, 0x71, 0x00, 0x07, 0x02, 0x00, 0x11, 0x70}, 70000 % 65536},
      {0xFFFF, 2, 0, {0x00, 0x71, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    const std::vector<uint8_t> payload(c.payload, 0x5A);
    const auto header = FilePacketHelper::PackHeader(payload, nlohmann::json{{"fid", c.fid}, {"type", c.type}});
    ASSERT_EQ(header.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(header.begin(), header.begin() + 8), c.head);
    EXPECT_EQ(std::vector<uint8_t>(header.begin() + 8, header.end()), std::vector<uint8_t>(8, 0));

    nlohmann::json meta = nlohmann::json::object();
    const auto decoded = FilePacketHelper::UnpackHeader(header.data(), header.size(), meta);
    EXPECT_EQ(decoded.version, 113);
    EXPECT_EQ(decoded.fid, c.fid);
    EXPECT_EQ(decoded.type, c.type);
    EXPECT_EQ(decoded.length, c.length);
    EXPECT_EQ(decoded.payload_size, c.length);
    EXPECT_TRUE(meta.at("fid").is_number_unsigned());
    EXPECT_TRUE(meta.at("type").is_number_unsigned());
    EXPECT_EQ(meta.at("fid").get<uint16_t>(), c.fid);
    EXPECT_EQ(meta.at("type").get<uint8_t>(), c.type);
  }
}

TEST(FilePacketHelperTest, UnpackKeepsReservedBytes) {
  std::vector<uint8_t> raw = {0x12, 0x34, 0xAB, 0xCD, 0x02, 0x77, 0x01, 0x02,
                              1,    2,    3,    4,    5,    6,    7,    8};
  nlohmann::json meta;
  const auto h = FilePacketHelper::UnpackHeader(raw.data(), raw.size(), meta);
  EXPECT_EQ(h.version, 0x1234);
  EXPECT_EQ(h.fid, 0xABCD);
  EXPECT_EQ(h.reserved, 0x77);
  EXPECT_EQ(h.length, 0x0102);
  EXPECT_EQ(h.reserved2, (std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(FilePacketHelperTest, PackWithoutTypeThrowsOutOfRange) {
  EXPECT_THROW(FilePacketHelper::PackHeader({}, nlohmann::json{{"fid", 1}}), nlohmann::json::out_of_range);
  EXPECT_THROW(FilePacketHelper::PackHeader({}, nlohmann::json{{"type", 1}}), nlohmann::json::out_of_range);
}

TEST(VersionTest, NumbersAndOneLogLineUnderConcurrentFirstUse) {
  uint16_t majors[2] = {0, 0};
  std::thread a([&] { majors[0] = GetMajorVersion(); });
  std::thread b([&] { majors[1] = GetMajorVersion(); });
  a.join();
  b.join();
  EXPECT_EQ(majors[0], 1);
  EXPECT_EQ(majors[1], 1);
  EXPECT_EQ(GetMinorVersion(), 13);
  const auto detail = GetVersionDetail();
  EXPECT_EQ(detail.prefix, 'R');
  EXPECT_EQ(detail.patch, 2);
  EXPECT_EQ(detail.build, 65535);
  EXPECT_EQ(testsupport::GrepOwnLog("Version R, 1, 13, 2, 65535").size(), 1u);
}

std::string Md5sumOf(const std::string& path) {
  std::string cmd = "md5sum '" + path + "'";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (pipe == nullptr) return {};
  char buf[64] = {0};
  const size_t n = std::fread(buf, 1, 32, pipe);
  ::pclose(pipe);
  std::string digest(buf, n);
  for (auto& ch : digest) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return digest;
}

TEST(MD5CalculatorTest, EmptyInput) {
  MD5Calculator calc;
  calc.Update({});
  EXPECT_EQ(calc.Final(), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST(MD5CalculatorTest, SlicedFileMatchesMd5sumAndCopiesShareOneDigest) {
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/random.bin";
  std::vector<uint8_t> data(5 * 1024 * 1024);
  std::mt19937 rng(42);
  for (auto& b : data) b = static_cast<uint8_t>(rng());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());

  MD5Calculator calc;
  MD5Calculator copy = calc;
  bool flip = false;
  for (size_t off = 0; off < data.size(); off += 40960) {
    const size_t n = std::min<size_t>(40960, data.size() - off);
    std::vector<uint8_t> slice(data.begin() + off, data.begin() + off + n);
    (flip ? copy : calc).Update(slice);
    (flip ? copy : calc).Update({});  // changes nothing
    flip = !flip;
  }
  const std::string expected = Md5sumOf(path);
  ASSERT_EQ(expected.size(), 32u);
  EXPECT_EQ(calc.Final(), expected);
}

// Slices digested on the worker thread give the digest of the same slices
// fed in place, in order, whatever the queue's depth, whether the thread ran
// or the file was one slice, and a worker destroyed with slices in hand or
// queued still feeds them.
TEST(BackgroundMd5Test, DigestEqualsThatOfTheSameSlicesInPlace) {
  struct Case {
    std::string name;
    std::vector<size_t> sizes;  // the last one goes as the file's last slice
    bool wait;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, true},
      {"one last slice", {7}, true},
      {"one empty last slice", {0}, true},
      {"slices", {40960, 40960, 40960, 123}, true},
      {"empty slices between", {40960, 0, 40960, 0}, true},
      {"many slices", std::vector<size_t>(64, 40960), true},
      {"destroyed without a wait", {40960, 40960, 40960, 1}, false},
      {"destroyed with a full queue", std::vector<size_t>(32, 40960), false},
  };
  std::mt19937 rng(5);
  for (const size_t depth : {size_t{1}, size_t{2}, BackgroundMd5::kDepth})
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + ", depth " + std::to_string(depth));
    MD5Calculator expected;
    auto calculator = std::make_shared<MD5Calculator>();
    {
      BackgroundMd5 worker(calculator, depth);
      for (size_t i = 0; i < c.sizes.size(); ++i) {
        std::vector<uint8_t> slice(c.sizes[i]);
        for (auto& b : slice) b = static_cast<uint8_t>(rng());
        expected.Update(slice);
        worker.Update(std::move(slice), i + 1 == c.sizes.size());
      }
      if (c.wait) {
        worker.Wait();
        EXPECT_EQ(calculator->Final(), expected.Final());
        continue;
      }
    }
    EXPECT_EQ(calculator->Final(), expected.Final());
  }
}

}  // namespace
}  // namespace transfer
}  // namespace vexa
