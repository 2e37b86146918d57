// Peer texts through the readers of both sides: the sending side's of
// messages 100, 201, 202, 203 and the set-up text, the receiving side's of
// messages 1, 200 and 202. A reader gives a value or BadContent, nothing else;
// the set-up parser may throw any JSON error (a number overflowing is an
// out_of_range), which the sessions catch as std::exception. The first byte
// picks the reader; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "file_transfer/common/message_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vexa::transfer;
  if (size == 0) return 0;
  const uint8_t which = data[0] % 8;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    if (which == 4) {
      nlohmann::json setup;
      try {
        setup = ParseSetupText(text);
      } catch (const std::exception&) {
        return 0;
      }
      (void)ReadMessagePipeId(setup);
      try {
        (void)ReadDataPid(setup);
      } catch (const BadContent&) {
      }
      (void)ReadTransferPort(setup);
      return 0;
    }
    const nlohmann::json content = nlohmann::json::parse(text, nullptr, false);
    if (content.is_discarded()) return 0;
    switch (which) {
      case 0: {
        const auto accepted = ReadAcceptFiles(content);
        if (accepted.size() > content["accept_files"].size()) std::abort();
        break;
      }
      case 1:
        (void)ReadCancelPaths(content);
        break;
      case 2:
        (void)ReadPeerError(content);
        break;
      case 3:
        (void)ReadSucceedPath(content);
        break;
      case 5: {
        const auto offer = ReadOffer(content);
        if (offer.size() > content["fileinfos"].size()) std::abort();
        break;
      }
      case 6:
        (void)ReadSourceMd5(content);
        break;
      default: {
        std::string error;
        const PeerError e = ReadPeerErrorLenient(content, &error);
        // Without a readable code the error stays Unknow.
        if (!error.empty() && e.code != Unknow && !content.contains("errorCode")) std::abort();
        break;
      }
    }
  } catch (const BadContent&) {
  } catch (...) {
    std::abort();
  }
  return 0;
}
