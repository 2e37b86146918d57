#include "bugreport/client/client.h"

#include <httplib.h>
#include <strings.h>

#include <cstring>
#include <fstream>
#include <random>
#include <vector>

#include "bugreport/log.h"
#include "bugreport/utils/file_utils.h"

namespace bugreport {
namespace {

constexpr int32_t kOpenFileFailed = -1205;

std::string Boundary() {
  static const char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  thread_local std::mt19937 engine(std::random_device{}());
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(kChars)) - 2);
  std::string boundary = "--cpp-httplib-multipart-data-";
  for (int i = 0; i < 16; ++i) boundary.push_back(kChars[pick(engine)]);
  return boundary;
}

template <typename Duration>
void SplitTime(Duration d, time_t& sec, time_t& usec) {
  const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(d).count();
  sec = static_cast<time_t>(micro / 1000000);
  usec = static_cast<time_t>(micro % 1000000);
}

HttpResult ToResult(const httplib::Result& res) {
  HttpResult result;
  if (!res) {
    const httplib::Error error = res.error();
    BR_LOGE("http res is nullptr, ec: {}, msg: {}", static_cast<int>(error), httplib::to_string(error));
    result.status = -1;
    return result;
  }
  result.status = res->status == 200 ? 0 : res->status;
  result.body = res->body;
  return result;
}

}  // namespace

class Client::ClientImpl {
 public:
  std::shared_ptr<httplib::Client> client;
  httplib::Headers headers;

  void RemoveHeaderItem(const std::string& name) {
    for (auto it = headers.begin(); it != headers.end();) {
      if (strcasecmp(it->first.c_str(), name.c_str()) == 0) {
        it = headers.erase(it);
      } else {
        ++it;
      }
    }
  }
};

Client::Client(const std::string& host, Protocol protocol, const std::string& ca_file, const ClientOptions& options)
    : impl_(std::make_unique<ClientImpl>()) {
  std::string origin = host;
  if (host.compare(0, 4, "http") != 0) origin = (protocol == kHttps ? "https://" : "http://") + host;
  try {
    auto client = std::make_shared<httplib::Client>(origin);
    time_t sec = 0;
    time_t usec = 0;
    SplitTime(options.connect_timeout, sec, usec);
    client->set_connection_timeout(sec, usec);
    SplitTime(options.read_timeout, sec, usec);
    client->set_read_timeout(sec, usec);
    SplitTime(options.write_timeout, sec, usec);
    client->set_write_timeout(sec, usec);
    client->enable_server_certificate_verification(true);
    if (!ca_file.empty()) client->set_ca_cert_path(ca_file);
    impl_->client = std::move(client);
  } catch (const std::exception& e) {
    BR_LOGE("create client fail, host: {}, ec: {}", host, e.what());
  }
}

Client::~Client() = default;

void Client::SetHeaderItem(const std::string& name, const std::string& value) {
  impl_->RemoveHeaderItem(name);
  impl_->headers.emplace(name, value);
}

HttpResult Client::PostJson(const std::string& url, const std::string& json) {
  BR_LOGI("PostJson start");
  try {
    if (!impl_->client) return HttpResult{};
    return ToResult(impl_->client->Post(url, impl_->headers, json, "application/json"));
  } catch (const std::exception& e) {
    BR_LOGE("post json [{}] fail, url: {}, ec: {}", json, url, e.what());
    return HttpResult{};
  }
}

HttpResult Client::PostFile(const std::string& url, const std::string& file_path) {
  try {
    auto file = std::make_shared<std::ifstream>(file_path, std::ios::binary);
    if (!file->is_open()) {
      BR_LOGE("open file [{}] error", file_path);
      HttpResult result;
      result.status = kOpenFileFailed;
      return result;
    }
    const std::string name = utils::GetFileName(file_path);
    const std::string boundary = Boundary();
    const std::string content_type = "multipart/form-data; boundary=" + boundary;
    std::string head;
    for (const auto& part : {std::make_pair(std::string("name"), name), std::make_pair(std::string("message"), std::string("log file"))}) {
      head += "--" + boundary + "\r\n";
      head += "Content-Disposition: form-data; name=\"" + part.first + "\"\r\n";
      head += "\r\n";
      head += part.second + "\r\n";
    }
    head += "--" + boundary + "\r\n";
    head += "Content-Disposition: form-data; name=\"file\"; filename=\"" + name + "\"\r\n";
    head += "Content-Type: application/octet-stream\r\n";
    head += "\r\n";
    const std::string tail = "\r\n--" + boundary + "--\r\n";
    const uint64_t file_size = utils::GetFileSize(file_path);
    BR_LOGI("PostFile start, filesize: {}", file_size);
    const uint64_t total = head.size() + file_size + tail.size();

    auto provider = [file, head, tail, file_size, total](size_t offset, size_t /*length*/, httplib::DataSink& sink) {
      if (offset >= total) {
        BR_LOGE("logic error, cur_offset: {}, data_all_size: {}", offset, total);
        return false;
      }
      uint64_t cur = offset;
      if (cur < head.size()) {
        if (!sink.write(head.data() + cur, head.size() - cur)) {
          BR_LOGE("wirte file body error");
          return false;
        }
        cur = head.size();
      }
      if (cur < head.size() + file_size) {
        const uint64_t from = cur - head.size();
        const uint64_t rest = file_size - from;
        std::vector<char> buffer(rest);
        file->clear();
        file->seekg(static_cast<std::streamoff>(from));
        file->read(buffer.data(), static_cast<std::streamsize>(rest));
        if (static_cast<uint64_t>(file->gcount()) != rest || !sink.write(buffer.data(), buffer.size())) {
          BR_LOGE("wirte file body error");
          return false;
        }
        cur = head.size() + file_size;
      }
      const uint64_t tail_from = cur - head.size() - file_size;
      if (!sink.write(tail.data() + tail_from, tail.size() - tail_from)) {
        BR_LOGE("wirte file body error");
        return false;
      }
      return true;
    };
    if (!impl_->client) {
      BR_LOGI("PostFile end");
      return HttpResult{};
    }
    httplib::Result res = impl_->client->Post(url, impl_->headers, static_cast<size_t>(total), provider, content_type);
    BR_LOGI("PostFile end");
    return ToResult(res);
  } catch (const std::exception& e) {
    BR_LOGE("post file [{}] fail, ec: {}", file_path, e.what());
    return HttpResult{};
  }
}

HttpResult Client::PostFileString(const std::string& url, const std::string& content, const std::string& file_name) {
  try {
    if (!impl_->client) return HttpResult{};
    const httplib::MultipartFormDataItems items = {
        {"name", file_name, "", ""},
        {"message", "log file", "", ""},
        {"file", std::string(content.c_str()), file_name, "application/octet-stream"},
    };
    return ToResult(impl_->client->Post(url, impl_->headers, items));
  } catch (const std::exception& e) {
    BR_LOGE("post file string fail, url: {}, ec: {}", url, e.what());
    return HttpResult{};
  }
}

}  // namespace bugreport
