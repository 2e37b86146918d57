#include "websocket_server/debug_command.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"
#include "utils/log_tag.h"

using utils::kLogTag;

namespace debug_ws {

namespace {

constexpr int kDefaultMinFrameRate = 10;

std::string StringField(const nlohmann::json& doc, const char* key) {
  return doc.value(key, std::string());
}

// An integer field in int's range; other numbers and types are malformed.
int IntField(const nlohmann::json& doc, const char* key, int fallback) {
  const auto found = doc.find(key);
  if (found == doc.end()) return fallback;
  if (found->is_number_integer()) {
    const auto value = platform::JsonInteger<int>(*found);
    if (!value) throw std::out_of_range("number out of range");
    return *value;
  }
  throw std::invalid_argument(std::string("\"") + key + "\" is not an integer");
}

bool Allowed(const std::string& name) {
  const auto& names = AllowedEnvNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

const std::vector<std::string>& AllowedEnvNames() {
  static const std::vector<std::string> names = {
      "VIDEO_SOURCE_DISABLE_XCB_CAPTURER",
      "VIDEO_SOURCE_DISABLE_X11_CAPTURER",
      "VIDEO_SOURCE_DISABLE_KYLIN_UKUI_KWIN_CAPTURER",
      "VIDEO_SOURCE_DISABLE_PIPEWIRE_CAPTURER",
      "VIDEO_SOURCE_DISABLE_DXGI_CAPTURER",
      "VIDEO_SOURCE_DISABLE_GDI_SCREEN_CAPTURER",
      "VIDEO_SOURCE_DISABLE_GDI_WINDOW_CAPTURER",
      "VIDEO_SOURCE_DISABLE_MAGNIFIER_CAPTURER",
      "VIDEO_SOURCE_DISABLE_WINDOWS_GRAPHICS_CAPTURE_CAPTURER",
      "VIDEO_SOURCE_DISABLE_SCREEN_CAPTURE_KIT_CAPTURER",
      "VIDEO_SOURCE_DISABLE_CORE_GRAPHICS_WINDOW_CAPTURER",
      "VIDEO_SOURCE_DISABLE_CORE_GRAPHICS_SCREEN_CAPTURER",
      "VIDEO_SOURCE_DISABLE_CORE_GRAPHICS_SCREEN_IN_PRIVATE_CAPTURER",
      "VIDEO_SOURCE_DISABLE_X264_ENCODER",
      "VIDEO_SOURCE_DISABLE_AMF_ENCODER",
      "VIDEO_SOURCE_DISABLE_QSV_ENCODER",
      "VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER",
      "VIDEO_SOURCE_DISABLE_NVIDIA_VIDEO_CODEC_SDK_ENCODER",
      "KVS_VIDEO_SAVE",
      "KVS_H265",
  };
  return names;
}

void HandleCommand(const std::string& text, CommandActions& actions) {
  const std::string unknown = "Unknown message: " + text;
  try {
    const nlohmann::json doc = nlohmann::json::parse(text);
    const std::string type = StringField(doc, "type");
    if (type == "setEnv") {
      const std::string name = StringField(doc, "envName");
      const std::string value = StringField(doc, "value");
      if (name.empty()) return;
      if (!Allowed(name)) {
        KVLOGW(kLogTag, "setEnv refused for {}", name);
        actions.Reply(unknown);
        return;
      }
      if (value.empty()) {
        actions.UnsetEnv(name);
        actions.Reply("delete Env " + name + " succuss");
      } else {
        actions.SetEnv(name, value);
        actions.Reply("set Env " + name + ":" + actions.GetEnv(name) + " succuss");
      }
    } else if (type == "setMinFrameRate") {
      actions.Reply(actions.SetMinFrameRate(IntField(doc, "minFrameRate", kDefaultMinFrameRate)));
    } else if (type == "abort") {
      actions.Reply("will call std::terminate();");
      actions.Abort();
    } else if (type == "uninstallCameraDriver") {
      actions.UninstallCameraDriver();
      actions.Reply("will call DriverManager::UninstallCameraDriver()");
    }
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "parse json fail, ec: {}", e.what());
    actions.Reply(unknown);
  }
}

}  // namespace debug_ws
