#include "mic_fixture.h"

#include <dirent.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "audio_fixture.h"
#include "testsupport/log_file.h"

namespace mictest {

std::vector<RecordingHal::Access> RecordingHal::Accesses() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return accesses_;
}

size_t RecordingHal::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return accesses_.size();
}

void RecordingHal::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  accesses_.clear();
}

void RecordingHal::Record(bool write, AudioObjectId object, uint32_t selector) {
  std::lock_guard<std::mutex> lock(mutex_);
  accesses_.push_back({write, object, selector});
}

int32_t RecordingHal::GetPropertyDataSize(AudioObjectId object, const platform::AudioPropertyAddress& address,
                                          uint32_t qualifier_size, const void* qualifier, uint32_t* size) {
  Record(false, object, address.selector);
  return hal_->GetPropertyDataSize(object, address, qualifier_size, qualifier, size);
}

int32_t RecordingHal::GetPropertyData(AudioObjectId object, const platform::AudioPropertyAddress& address,
                                      uint32_t qualifier_size, const void* qualifier, uint32_t* size, void* data) {
  Record(false, object, address.selector);
  return hal_->GetPropertyData(object, address, qualifier_size, qualifier, size, data);
}

int32_t RecordingHal::SetPropertyData(AudioObjectId object, const platform::AudioPropertyAddress& address,
                                      uint32_t qualifier_size, const void* qualifier, uint32_t size,
                                      const void* data) {
  Record(true, object, address.selector);
  return hal_->SetPropertyData(object, address, qualifier_size, qualifier, size, data);
}

uint64_t RecordingHal::AddPropertyListener(AudioObjectId object, const platform::AudioPropertyAddress& address,
                                           Listener listener) {
  return hal_->AddPropertyListener(object, address, std::move(listener));
}

void RecordingHal::RemovePropertyListener(uint64_t token) { hal_->RemovePropertyListener(token); }

std::vector<Packet> OpusPackets(int count, int rate, int channels, int frameSamples) {
  std::vector<Packet> out;
  for (auto& p : audiofixture::EncodeOpus(rate, channels, frameSamples, count, 64000)) {
    out.push_back(std::make_shared<std::vector<uint8_t>>(std::move(p)));
  }
  return out;
}

std::vector<float> Channel(const std::vector<testpeer::TestMicDriver::Datagram>& datagrams, int channel) {
  std::vector<float> out;
  for (const auto& d : datagrams) {
    const size_t frames = d.bytes.size() / (2 * sizeof(float));
    for (size_t i = 0; i < frames; ++i) {
      float v;
      std::memcpy(&v, d.bytes.data() + (2 * i + size_t(channel)) * sizeof(float), sizeof(v));
      out.push_back(v);
    }
  }
  return out;
}

double BestCorrelation(const std::vector<float>& samples, double hz, size_t skip, int maxLag) {
  if (samples.size() <= skip) return 0.0;
  // s(n - lag) = 0.5 sin(w n - w lag): sums over n once, then each lag in closed form.
  const double w = 2.0 * M_PI * hz / 48000.0;
  double ys = 0, yc = 0, xx = 0, c2 = 0, s2 = 0;
  for (size_t n = skip; n < samples.size(); ++n) {
    const double t = w * double(n);
    ys += samples[n] * std::sin(t);
    yc += samples[n] * std::cos(t);
    xx += double(samples[n]) * samples[n];
    c2 += std::cos(2 * t);
    s2 += std::sin(2 * t);
  }
  const double count = double(samples.size() - skip);
  double best = -1.0;
  for (int lag = 0; lag <= maxLag; ++lag) {
    const double l = w * lag;
    const double xy = 0.5 * (ys * std::cos(l) - yc * std::sin(l));
    const double yy = 0.25 * (count / 2 - 0.5 * (c2 * std::cos(2 * l) + s2 * std::sin(2 * l)));
    if (xx > 0 && yy > 0) best = std::max(best, xy / std::sqrt(xx * yy));
  }
  return best;
}

float Peak(const std::vector<float>& samples, size_t skip) {
  float peak = 0;
  for (size_t n = skip; n < samples.size(); ++n) peak = std::max(peak, std::fabs(samples[n]));
  return peak;
}

size_t Lines(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

namespace {

std::vector<std::string> Entries(const char* dir) {
  std::vector<std::string> out;
  if (DIR* d = opendir(dir)) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] != '.') out.push_back(e->d_name);
    }
    closedir(d);
  }
  return out;
}

}  // namespace

size_t DriverThreads() {
  size_t n = 0;
  for (const auto& task : Entries("/proc/self/task")) {
    std::ifstream comm("/proc/self/task/" + task + "/comm");
    std::string name;
    std::getline(comm, name);
    if (name == "VirtualMicDrv") ++n;
  }
  return n;
}

size_t OpenDescriptors() { return Entries("/proc/self/fd").size(); }

std::set<int> DescriptorNumbers() {
  std::set<int> out;
  for (const auto& e : Entries("/proc/self/fd")) out.insert(std::stoi(e));
  return out;
}

MicTest::MicTest(testpeer::TestMicDriver::Options options) {
  platform::SimulatedAudioHal::DeviceSpec builtin;
  builtin.uid = "BuiltInMicrophoneDevice";
  builtin.name = "Built-in Microphone";
  builtin.stream_directions = {1};
  builtin_ = hal_->AddDevice(builtin);
  platform::SimulatedAudioHal::DeviceSpec second;
  second.uid = "USBMicrophone";
  second.name = "USB Microphone";
  second.stream_directions = {1};
  second_ = hal_->AddDevice(second);
  hal_->SetDefaultInputDevice(builtin_);
  driver_ = std::make_unique<testpeer::TestMicDriver>(hal_, options);
}

MicTest::~MicTest() = default;

VirtualMicrophoneDevice::Options MicTest::FastOptions() {
  VirtualMicrophoneDevice::Options options;
  options.port_poll_step = std::chrono::milliseconds(5);
  options.port_poll_bound = std::chrono::milliseconds(20);
  return options;
}

std::unique_ptr<VirtualMicrophoneDevice> MicTest::MakeMic(VirtualMicrophoneDevice::Options options) {
  return std::make_unique<VirtualMicrophoneDevice>(options);
}

void MicTest::Feed(VirtualMicrophoneDevice& mic, const std::vector<Packet>& packets) {
  for (const auto& p : packets) {
    EXPECT_EQ(mic.FeedData(p, std::chrono::steady_clock::now()), virtual_device::kSuccess);
  }
}

std::vector<int32_t> MicTest::WrittenValues(uint32_t selector) const {
  std::vector<int32_t> out;
  for (const auto& w : hal_->Writes()) {
    if (w.address.selector != selector || w.data.size() != sizeof(int32_t)) continue;
    int32_t v;
    std::memcpy(&v, w.data.data(), sizeof(v));
    out.push_back(v);
  }
  return out;
}

}  // namespace mictest
