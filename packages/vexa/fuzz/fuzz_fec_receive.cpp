// Records of the input (2-byte length, bytes) are packets received by a
// media pipe's chain: FEC sequence, then loss-rate evaluator, then FEC node.
// Whatever goes back toward the line must be an 8-byte k request.
#include <cstdlib>

#include "fuzz_node_sink.h"
#include "vexa/data/pipe_node/fec_pipe_node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = QuietLog();
  (void)quiet;
  auto user = std::make_shared<fuzz_nodes::Sink>();
  auto fec = std::make_shared<vexa::v1::FecPipeNode>();
  auto evaluator = std::make_shared<vexa::v1::LossrateEvaluatorPipeNode>();
  auto sequence = std::make_shared<vexa::v1::FecSequencePipeNode>();
  auto line = std::make_shared<fuzz_nodes::Sink>();
  fuzz_nodes::Link({user, fec, evaluator, sequence, line});
  fuzz_nodes::ForEachRecord(data, size, [&](const uint8_t* p, size_t n) {
    sequence->Unpack(std::vector<uint8_t>(p, p + n), nlohmann::json::object());
  });
  if (line->packed_bytes != 8 * line->packed) std::abort();
  const double rate = evaluator->GetLossrate();
  if (rate == rate && (rate < 0 || rate > 1)) std::abort();
  // The k requests received never break the sending side.
  fec->Pack(std::vector<uint8_t>(64, 1), nlohmann::json::object());
  fuzz_nodes::Unlink({user, fec, evaluator, sequence, line});
  return 0;
}
