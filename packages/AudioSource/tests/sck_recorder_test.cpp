// The PCM packetisers, the system-audio recorder and the backup device
// policy over the simulated stream-capture layer and audio devices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "AudioSource/device/macos/audio_device_manager.h"
#include "AudioSource/device/macos/sck/sck_audio_device_control_policy.h"
#include "AudioSource/recorder/sck/sck_recorder.h"
#include "AudioSource/recorder/virtual_driver/virtual_driver_recorder.h"
#include "platform/audio/simulated_audio_hal.h"
#include "platform/serial_queue.h"
#include "sck_fixture.h"
#include "testsupport/log_file.h"

namespace {

using namespace audiosource;
using namespace scktest;
using namespace std::chrono_literals;

class Packets {
 public:
  AudioOutputCallback Output() {
    return [this](const uint8_t* d, uint32_t n) {
      std::lock_guard<std::mutex> lock(mutex);
      packets.emplace_back(d, d + n);
      threads.push_back(std::this_thread::get_id());
    };
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return packets.size();
  }
  std::mutex mutex;
  std::vector<std::vector<uint8_t>> packets;
  std::vector<std::thread::id> threads;
};

PcmDesc Desc(uint32_t rate = 48000, uint32_t bits = 32, int32_t ch = 2) { return PcmDesc{9, ch, bits, rate, 0}; }

class PacketiserTest : public SckLayer {};

TEST_F(PacketiserTest, CutsBlocksInto7680BytePackets) {
  struct Case {
    const char* what;
    std::vector<size_t> blocks;
    size_t packets;
    std::vector<uint64_t> staged;  // after each block
  };
  std::vector<uint64_t> fifteen;
  for (int i = 1; i <= 14; ++i) fifteen.push_back(512u * i);
  fifteen.push_back(0);
  const Case cases[] = {
      {"15 x 8192", std::vector<size_t>(15, 8192), 16, fifteen},
      {"one 7680", {7680}, 1, {0}},
      {"small pieces", {100, 7000, 580}, 1, {100, 7100, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Packets out;
    auto p = std::make_shared<SckAudioRecorder>();
    auto cb = out.Output();
    p->setOutput(&cb);
    p->start();
    auto r = p->recorder();
    ASSERT_TRUE(r);
    std::vector<uint8_t> all;
    uint8_t v = 0;
    for (size_t i = 0; i < c.blocks.size(); ++i) {
      std::vector<uint8_t> block(c.blocks[i]);
      for (auto& b : block) b = v++;
      all.insert(all.end(), block.begin(), block.end());
      p->captureRecorderWithPcmBuffer(*r, block.data(), int32_t(block.size()), Desc());
      EXPECT_EQ(p->balancesLength(), c.staged[i]) << "block " << i;
    }
    ASSERT_EQ(out.Count(), c.packets);
    for (size_t i = 0; i < c.packets; ++i) {
      ASSERT_EQ(out.packets[i].size(), 7680u);
      ASSERT_EQ(0, std::memcmp(out.packets[i].data(), all.data() + i * 7680, 7680));
    }
    p->stop();
  }
}

TEST_F(PacketiserTest, OtherFormatsAreDroppedWithOneLine) {
  Packets out;
  auto p = std::make_shared<SckAudioRecorder>();
  auto cb = out.Output();
  p->setOutput(&cb);
  p->start();
  auto r = p->recorder();
  std::vector<uint8_t> block(7680);
  const PcmDesc bad[] = {Desc(44100), Desc(48000, 16), Desc(48000, 32, 1)};
  for (const auto& d : bad) p->captureRecorderWithPcmBuffer(*r, block.data(), 7680, d);
  EXPECT_EQ(out.Count(), 0u);
  EXPECT_EQ(p->balancesLength(), 0u);
  const auto log = OwnLogText();
  size_t n = 0;
  for (size_t at = log.find("is invalid"); at != std::string::npos; at = log.find("is invalid", at + 1)) ++n;
  EXPECT_EQ(n, 1u);
  EXPECT_NE(log.find("format(44100,32,2) is invalid"), std::string::npos);
  // The engine has its own once-per-process line.
  auto e = std::make_shared<SckAudioEngine>();
  e->start();
  e->captureRecorderWithPcmBuffer(*e->recorder(), block.data(), 7680, Desc(44100));
  e->captureRecorderWithPcmBuffer(*e->recorder(), block.data(), 7680, Desc(44100));
  e->stop();
  const auto log2 = OwnLogText();
  n = 0;
  for (size_t at = log2.find("is invalid"); at != std::string::npos; at = log2.find("is invalid", at + 1)) ++n;
  EXPECT_EQ(n, 2u);
  p->stop();
}

TEST_F(PacketiserTest, SCKRecorderByVersion) {
  {
    platform::ScopedSystemVersion old({12, 6, 0});
    SCKRecorder r;
    EXPECT_EQ(r.GetName(), "");
    EXPECT_EQ(r.GetPcmFormat(), PcmFormat{});
    EXPECT_FALSE(r.Init());
    EXPECT_FALSE(r.Start());
    SCKRecorder::Builder b;
    EXPECT_EQ(b.GetName(), "SCK");
    EXPECT_EQ(b.GetPriority(), 0);
    EXPECT_EQ(b.Build(), nullptr);
    EXPECT_TRUE(Logged("Fail to create  recorder"));
  }
  SCKRecorder r;
  EXPECT_EQ(r.GetName(), "SCK");
  EXPECT_EQ(r.GetPcmFormat(), (PcmFormat{48000, 2, 960, 32}));
  EXPECT_TRUE(r.Init());
  SCKRecorder::Builder b;
  EXPECT_EQ(b.GetPriority(), 65);
  EXPECT_NE(b.Build(), nullptr);
}

TEST_F(PacketiserTest, SineFromTheStreamComesOutAsInterleavedPackets) {
  Packets out;
  SCKRecorder rec;
  rec.SetOutput(out.Output());
  ASSERT_TRUE(rec.Start());
  EXPECT_TRUE(rec.Start());  // idempotent
  ASSERT_TRUE(WaitFor([&] { return layer_->RunningStreams() == 1; }));
  std::vector<float> interleaved;
  uint64_t n = 0;
  const int kBlocks = 1000;  // 1024 frames each
  for (int i = 0; i < kBlocks; ++i) {
    auto b = Planar(1024, 2, 48000, 32, [&](uint32_t f, uint32_t ch) {
      return float(std::sin(2 * M_PI * 1000 * double(n + f) / 48000) * (ch ? 0.5 : 0.25));
    });
    for (uint32_t f = 0; f < 1024; ++f) {
      interleaved.push_back(b.planes[0][f]);
      interleaved.push_back(b.planes[1][f]);
    }
    n += 1024;
    Feed(b);
  }
  const size_t want = interleaved.size() * 4 / 7680;
  ASSERT_TRUE(WaitFor([&] { return out.Count() == want; }));
  for (size_t i = 0; i < want; ++i) {
    ASSERT_EQ(0,
              std::memcmp(out.packets[i].data(), reinterpret_cast<const uint8_t*>(interleaved.data()) + i * 7680, 7680))
        << "packet " << i;
  }
  // All on one thread: the engine's audio queue.
  for (auto t : out.threads) EXPECT_EQ(t, out.threads[0]);
  EXPECT_NE(out.threads[0], std::this_thread::get_id());
  EXPECT_TRUE(Logged("send pcm 500 packets"));
  rec.Stop();
  ASSERT_TRUE(WaitFor([&] { return layer_->RunningStreams() == 0; }));
  Feed(Planar(1024, 2));
  layer_->Drain();
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(out.Count(), want);
}

class PolicyTest : public SckLayer {
 protected:
  void SetUp() override {
    SckLayer::SetUp();
    speakers_ = Add("spk", 0.6f, false);
    headset_ = Add("hs", 0.3f, false);
    hal_->SetDefaultOutputDevice(speakers_);
  }
  platform::AudioObjectId Add(const std::string& uid, float volume, bool mute) {
    platform::SimulatedAudioHal::DeviceSpec spec;
    spec.uid = uid;
    spec.name = uid;
    spec.stream_directions = {0};
    spec.has_volume = spec.has_mute = true;
    spec.volume = volume;
    spec.mute = mute;
    return hal_->AddDevice(spec);
  }
  AudioDeviceManager::DeviceInfo Info(platform::AudioObjectId id) {
    AudioDeviceManager m;
    return m.GetDeviceInfo(std::to_string(id));
  }
  std::shared_ptr<platform::SimulatedAudioHal> hal_ = std::make_shared<platform::SimulatedAudioHal>();
  platform::ScopedAudioHal scope_{hal_};
  platform::AudioObjectId speakers_ = 0, headset_ = 0;
};

TEST_F(PolicyTest, OldSystemDoesNothing) {
  platform::ScopedSystemVersion old({12, 6, 0});
  SCKAudioDeviceControlPolicy p;
  EXPECT_FALSE(p.Init());
  EXPECT_EQ(p.GetId(), "");
  EXPECT_EQ(p.GetVolume(), 0.0f);
  EXPECT_TRUE(p.IsMute());
  p.Apply();
  EXPECT_FALSE(Info(speakers_).mute);
  p.Restore();
  EXPECT_TRUE(hal_->Writes().empty());
  EXPECT_EQ(layer_->RunningStreams(), 0);
}

TEST_F(PolicyTest, ApplyRestoreKeepsTheUsersState) {
  struct Case {
    const char* what;
    bool user_mute;
    int applies;
  };
  const Case cases[] = {{"unmuted", false, 1},
                        {"muted by the user", true, 1},
                        {"two applies", false, 2},
                        {"two applies, muted", true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AudioDeviceManager m;
    m.SetMute(std::to_string(speakers_), c.user_mute);
    m.SetVolume(std::to_string(speakers_), 0.6f);
    SCKAudioDeviceControlPolicy p;
    EXPECT_TRUE(p.Init());
    EXPECT_EQ(p.GetId(), "ZentorAudioDevice_SCK");
    EXPECT_EQ(p.GetVolume(), 1.0f);
    EXPECT_FALSE(p.IsMute());
    for (int i = 0; i < c.applies; ++i) p.Apply();
    EXPECT_TRUE(Info(speakers_).mute);
    EXPECT_TRUE(Logged("create socket"));
    ASSERT_TRUE(WaitFor([&] { return layer_->RunningStreams() == 1; }));
    m.SetVolume(std::to_string(speakers_), 0.1f);
    p.Restore();
    EXPECT_EQ(Info(speakers_).mute, c.user_mute);
    EXPECT_FLOAT_EQ(Info(speakers_).volume, 0.6f);
    ASSERT_TRUE(WaitFor([&] { return layer_->RunningStreams() == 0; }));
  }
}

TEST_F(PolicyTest, RestoreAfterDeviceSwitchTouchesNothing) {
  SCKAudioDeviceControlPolicy p;
  p.Apply();
  EXPECT_TRUE(Info(speakers_).mute);
  hal_->SetDefaultOutputDevice(headset_);
  hal_->ClearWrites();
  p.Restore();
  EXPECT_TRUE(hal_->Writes().empty());
  EXPECT_TRUE(Info(speakers_).mute);
  EXPECT_FALSE(Info(headset_).mute);
  ASSERT_TRUE(WaitFor([&] { return layer_->RunningStreams() == 0; }));
}

class FixedPolicy : public IAudioDeviceControlPolicy {
 public:
  bool Init() override { return true; }
  void Apply() override {}
  void Restore() override {}
  std::string GetId() const override { return ""; }
  float GetVolume() const override { return 1.0f; }
  bool IsMute() const override { return false; }
};

TEST_F(PolicyTest, EngineDatagramsBecomeVirtualDriverPackets) {
  SCKAudioDeviceControlPolicy p;
  p.Apply();
  ASSERT_TRUE(WaitFor([&] { return layer_->RunningStreams() == 1; }));
  // No recorder yet: the port is 0 and blocks are dropped.
  ASSERT_EQ(VirtualDriverRecorder::GetRecordPort(), 0);
  Feed(Planar(960, 2));
  layer_->Drain();
  ASSERT_TRUE(WaitFor([] { return Logged("record port not set"); }));

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Packets got;
    VirtualDriverRecorder vdr;
    vdr.SetOutput(got.Output());
    vdr.SetAudioDevicePolicy(std::make_shared<FixedPolicy>());
    ASSERT_TRUE(vdr.Start());
    ASSERT_NE(VirtualDriverRecorder::GetRecordPort(), 0);
    auto block = Planar(960, 2, 48000, 32, [&](uint32_t f, uint32_t ch) { return float(round * 10000 + f * 2 + ch); });
    // Repeat until the recorder has taken a packet of this round (it may drop
    // the first; a block of the round before may still be on its way).
    const auto of_this_round = [&](const auto& packet) {
      float first = 0;
      if (packet.size() >= 4) std::memcpy(&first, packet.data(), 4);
      return first == float(round * 10000);
    };
    ASSERT_TRUE(WaitFor([&] {
      Feed(block);
      std::lock_guard<std::mutex> lock(got.mutex);
      return std::any_of(got.packets.begin(), got.packets.end(), of_this_round);
    }));
    std::lock_guard<std::mutex> lock(got.mutex);
    const auto packet = std::find_if(got.packets.begin(), got.packets.end(), of_this_round);
    ASSERT_EQ(packet->size(), 7680u);
    float first[2];
    std::memcpy(first, packet->data(), 8);
    EXPECT_EQ(first[0], float(round * 10000));
    EXPECT_EQ(first[1], float(round * 10000 + 1));
    vdr.Stop();
  }
  p.Restore();
}

TEST_F(PolicyTest, StartStopCyclesWhileBlocksArrive) {
  auto e = std::make_shared<SckAudioEngine>();
  std::atomic<bool> done{false};
  std::thread feeder([&] {
    auto b = Planar(1024, 2);
    while (!done) {
      Feed(b);
      std::this_thread::sleep_for(200us);
    }
  });
  for (int i = 0; i < 200; ++i) {
    e->start();
    e->start();
    e->stop();
    e->stop();
  }
  done = true;
  feeder.join();
  EXPECT_FALSE(e->running());
  EXPECT_EQ(e->balancesLength(), 0u);
  layer_->Drain();
}

}  // namespace
