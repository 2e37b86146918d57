// The shape shared by the four sink pipelines: the kept context, the data
// pipe, the clock offset, the cached session lookup and the throttled
// latency line. A derived pipeline makes its pipe, builds its node chain
// and reads each packet's meta.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "byod/client/common/sink_dispatch.h"
#include "kvlog/log.h"
#include "vexa/context/context.h"
#include "vexa/executor/life.h"
#include "vexa/network/udc/base_pipe.h"

namespace vexa {
namespace byod {
namespace client {

template <typename Interface, typename Session>
class SinkPipelineBase : public Interface, public vexa::v1::Life, public kvlog::Throttler<3> {
 public:
  nlohmann::json Init(const vexa::v1::Context& context) override {
    context_ = context;
    return nlohmann::json::object();
  }
  void Close() override { pipe_.reset(); }
  void SetTimeoffset(std::shared_ptr<std::atomic<int32_t>> offset) override { timeoffset_ = std::move(offset); }

 protected:
  explicit SinkPipelineBase(std::shared_ptr<DeviceSessionManager> manager) : lookup_(std::move(manager)) {}

  virtual void SetupPipeNode() = 0;
  virtual void Dispatch(std::vector<uint8_t>&& data, const nlohmann::json& meta) = 0;

  // Installs the receive handler; packets stop with the pipeline.
  void StartRecv() {
    pipe_->Recv(Guard([this](std::vector<uint8_t>&& data, const nlohmann::json& meta) {
      try {
        Dispatch(std::move(data), meta);
      } catch (const nlohmann::json::exception& e) {
        kvlog::Logw(kvlog::FileName(__FILE__), __LINE__, __func__, "BYOD",
                    std::string("bad packet meta: ") + e.what());
      }
    }));
  }

  vexa::v1::Context context_;
  std::shared_ptr<vexa::v1::BasePipe> pipe_;
  SessionLookup<Session> lookup_;
  TimeOffset timeoffset_;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
