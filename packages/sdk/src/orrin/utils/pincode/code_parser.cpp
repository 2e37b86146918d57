#include "orrin/utils/pincode/code_parser.h"

#include <algorithm>
#include <cctype>
#include <future>
#include <initializer_list>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "kvlog/log_fmt.h"
#include "orrin/log_tag.h"
#include "orrin/utils/base64/base64.h"
#include "orrin/utils/cloud/cloud_settings.h"
#include "orrin/utils/pincode/pincode.h"
#include "orrin/utils/string_utils/string_utils.h"
#include "ovx_http/http_client.h"

namespace kvs::utils {
namespace {

using Json = nlohmann::json;
using RunFlag = std::shared_ptr<std::atomic<bool>>;

constexpr char kTokenPath[] = "/api/pauth/token";
constexpr char kInfoPath[] = "/center/v2/api/client/linkCode/info";
constexpr char kUnknownCodeMessage[] = "linkCode 不存在";
constexpr char kMask[] = "***";
// Far beyond any real token lifetime; keeps the expiry arithmetic in range.
constexpr uint64_t kMaxExpiresIn = 10ULL * 365 * 24 * 3600;

// "linkCode" echoes the code the user typed.
const std::initializer_list<const char*> kReplySecrets = {"meetingPassword", "masterPassword", "ss-hotspotPassword",
                                                          "priWispCode", "linkCode"};
const std::initializer_list<const char*> kTokenSecrets = {"access_token", "refresh_token"};

bool IsSecret(const std::string& key, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* name) { return key == name; });
}

// Deeper subtrees are masked whole: the walk and the dump stay shallow.
constexpr int kMaxMaskDepth = 64;

void MaskTree(Json& node, std::initializer_list<const char*> names, int depth) {
  if (!node.is_object() && !node.is_array()) return;
  if (depth >= kMaxMaskDepth) {
    node = kMask;
    return;
  }
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (IsSecret(it.key(), names)) {
        it.value() = kMask;
      } else {
        MaskTree(it.value(), names, depth + 1);
      }
    }
  } else {
    for (auto& item : node) MaskTree(item, names, depth + 1);
  }
}

// For text that is not JSON: the value after each `"name":` is masked, a
// string up to its closing quote, anything else up to the next separator.
std::string MaskText(std::string text, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const std::string quoted = std::string("\"") + name + "\"";
    size_t pos = 0;
    while ((pos = text.find(quoted, pos)) != std::string::npos) {
      size_t i = pos + quoted.size();
      while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
      if (i >= text.size() || text[i] != ':') {
        pos = i;
        continue;
      }
      ++i;
      while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
      size_t begin = i;
      size_t end = i;
      if (i < text.size() && text[i] == '"') {
        begin = i + 1;
        end = begin;
        while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
        end = std::min(end, text.size());
      } else {
        while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']') ++end;
      }
      text.replace(begin, end - begin, kMask);
      pos = begin + sizeof(kMask) - 1;
    }
  }
  return text;
}

// The body as it may go to the log: secret members masked.
std::string MaskBody(const std::string& body, std::initializer_list<const char*> names) {
  Json tree = Json::parse(body, nullptr, false);
  if (tree.is_discarded()) return MaskText(body, names);
  MaskTree(tree, names, 0);
  return tree.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A parse error's text quotes the input around the failure; that part may
// hold a secret.
std::string ErrorText(const std::exception& e) {
  std::string text = e.what();
  const size_t quote = text.find("; last read:");
  if (quote != std::string::npos) text.erase(quote);
  return text;
}

// RFC 3986 unreserved characters stay, every other byte becomes %XX.
std::string PercentEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 0x0F]);
    }
  }
  return out;
}

// Decimal digits only, no sign or spaces.
uint64_t ParseDecimal(const std::string& text, uint64_t max, const char* what) {
  if (text.empty() || text.size() > 20) throw std::invalid_argument(std::string(what) + " is not a decimal number");
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') throw std::invalid_argument(std::string(what) + " is not a decimal number");
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (value > (max - digit) / 10) throw std::out_of_range(std::string(what) + " out of range");
    value = value * 10 + digit;
  }
  return value;
}

std::string GetString(const Json& object, const char* key) { return object.at(key).get<std::string>(); }

LinkCodeInfo Stopped(int status) {
  LinkCodeInfo info;
  info.status = status;
  return info;
}

}  // namespace

