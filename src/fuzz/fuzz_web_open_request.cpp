// Any bytes through the web-open listener's request parser and routes, as a
// connection would feed them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "utils/web_server/web_server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static utils::WebServer* server = [] {
    auto* s = new utils::WebServer();
    utils::WebCors cors;
    cors.enabled = true;
    cors.allow_credentials = true;
    s->Cors(cors).Route("/web_open", {"GET"}, [](const utils::WebRequest&) {
      return utils::WebResponse{200, "R.6.7.8.27-master"};
    });
    return s;
  }();
  const std::string reply = server->HandleBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)reply;
  return 0;
}
