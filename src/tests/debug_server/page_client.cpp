#include "page_client.h"

#include "ws_client.h"

namespace wstest {

namespace {
class WsPage : public PageClient {
 public:
  explicit WsPage(uint16_t port) : client_(port) {}
  bool open() const override { return client_.open(); }
  std::string error() const override { return client_.error(); }
  std::vector<std::string> Messages() const override { return client_.Messages(); }

 private:
  WsClient client_;
};
}  // namespace

std::unique_ptr<PageClient> OpenPage(uint16_t port) { return std::make_unique<WsPage>(port); }

}  // namespace wstest