struct CodeParser::Core {
  std::string token_url;
  std::string info_url;
  std::string ca_file;
  std::string basic_credential;  // "Basic " + Base64 of "id:secret"
  Timing timing;
  std::shared_ptr<ovx_http::HttpClient> client = std::make_shared<ovx_http::HttpClient>();
  // Abandoned workers may still be inside GetToken beside the current one.
  std::mutex token_lock;
  std::string token;
  TimePoint expiry{};

  TimePoint Now() const { return timing.token_clock ? timing.token_clock() : std::chrono::steady_clock::now(); }
};

namespace {

using Core = CodeParser::Core;

std::pair<std::string, int> GetToken(Core& core, const RunFlag& flag, std::chrono::milliseconds window) {
  const auto start = std::chrono::steady_clock::now();
  {
    std::lock_guard<std::mutex> guard(core.token_lock);
    if (core.Now() < core.expiry && !core.token.empty()) return {core.token, 0};
  }
  if (!flag) return {"", 2};
  if (!*flag) return {"", 5};

  ovx_http::RequestOption option;
  option.SetUrl(core.token_url, ovx_http::kPost);
  option.SetHeaders({{"Authorization", core.basic_credential}, {"Content-Type", "application/x-www-form-urlencoded"}});
  option.SetBody("grant_type=client_credentials");
  option.SetCaFile(core.ca_file, false);
  ovx_http::Response response;
  for (;;) {
    KVLOGD(kLogTag, "try get token");
    response = core.client->Request(option);
    std::this_thread::sleep_for(core.timing.token_retry_pause);
    // Only a missing reply is worth another try.
    if (response.Error() == ovx_http::kOk) break;
    if (std::chrono::steady_clock::now() - start > window) break;
    if (!*flag) break;
  }
  if (!*flag) return {"", 5};
  if (response.Error() != ovx_http::kOk || response.GetStatus() > 399) {
    KVLOGE(kLogTag, "get token fail, ec: {}, status: {}", response.Error(), response.GetStatus());
    return {"", 2};
  }
  KVLOGI(kLogTag, "get token succuss");
  const std::string body = response.GetBody();
  const CodeParser::TokenReply reply = CodeParser::ReadTokenReply(body);
  std::lock_guard<std::mutex> guard(core.token_lock);
  if (reply.has_token) core.token = reply.access_token;
  if (!reply.error.empty()) {
    KVLOGE(kLogTag, "parse json fail, ec: {}, body: {}", reply.error, MaskBody(body, kTokenSecrets));
    return {core.token, 2};
  }
  core.expiry = core.Now() + std::chrono::seconds(std::min(reply.expires_in, kMaxExpiresIn));
  return {core.token, 0};
}

LinkCodeInfo DoParse(Core& core, const std::string& code, const RunFlag& flag) {
  LinkCodeInfo result;
  if (!flag) {
    KVLOGE(kLogTag, "running flag is nullptr");
    return result;
  }
  const auto token = GetToken(core, flag, core.timing.token_retry_window);
  if (!*flag) return result;
  if (token.second != 0) {
    KVLOGW(kLogTag, "linkcode parse fail, tokent create fail: {}", token.second);
    result.status = token.second;
    return result;
  }

  ovx_http::RequestOption option;
  // The code is typed text: escaped, it cannot add parameters or a fragment.
  option.SetUrl(ovx_http::JoinParams(core.info_url, "linkCode=" + PercentEncode(code)), ovx_http::kGet);
  option.SetHeaders({{"Authorization", "Bearer " + token.first}});
  option.SetCaFile(core.ca_file, false);
  const ovx_http::Response response = core.client->Request(option);
  if (!*flag) return result;
  if (response.Error() != ovx_http::kOk || response.GetStatus() >= 400) {
    KVLOGW(kLogTag, "parse linkcode fail, ec: {}, status: {}", response.Error(), response.GetStatus());
    result.status = 1;
    return result;
  }
  const std::string body = response.GetBody();
  KVLOGT(kLogTag, "parse linkcode: {}", MaskBody(body, kReplySecrets));
  return CodeParser::ParseLinkCodeInfoFromJson(body);
}

}  // namespace

CodeParser::CodeParser() : CodeParser(Timing{}) {}

