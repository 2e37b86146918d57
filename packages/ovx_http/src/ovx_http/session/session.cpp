#include "ovx_http/session/session.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "kvlog/log_fmt.h"
#include "ovx_http/error_code.h"
#include "ovx_http/log_tag.h"

namespace ovx_http {
namespace {

constexpr long kLowSpeedLimit = 5;  // bytes per second
constexpr long kLowSpeedTime = 10;  // seconds

std::atomic<bool> log_once{false};

CURL* Handle(const std::shared_ptr<void>& handle) { return static_cast<CURL*>(handle.get()); }

std::shared_ptr<void> MakeHandle() {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return nullptr;
  return std::shared_ptr<void>(curl, [](void* p) { curl_easy_cleanup(static_cast<CURL*>(p)); });
}

void PrintCurlInfo() {
  std::string text;
  const curl_version_info_data* data = curl_version_info(CURLVERSION_ELEVENTH);
  if (data != nullptr) {
    if (data->ssl_version != nullptr) text = fmt::format("{} SSL backend: {}", text, data->ssl_version);
    if (data->cainfo != nullptr) text = fmt::format("{} SSL cainfo: {}", text, data->cainfo);
    if (data->version != nullptr) text = fmt::format("{} CURL version: {}", text, data->version);
  }
  KVLOGI(kLogTag, "{}", text);
}

bool IsSecretHeader(const std::string& name) {
  static const char* const kSecret[] = {"Authorization", "Proxy-Authorization", "Cookie", "Set-Cookie"};
  for (const char* secret : kSecret) {
    if (strcasecmp(name.c_str(), secret) == 0) return true;
  }
  return false;
}

// Header blocks with the values of credential headers replaced by "***".
std::string MaskHeaders(const std::string& text) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(pos, end - pos);
    const size_t colon = line.find(':');
    if (colon != std::string::npos && IsSecretHeader(line.substr(0, colon))) {
      out += line.substr(0, colon + 1) + " ***";
      if (line.back() == '\n') out += line.size() >= 2 && line[line.size() - 2] == '\r' ? "\r\n" : "\n";
    } else {
      out += line;
    }
    pos = end;
  }
  return out;
}

int DebugCallback(CURL* handle, curl_infotype type, char* data, size_t size, void* user) {
  std::string text;
  switch (type) {
    case CURLINFO_HEADER_IN:
    case CURLINFO_HEADER_OUT:
      text = MaskHeaders(data != nullptr ? std::string(data, size) : std::string());
      break;
    case CURLINFO_DATA_IN:
    case CURLINFO_DATA_OUT:
    case CURLINFO_SSL_DATA_IN:
    case CURLINFO_SSL_DATA_OUT:
      // Bodies may carry logins; only their size is logged.
      text = fmt::format("{} bytes", size);
      break;
    default:
      text = data != nullptr ? std::string(data, size) : std::string();
      break;
  }
  KVLOGI(kLogTag, "[curl_log][type:{}]: {}", static_cast<unsigned>(type), text);
  return 0;
}

struct UploadSource {
  const std::string* body;
  size_t offset;
};

size_t OnSendBody(char* buffer, size_t size, size_t count, void* user) {
  auto* source = static_cast<UploadSource*>(user);
  const size_t room = size * count;
  const size_t left = source->body->size() - source->offset;
  const size_t n = std::min(room, left);
  std::memcpy(buffer, source->body->data() + source->offset, n);
  source->offset += n;
  return n;
}

bool IsQuietError(int error) {
  switch (error) {
    case kOk:
    case kConnectFailed:
    case kReadError:
    case kTimeout:
    case kAborted:
    case kSendError:
    case kRecvError:
      return true;
    default:
      return false;
  }
}

}  // namespace

size_t OnRecvBody(char* data, size_t size, size_t count, void* body) {
  const size_t n = size * count;
  if (body != nullptr && n > 0) static_cast<std::string*>(body)->append(data, n);
  return n;
}

size_t OnRecvHeader(char* data, size_t size, size_t count, void* headers) {
  const size_t n = size * count;
  if (headers == nullptr || data == nullptr || n == 0) return n;
  const char* colon = static_cast<const char*>(std::memchr(data, ':', n));
  if (colon == nullptr) return n;
  const size_t name_length = static_cast<size_t>(colon - data);
  size_t begin = name_length + 1;
  size_t end = n;
  while (begin < end && (data[begin] == ' ' || data[begin] == '\t')) ++begin;
  while (end > begin && (data[end - 1] == '\n' || data[end - 1] == '\r')) --end;
  auto* map = static_cast<std::map<std::string, std::string>*>(headers);
  (*map)[std::string(data, name_length)] = std::string(data + begin, end - begin);
  return n;
}

