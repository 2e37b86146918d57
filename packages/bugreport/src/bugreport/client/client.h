// The bug reporter's HTTP client for one service origin.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "bugreport/client/protocol.h"

namespace bugreport {

struct HttpResult {
  int32_t status = -1;  // 0 for HTTP 200, else the status; -1 no response; -1205 file not opened
  std::string body;
};

struct ClientOptions {
  std::chrono::milliseconds connect_timeout{10000};
  std::chrono::milliseconds read_timeout{600000};
  std::chrono::milliseconds write_timeout{600000};
};

class Client {
 public:
  // host: with a scheme ("http..."), taken as the origin; else the protocol's
  // scheme is put before it. ca_file: PEM of the service's CA; empty: the
  // system trust store. The server certificate is always verified.
  Client(const std::string& host, Protocol protocol, const std::string& ca_file = "",
         const ClientOptions& options = ClientOptions());
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Replaces every header of that name (any letter case).
  void SetHeaderItem(const std::string& name, const std::string& value);

  HttpResult PostJson(const std::string& url, const std::string& json);
  // Streams the file from disk as multipart/form-data.
  HttpResult PostFile(const std::string& url, const std::string& file_path);
  HttpResult PostFileString(const std::string& url, const std::string& content, const std::string& file_name);

 private:
  class ClientImpl;
  std::unique_ptr<ClientImpl> impl_;
};

}  // namespace bugreport