CodeParser::CodeParser(Timing timing)
    : exiting_(std::make_shared<std::atomic<bool>>(false)), core_(std::make_shared<Core>()) {
  const CloudSettings settings = GetCloudSettings();
  core_->token_url = ovx_http::JoinPath(settings.token_base_url, kTokenPath);
  core_->info_url = ovx_http::JoinPath(settings.link_code_base_url, kInfoPath);
  core_->ca_file = settings.ca_file;
  const std::string credential = settings.client_id + ":" + settings.client_secret;
  core_->basic_credential =
      "Basic " + base64_encode(reinterpret_cast<const uint8_t*>(credential.data()), static_cast<uint32_t>(credential.size()));
  core_->timing = std::move(timing);
  core_->client->SetConnectTimeout(static_cast<long>(core_->timing.http_timeout.count()));
  core_->client->SetAllTimeout(static_cast<long>(core_->timing.http_timeout.count()));
}

CodeParser::~CodeParser() {
  core_->client->Close();
  *exiting_ = true;
  Cancel();
}

LinkCodeInfo CodeParser::Parse(const std::string& code, std::chrono::milliseconds timeout) {
  const auto start = std::chrono::steady_clock::now();
  if (timeout > core_->timing.http_timeout) core_->client->SetAllTimeout(static_cast<long>(timeout.count()));
  // Only copies are used below: the parser may be destroyed while this waits.
  const auto exiting = exiting_;
  const auto wake_up = core_->timing.wake_up;
  auto promise = std::make_shared<std::promise<LinkCodeInfo>>();
  std::future<LinkCodeInfo> future = promise->get_future();
  const RunFlag flag = Parse(code, [promise](const LinkCodeInfo& info) { promise->set_value(info); });
  if (!flag) {
    KVLOGE(kLogTag, "running status is nullptr");
    return LinkCodeInfo();
  }
  for (;;) {
    const bool ready = future.wait_until(std::chrono::steady_clock::now() + wake_up) == std::future_status::ready;
    if (ready || *exiting) {
      if (*exiting) return Stopped(5);
      return future.get();
    }
    if (std::chrono::steady_clock::now() - start > timeout) return Stopped(4);
    if (*flag) continue;
    if (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) return Stopped(5);
  }
}

void CodeParser::Worker::End() {
  std::lock_guard<std::mutex> guard(lock);
  ended = true;
  changed.notify_all();
}

bool CodeParser::Worker::Ended() {
  std::lock_guard<std::mutex> guard(lock);
  return ended;
}

void CodeParser::Worker::WaitForEnd() {
  std::unique_lock<std::mutex> guard(lock);
  changed.wait(guard, [this] { return ended; });
}

void CodeParser::Release(std::shared_ptr<Worker> worker, const RunFlag& flag, bool pause) {
  if (!worker) return;
  if (flag && *flag) {
    *flag = false;
    if (pause) {
      std::this_thread::sleep_for(core_->timing.wake_up);
      KVLOGW(kLogTag, "linkcode parser detach");
    }
  } else if (worker->id == std::this_thread::get_id() && !worker->Ended()) {
    // Called from the worker's own callback (a live worker's id is its own).
  } else {
    KVLOGI(kLogTag, "thread join begin");
    worker->WaitForEnd();
    KVLOGI(kLogTag, "thread join end");
  }
}

RunFlag CodeParser::Parse(const std::string& code, std::function<void(const LinkCodeInfo&)> callback) {
  if (!callback) return nullptr;
  std::shared_ptr<Worker> previous;
  RunFlag previous_flag;
  {
    std::lock_guard<std::mutex> guard(handle_lock_);
    previous = std::move(worker_);
    previous_flag = std::move(running_);
  }
  Release(std::move(previous), previous_flag, false);
  auto flag = std::make_shared<std::atomic<bool>>(true);
  auto worker = std::make_shared<Worker>();
  std::lock_guard<std::mutex> guard(handle_lock_);
  running_ = flag;
  worker_ = worker;
  // The worker owns what it touches, so an abandoned one outlives the parser safely.
  std::thread thread([core = core_, code, callback = std::move(callback), flag, worker]() mutable {
    if (*flag) {
      const LinkCodeInfo result = DoParse(*core, code, flag);
      if (*flag) {
        callback(result);
        *flag = false;
      }
    }
    callback = nullptr;
    core.reset();
    worker->End();
  });
  worker->id = thread.get_id();
  thread.detach();
  return flag;
}

void CodeParser::Cancel() {
  std::shared_ptr<Worker> worker;
  RunFlag flag;
  {
    std::lock_guard<std::mutex> guard(handle_lock_);
    worker = std::move(worker_);
    flag = std::move(running_);
  }
  Release(std::move(worker), flag, true);
}

