// Microphone capturers: blocks of 48 kHz mono s16 samples go to a handler on
// the device's audio thread; state and failures go to a StatusCallback.
#pragma once

#include <functional>
#include <memory>

namespace ultrasound {

enum ErrorCode : int {
  kSucc = 0,
  kContentEmpty = 100,
  kOpenSpeakerError = 101,
  kCloseSpeakerError = 102,
  kAlreadyStopped = 103,
  kAlreadyStarted = 104,
  kUdiException = 200,
  kOpenMicError = 300,
  kCloseMicError = 301,
  kNoSound = 302,
  kInitMicError = 303,
  kInvalidUid = 900,
  kInvalidShowCode = 901,
  kWriteDataError = 1000,
  kAppendDataError = 1001,
  kOpenFileError = 1002,
};

class StatusCallback {
 public:
  virtual ~StatusCallback() = default;
  virtual void OnStarted() {}
  virtual void OnStoped() {}
  virtual void OnError(ErrorCode code) {}
};

using AudioHandler = std::function<void(const short*, unsigned long)>;

class IAudioCapturer {
 public:
  virtual ~IAudioCapturer() = default;
  virtual void SetStatusCallback(std::unique_ptr<StatusCallback>&& callback) = 0;
  virtual void SetHandler(AudioHandler&& handler) = 0;
  virtual void Init() = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
};

}  // namespace ultrasound
