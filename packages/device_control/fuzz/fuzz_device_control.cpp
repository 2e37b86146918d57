// Panel input through the device-control readers: the first byte picks the
// path, the rest is the message. Every path must end in a value or a JSON
// error, never a crash or a read past the input.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "device_control/client/client_session.h"
#include "device_control/common/json_read.h"
#include "device_control/controller/camera/camera_queryer.h"
#include "device_control/controller/mic/mic_queryer.h"
#include "device_control/controller/misc/misc_queryer.h"
#include "device_control/controller/speaker/speaker_queryer.h"
#include "device_control/controller/udi/udi_queryer.h"

namespace {

using json = nlohmann::json;

// As the control pipe hands contents over: parsed, an object or {}.
json Content(const std::vector<uint8_t>& bytes) {
  json parsed = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return json::object();
  return parsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<uint8_t> rest(data + 1, data + size);
  try {
    switch (data[0] % 7) {
      case 0: {
        auto shot = vexa::ctrl::MiscQueryerImpl::ReadScreenShot(rest);
        if (shot) (void)shot->second.size();
        break;
      }
      case 1: {
        auto level = vexa::ctrl::MicQueryerImpl::ReadLevel(rest);
        if (level) (void)vexa::ctrl::MicQueryerImpl::ClampLevel(level->second);
        break;
      }
      case 2: {
        const json content = Content(rest);
        try {
          (void)vexa::ctrl::ReadErrorCode(content, true);
        } catch (const json::exception&) {
        }
        (void)vexa::ctrl::MicQueryerImpl::ReadInfos(content);
        break;
      }
      case 3: {
        const json content = Content(rest);
        try {
          (void)vexa::ctrl::ReadErrorCode(content, false);
        } catch (const json::exception&) {
        }
        (void)vexa::ctrl::SpeakerQueryerImpl::ReadInfos(content);
        break;
      }
      case 4: {
        const json content = Content(rest);
        try {
          (void)content.get<vexa::ctrl::UdiResponse>();
        } catch (const json::exception&) {
        }
        (void)vexa::ctrl::UdiQueryerImpl::ReadNotify(content);
        (void)vexa::ctrl::Compact(content);
        break;
      }
      case 5: {
        // The five camera state handlers' readers, each on its own.
        using Camera = vexa::ctrl::CameraQueryerImpl;
        const json content = Content(rest);
        const std::function<void()> readers[] = {
            [&] { (void)Camera::ReadCameraInfo(content); },
            [&] { (void)Camera::ReadSupportedPtzModes(content); },
            [&] { (void)Camera::ReadPtzMode(content); },
            [&] { (void)Camera::ReadPresets(content); },
            [&] { (void)Camera::ReadPreviewOpened(content); },
        };
        for (const auto& read : readers) {
          try {
            read();
          } catch (const json::exception&) {
          }
        }
        break;
      }
      case 6: {
        // A setup text on a context without a data channel: no pipe opens.
        vexa::ctrl::ClientSession session("fuzz");
        (void)session.Init(vexa::v1::Context());
        (void)session.Setup(std::string(rest.begin(), rest.end()));
        break;
      }
    }
  } catch (const json::exception&) {
    // What the control pipe catches and logs.
  }
  return 0;
}