curl_slist* ToCurlHeaders(const std::map<std::string, std::string>& headers) {
  if (headers.empty()) return nullptr;
  curl_slist* list = nullptr;
  for (const auto& entry : headers) {
    curl_slist* appended = curl_slist_append(list, fmt::format("{}: {}", entry.first, entry.second).c_str());
    if (appended == nullptr) {
      curl_slist_free_all(list);
      return nullptr;
    }
    list = appended;
  }
  return list;
}

Session::Session() = default;

Session::Session(std::shared_ptr<Options> options) {
  handle_ = InitCurlOptions(std::move(options));
  if (!log_once.exchange(true)) PrintCurlInfo();
}

Session::~Session() {
  url_.clear();
  handle_.reset();
  header_list_.reset();
}

std::shared_ptr<void> Session::InitCurlOptions(std::shared_ptr<Options> options) {
  auto handle = MakeHandle();
  if (!handle) {
    KVLOGE(kLogTag, "create curl handler fail");
    return nullptr;
  }
  CURL* curl = Handle(handle);
  const bool follow = options ? options->follow_location : true;
  const bool proxy = options ? options->proxy_enable : true;
  const int64_t connect_timeout = options ? options->connect_timeout.load() : 0;
  // Peer verification stays on unless the options switch it off.
  const bool verify = options ? options->certificate_verify : true;
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_PROXY, proxy ? nullptr : "");
  if (connect_timeout > 0) curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect_timeout));
  if (options && options->verbose) {
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, DebugCallback);
  }
  if (!verify) {
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
  }
  KVLOGT(kLogTag,
         "{} init curl options, follow_location: {} proxy_enable: {}, connect_timeout: {}ms, LOW_SPEED_LIMIT: 5 "
         "Byte, LOW_SPEED_TIME: 10s",
         static_cast<const void*>(this), follow, proxy, connect_timeout);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedLimit);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kLowSpeedTime);
  return handle;
}

void Session::InitCurlOptions(std::shared_ptr<RequestOption> option) {
  auto handle = MakeHandle();
  if (!handle) {
    KVLOGE(kLogTag, "create curl handler fail");
    return;
  }
  CURL* curl = Handle(handle);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, option->IsFollowLocation() ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_PROXY, option->IsProxyEnable() ? nullptr : "");
  if (option->GetConnectTimeout() > 0) curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, option->GetConnectTimeout());
  if (!option->IsEnableCertificateVerify()) {
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
  }
  // libcurl copies the string.
  const std::string ca_file = option->GetCaFile();
  if (!ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file.c_str());
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedLimit);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kLowSpeedTime);
  handle_ = std::move(handle);
}

void Session::SetUrl(const std::string& url) {
  if (handle_) curl_easy_setopt(Handle(handle_), CURLOPT_URL, url.c_str());
  url_ = url;
}

void Session::SetHeaders(const std::map<std::string, std::string>& headers) {
  if (!handle_) {
    KVLOGE(kLogTag, "crul init fail");
    return;
  }
  if (headers.empty()) return;
  header_list_.reset(ToCurlHeaders(headers), curl_slist_free_all);
  if (header_list_) {
    const CURLcode ret = curl_easy_setopt(Handle(handle_), CURLOPT_HTTPHEADER, header_list_.get());
    if (ret != CURLE_OK) KVLOGE(kLogTag, "curl set headers fail, ret: {}", ToString(ret));
  }
}

Response Session::Request(std::shared_ptr<RequestOption> option) {
  InitCurlOptions(option);
  SetUrl(option->GetUrl());
  SetHeaders(option->GetHeaders());
  return Request(option->GetBody(), option->GetMethod());
}

Response Session::Request(const std::string& body, Method method) {
  Response response;
  if (!handle_) {
    response.SetError(kInitFailed);
    return response;
  }
  CURL* curl = Handle(handle_);
  std::string received;
  std::map<std::string, std::string> headers;
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnRecvBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnRecvHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &headers);
  UploadSource upload{&body, 0};
  // Bodies go with their length: they may hold NUL bytes.
  switch (method) {
    case kGet:
      curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
      break;
    case kPost:
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
      break;
    case kDelete:
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
      break;
    case kPut:
      // Without a read source libcurl would read the body from stdin.
      curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
      curl_easy_setopt(curl, CURLOPT_READFUNCTION, OnSendBody);
      curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
      curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body.size()));
      break;
    default:
      return response;
  }
  const CURLcode code = curl_easy_perform(curl);
  const int error = Error(code);
  response.SetError(error);
  if (!IsQuietError(error)) {
    // The query and fragment can carry codes and keys: they stay out of the log.
    KVLOGE(kLogTag, "libcurl [{}] error, ec: {}, msg: {}", url_.substr(0, url_.find_first_of("?#")),
           static_cast<int>(code), curl_easy_strerror(code));
  }
  if (code != CURLE_OK) return response;
  long status = -1;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  response.SetStatus(static_cast<int>(status));
  response.SetBody(std::move(received));
  response.SetHeaders(std::move(headers));
  return response;
}

}  // namespace ovx_http
