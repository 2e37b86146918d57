// The system audio of streams that capture audio. A back end starts one
// capture per stream; records arrive through the sink, on a thread of the
// capture, as 48 kHz float stereo records of at most kStreamAudioFragmentFrames
// frames. Back ends (kind "STREAM_AUDIO"): "PULSEAUDIO" when a server
// answers (the monitor of a sink of its own that the other clients' playback
// is moved to), else "SIMULATED", whose captures deliver nothing: tests feed
// records through StreamCapture::FeedAudio.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct AudioSampleBuffer;

// 10 ms at 48 kHz: 480 frames, 3840 bytes of float stereo.
inline constexpr uint32_t kStreamAudioFragmentFrames = 480;
inline constexpr uint32_t kStreamAudioFragmentBytes = kStreamAudioFragmentFrames * 2 * 4;

// Stops on destruction; no sink call runs after the destructor returns.
class StreamAudioCapture {
 public:
  virtual ~StreamAudioCapture() = default;
  // The server's fragment size of the capture, in bytes (0: none).
  virtual uint32_t FragmentBytes() const { return 0; }
};

class StreamAudio {
 public:
  using Sink = std::function<void(std::shared_ptr<const AudioSampleBuffer> buffer)>;

  virtual ~StreamAudio() = default;
  virtual std::string Name() const = 0;
  // Null when the capture cannot start (logged). `exclude_own_audio` leaves
  // this process's playback out.
  virtual std::unique_ptr<StreamAudioCapture> Start(bool exclude_own_audio, Sink sink) = 0;

  // The process-wide back end, chosen on first use.
  static std::shared_ptr<StreamAudio> Get();
  // Replaces it (null: choose again); returns the old one.
  static std::shared_ptr<StreamAudio> Set(std::shared_ptr<StreamAudio> audio);
  // The back end of that name ("PULSEAUDIO", "SIMULATED"), or null.
  static std::shared_ptr<StreamAudio> Make(const std::string& name);
};

}  // namespace platform
