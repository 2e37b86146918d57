// A websocket page of the debug server, for binaries whose other sources use
// standalone asio (Boost.Asio cannot share a translation unit with it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wstest {

class PageClient {
 public:
  virtual ~PageClient() = default;
  virtual bool open() const = 0;
  virtual std::string error() const = 0;
  virtual std::vector<std::string> Messages() const = 0;
};

// Connects to 127.0.0.1:<port>/ws and reads every message.
std::unique_ptr<PageClient> OpenPage(uint16_t port);

}  // namespace wstest
