// Shared by the capturer and receiver tests: a status callback that records
// what it is told, and a fixture that resets the simulated microphones.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/microphone_capture.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "ultrasound/audio_capturer/audio_capturer.h"

namespace ultrasound::testing_util {

struct StatusRecord {
  std::mutex mutex;
  int started = 0;
  int stopped = 0;
  std::vector<int> errors;

  int Started() {
    std::lock_guard<std::mutex> lock(mutex);
    return started;
  }
  int Stopped() {
    std::lock_guard<std::mutex> lock(mutex);
    return stopped;
  }
  std::vector<int> Errors() {
    std::lock_guard<std::mutex> lock(mutex);
    return errors;
  }
};

class RecordingStatus : public StatusCallback {
 public:
  explicit RecordingStatus(std::shared_ptr<StatusRecord> record) : record_(std::move(record)) {}
  void OnStarted() override {
    std::lock_guard<std::mutex> lock(record_->mutex);
    record_->started += 1;
  }
  void OnStoped() override {
    std::lock_guard<std::mutex> lock(record_->mutex);
    record_->stopped += 1;
  }
  void OnError(ErrorCode code) override {
    std::lock_guard<std::mutex> lock(record_->mutex);
    record_->errors.push_back(code);
  }

 private:
  std::shared_ptr<StatusRecord> record_;
};

inline std::string CurrentThreadName() {
  char name[32] = {0};
  ::pthread_getname_np(::pthread_self(), name, sizeof(name));
  return name;
}

inline size_t LogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

// Position of the first own log line holding the text, or -1.
inline int LogPosition(const std::string& text) {
  auto lines = testsupport::ReadOwnLog();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

class SimulatedMicrophoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(platform::MicrophoneCapture::Get()->Name(), "SIMULATED");
    platform::SimulatedMicrophones::Reset();
  }
  void TearDown() override { platform::SimulatedMicrophones::Reset(); }

  static platform::SimulatedMicrophone Mic(const std::string& name, bool is_default,
                                           std::vector<int16_t> samples = {}) {
    platform::SimulatedMicrophone mic;
    mic.name = name;
    mic.is_default = is_default;
    mic.samples = std::move(samples);
    return mic;
  }
  // Quiet but never silent.
  static std::vector<int16_t> Hum() {
    std::vector<int16_t> out(480);
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(i % 2 == 0 ? 20 : -20);
    return out;
  }

  std::shared_ptr<StatusRecord> record_ = std::make_shared<StatusRecord>();
};

}  // namespace ultrasound::testing_util