CodeParser::TokenReply CodeParser::ReadTokenReply(const std::string& body) {
  TokenReply reply;
  try {
    const Json tree = Json::parse(body);
    reply.access_token = GetString(tree, "access_token");
    reply.has_token = true;
    const Json& expires = tree.at("expires_in");
    if (expires.is_number_unsigned()) {
      reply.expires_in = expires.get<uint64_t>();
    } else if (expires.is_number_float() && expires.get<double>() >= 0 && expires.get<double>() < 1e18) {
      reply.expires_in = static_cast<uint64_t>(expires.get<double>());
    } else if (expires.is_number()) {
      throw std::out_of_range("expires_in out of range");
    } else {
      reply.expires_in = ParseDecimal(expires.get<std::string>(), UINT64_MAX, "expires_in");
    }
    reply.has_expiry = true;
  } catch (const std::exception& e) {
    reply.error = ErrorText(e);
    if (reply.error.empty()) reply.error = "unknown exception";
  }
  return reply;
}

LinkCodeInfo CodeParser::ParseLinkCodeInfoFromJson(const std::string& body) {
  LinkCodeInfo info;
  try {
    const Json tree = Json::parse(body);
    const Json& code_member = tree.at("code");
    if (!code_member.is_number_integer()) throw std::invalid_argument("code is not an integer");
    const int64_t code = code_member.get<int64_t>();
    const std::string message = GetString(tree, "message");
    const Json& data = tree.at("data");
    if (!data.is_null()) {
      const std::string link_code = GetString(data, "linkCode");
      info.meetingCode = GetString(data, "meetingCode");
      info.pubWispCode = GetString(data, "pubWispCode");
      info.priWispCode = GetString(data, "priWispCode");
      LinkAdditionalInfo& extra = info.additionalInfo;
      try {
        const Json& properties = data.at("properties");
        extra.hotspotSsid = GetString(properties, "ss-hotspotSsid");
        extra.hotspotPassword = GetString(properties, "ss-hotspotPassword");
        extra.hotspotIp = GetString(properties, "ss-hotspotIp");
        extra.intranetIp = GetString(properties, "ss-intranetIp");
        extra.vexaPort = static_cast<uint16_t>(ParseDecimal(GetString(properties, "ss-vexaPort"), 65535, "ss-vexaPort"));
        extra.hotspotBssid = GetString(properties, "ss-hotspotBssid");
        extra.meetingPassword = GetString(properties, "meetingPassword");
        extra.masterPassword = GetString(properties, "masterPassword");
        extra.deviceName = GetString(properties, "ss-deviceName");
        extra.userId = GetString(properties, "userId");
      } catch (const std::exception& e) {
        KVLOGW(kLogTag, "json error: {}", ErrorText(e));
      }
      KVLOGI(kLogTag,
             "Parse link code, code {}, message {}, linkcode {}, meetingcode {}, publiccode {}, privatecode {}", code,
             message, link_code.empty() ? "" : kMask, info.meetingCode, info.pubWispCode,
             info.priWispCode.empty() ? "" : kMask);
      info.status = 0;
      return info;
    }
    const std::string masked = MaskBody(body, kReplySecrets);
    KVLOGW(kLogTag, "prease linkcode fail, result {}",
           base64_encode(reinterpret_cast<const uint8_t*>(masked.data()), static_cast<uint32_t>(masked.size())));
    const std::wstring text = ConvertToWString(message);
    LinkCodeInfo failed;
    failed.status = code == 400 && text == ConvertToWString(kUnknownCodeMessage) ? 3 : 2;
    return failed;
  } catch (const std::exception& e) {
    const std::string text = ErrorText(e);
    if (text.empty()) {
      KVLOGE(kLogTag, "parse error unknown exception, content {}", MaskBody(body, kReplySecrets));
    } else {
      KVLOGE(kLogTag, "parse error {}, content {}", text, MaskBody(body, kReplySecrets));
    }
  } catch (...) {
    KVLOGE(kLogTag, "parse error unknown exception, content {}", MaskBody(body, kReplySecrets));
  }
  return Stopped(2);
}

LinkCodeInfo ParseLinkCode(const std::string& code, unsigned timeout_ms) {
  static CodeParser parser;
  return parser.Parse(code, std::chrono::milliseconds(timeout_ms));
}

}  // namespace kvs::utils
