#include "vexa/network/udc/secret_mask.h"

#include <array>
#include <cstring>

#include <nlohmann/json.hpp>

namespace vexa {

namespace {

constexpr std::array<const char*, 5> kSecretKeys = {"authKey", "code", "safeModeCode", "subsessionToken", "token"};
constexpr const char* kMask = "***";
// Nesting guard for texts embedded in strings.
constexpr int kMaxEmbedDepth = 4;

bool IsSecretKey(const std::string& key) {
  for (const char* k : kSecretKeys) {
    if (key == k) return true;
  }
  return false;
}

bool MaskValue(nlohmann::json& value, int embed_depth);

// A string member that holds JSON text (the message converter's "message").
bool MaskEmbedded(nlohmann::json& value, int embed_depth) {
  const auto& s = value.get_ref<const std::string&>();
  if (embed_depth >= kMaxEmbedDepth || s.empty() || (s.front() != '{' && s.front() != '[')) return false;
  auto inner = nlohmann::json::parse(s, nullptr, false);
  if (inner.is_discarded() || !MaskValue(inner, embed_depth + 1)) return false;
  value = inner.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return true;
}

bool MaskValue(nlohmann::json& value, int embed_depth) {
  bool changed = false;
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it->is_string() && IsSecretKey(it.key())) {
        *it = kMask;
        changed = true;
      } else if (it->is_string()) {
        changed |= MaskEmbedded(*it, embed_depth);
      } else {
        changed |= MaskValue(*it, embed_depth);
      }
    }
  } else if (value.is_array()) {
    for (auto& item : value) {
      if (item.is_string()) {
        changed |= MaskEmbedded(item, embed_depth);
      } else {
        changed |= MaskValue(item, embed_depth);
      }
    }
  }
  return changed;
}

}  // namespace

std::string MaskSecrets(const std::string& text) {
  // Cheap pre-checks: only JSON objects that mention a secret key are parsed.
  if (text.empty() || text.front() != '{') return text;
  // Escaped key names are checked by parsing too.
  bool mentions = text.find("\\u") != std::string::npos;
  for (const char* k : kSecretKeys) {
    if (text.find(k) != std::string::npos) {
      mentions = true;
      break;
    }
  }
  if (!mentions) return text;
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return text;
  if (!MaskValue(json, 0)) return text;
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json HideSecrets(const nlohmann::json& content) {
  nlohmann::json copy = content;
  MaskValue(copy, 0);
  return copy;
}

}  // namespace vexa
