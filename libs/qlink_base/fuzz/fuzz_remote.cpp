// Remote monitor requests from arbitrary text: every input gets a reply
// object with code 0 or 1, and nothing escapes the dispatcher.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/deps/log/nub_log.h"
#include "base/deps/monitor/m_remote.h"
#include "qlink_base/nub_json.h"
#include "fuzz/quiet_log.h"

namespace {
using qlink_fuzz::Quiet;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (nub::Log::setLogCallback(Quiet, ""), true);
  (void)quiet;
  const std::string request(reinterpret_cast<const char*>(data), size);
  std::string reply;
  const bool ok = mo::Remote::instance().dispatch(request, reply);
  nub::Json::Value rsp;
  nub::Json::CharReaderBuilder builder;
  std::unique_ptr<nub::Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  if (!reader->parse(reply.data(), reply.data() + reply.size(), &rsp, &errors) || !rsp.isObject()) std::abort();
  const int code = rsp["code"].asInt();
  if ((code != 0 && code != 1) || ok != (code == 0)) std::abort();
  return 0;
}
