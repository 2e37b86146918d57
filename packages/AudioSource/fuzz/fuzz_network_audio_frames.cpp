// Arbitrary chunk sequences through the reassembly buffer, the frame reader
// and the recorder's frame dispatch. Input: [len][len bytes]...
#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "AudioSource/recorder/network/json_binary_protocol.h"
#include "AudioSource/recorder/network/network_recorder.h"

namespace audiosource {

struct NetworkRecorderProbe {
  static bool Feed(NetworkRecorder& recorder, const std::vector<uint8_t>& chunk) { return recorder.DataHandler(chunk); }
};

}  // namespace audiosource

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto* recorder = new audiosource::NetworkRecorder();
  audiosource::StreamUnserializeWrapper stream;
  size_t pos = 0;
  while (pos < size) {
    const size_t len = data[pos++];
    const size_t n = len < size - pos ? len : size - pos;
    std::vector<uint8_t> chunk(data + pos, data + pos + n);
    pos += n;
    stream.PushData(chunk);
    for (;;) {
      nlohmann::json json;
      std::vector<uint8_t> binary;
      size_t used = 0;
      try {
        used = audiosource::UnserializeJsonBinary(stream.Buffer(), json, binary);
      } catch (const nlohmann::json::exception&) {
        stream.Clear();
        break;
      }
      if (used == 0) break;
      stream.Buffer().erase(stream.Buffer().begin(), stream.Buffer().begin() + static_cast<std::ptrdiff_t>(used));
    }
    audiosource::NetworkRecorderProbe::Feed(*recorder, chunk);
  }
  return 0;
}
