#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "AudioSource/recorder/network/json_binary_protocol.h"
#include "testsupport/log_file.h"

namespace {

using audiosource::SerializeJsonBinary;
using audiosource::StreamUnserializeWrapper;
using audiosource::UnserializeJsonBinary;
using nlohmann::json;
using Bytes = std::vector<uint8_t>;

Bytes Header(uint32_t j, uint32_t b) {
  return {uint8_t(j >> 24), uint8_t(j >> 16), uint8_t(j >> 8), uint8_t(j),
          uint8_t(b >> 24), uint8_t(b >> 16), uint8_t(b >> 8), uint8_t(b)};
}

std::string Text(const Bytes& frame) { return std::string(frame.begin() + 8, frame.end()); }

TEST(JsonBinaryProtocol, MessagesHaveExactBytes) {
  const Bytes start = SerializeJsonBinary(audiosource::StartMessage(), {});
  Bytes expected = Header(16, 0);
  const std::string start_text = R"({"type":"START"})";
  expected.insert(expected.end(), start_text.begin(), start_text.end());
  EXPECT_EQ(start, expected);

  const Bytes stop = SerializeJsonBinary(audiosource::StopMessage(), {});
  EXPECT_EQ(Bytes(stop.begin(), stop.begin() + 8), Header(15, 0));
  EXPECT_EQ(Text(stop), R"({"type":"STOP"})");

  const Bytes hs = SerializeJsonBinary(audiosource::HandshakeRequestMessage(""), {});
  EXPECT_EQ(Bytes(hs.begin(), hs.begin() + 8), Header(51, 0));
  EXPECT_EQ(Text(hs), R"({"type":"HANDSHAKE_REQUEST","usage":"","version":1})");

  const Bytes abc = SerializeJsonBinary(audiosource::HandshakeRequestMessage("abc"), {});
  EXPECT_EQ(abc.size(), 62u);
  EXPECT_EQ(Bytes(abc.begin(), abc.begin() + 8), Header(54, 0));

  json f = audiosource::PcmFormat{48000, 2, 960, 16};
  EXPECT_EQ(f.dump(), R"({"bitDepth":16,"channels":2,"sampleRate":48000,"samplesPerPacket":960})");

  const Bytes with_binary = SerializeJsonBinary(json{{"type", "PCM_DATA"}}, Bytes{1, 2, 3});
  EXPECT_EQ(Bytes(with_binary.begin(), with_binary.begin() + 8), Header(19, 3));
  EXPECT_EQ(Bytes(with_binary.end() - 3, with_binary.end()), (Bytes{1, 2, 3}));
}

TEST(JsonBinaryProtocol, NonUtf8UsageFailsToWrite) {
  EXPECT_THROW(SerializeJsonBinary(audiosource::HandshakeRequestMessage(std::string("a\xff", 2)), {}),
               nlohmann::json::type_error);
  // Beyond ASCII is written as UTF-8, not escaped.
  const Bytes f = SerializeJsonBinary(json{{"u", "\xc3\xa9"}}, {});
  EXPECT_EQ(Text(f), "{\"u\":\"\xc3\xa9\"}");
}

// Pushes chunks one by one and takes every frame after each push.
struct Step {
  const char* name;
  std::vector<size_t> cuts;          // chunk sizes of the stream
  std::vector<size_t> frames_after;  // frames available after each chunk
};

TEST(JsonBinaryProtocol, ReassemblyTable) {
  const Bytes a = SerializeJsonBinary(json{{"type", "A"}}, Bytes(5, 1));
  const Bytes b = SerializeJsonBinary(json{{"type", "B"}}, {});
  const Bytes c = SerializeJsonBinary(json{{"type", "C"}}, Bytes(3, 2));
  const Bytes d = SerializeJsonBinary(json{{"type", "D"}}, Bytes(10, 3));
  Bytes stream;
  for (const Bytes* f : {&a, &b, &c, &d}) stream.insert(stream.end(), f->begin(), f->end());
  const size_t half_d = d.size() / 2;
  const size_t three = a.size() + b.size() + c.size();

  const Step steps[] = {
      {"seven header bytes", {7, 1, a.size() - 9, 1}, {0, 0, 0, 1}},
      {"three and a half frames", {three + half_d, d.size() - half_d}, {3, 1}},
      {"byte by byte until first", std::vector<size_t>(a.size(), 1), {}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    StreamUnserializeWrapper w;
    size_t pos = 0;
    std::vector<std::string> types;
    for (size_t i = 0; i < step.cuts.size(); ++i) {
      w.PushData(Bytes(stream.begin() + pos, stream.begin() + pos + step.cuts[i]));
      pos += step.cuts[i];
      size_t got = 0;
      for (;;) {
        json j;
        Bytes bin{9};
        const size_t n = UnserializeJsonBinary(w.Buffer(), j, bin);
        if (n == 0) {
          EXPECT_EQ(bin, Bytes{9});  // untouched
          break;
        }
        types.push_back(j["type"]);
        w.Buffer().erase(w.Buffer().begin(), w.Buffer().begin() + n);
        ++got;
      }
      const size_t want = step.frames_after.empty() ? (i + 1 == step.cuts.size() ? 1 : 0) : step.frames_after[i];
      EXPECT_EQ(got, want) << "after chunk " << i;
      if (std::string(step.name) == "three and a half frames" && i == 0) {
        EXPECT_EQ(w.Buffer(), Bytes(d.begin(), d.begin() + half_d));
        EXPECT_EQ(types, (std::vector<std::string>{"A", "B", "C"}));
      }
    }
  }
}

TEST(JsonBinaryProtocol, HugeLengthsDoNotWrapAndReadNothing) {
  // 8 + J + B wraps in 32 bits; the reader must wait, not read past.
  for (auto [j, b] : {std::pair<uint32_t, uint32_t>{0xFFFFFFF8u, 0}, {0xFFFFFFFFu, 0xFFFFFFFFu}, {4, 0xFFFFFFFCu}}) {
    Bytes buf = Header(j, b);
    buf.push_back('{');
    json out;
    Bytes bin;
    EXPECT_EQ(UnserializeJsonBinary(buf, out, bin), 0u);
    EXPECT_TRUE(audiosource::JsonBinaryFrameTooLarge(buf));
  }
  EXPECT_FALSE(audiosource::JsonBinaryFrameTooLarge(Header(100, 10485760 - 108)));
  EXPECT_TRUE(audiosource::JsonBinaryFrameTooLarge(Header(100, 10485760 - 107)));
}

TEST(JsonBinaryProtocol, BadTextThrowsJsonError) {
  for (const std::string text : {"", "not json", "{\"a\":1 // c\n}"}) {
    Bytes buf = Header(static_cast<uint32_t>(text.size()), 0);
    buf.insert(buf.end(), text.begin(), text.end());
    json out;
    Bytes bin;
    EXPECT_THROW(UnserializeJsonBinary(buf, out, bin), nlohmann::json::parse_error) << text;
  }
}

TEST(JsonBinaryProtocol, PushDataLimitAndThrottledReport) {
  StreamUnserializeWrapper w;
  w.PushData(Bytes(10485759, 0));
  w.PushData(Bytes(102400, 1));
  EXPECT_EQ(w.Buffer().size(), 10485759u + 102400u);
  const size_t full = w.Buffer().size();
  std::thread t1([&] {
    for (int i = 0; i < 50; ++i) w.PushData(Bytes(10, 2));
  });
  std::thread t2([&] {
    for (int i = 0; i < 50; ++i) w.PushData(Bytes(10, 3));
  });
  t1.join();
  t2.join();
  EXPECT_EQ(w.Buffer().size(), full);
  const auto lines = testsupport::GrepOwnLog("buffer size over 10485760, data dropped!");
  EXPECT_EQ(lines.size(), 100u);
  size_t info = 0;
  for (const auto& l : lines) info += l.find("[I]") != std::string::npos || l.find(" I ") != std::string::npos;
  EXPECT_EQ(info, 1u) << lines.front();
}

}  // namespace
