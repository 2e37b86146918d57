// A scripted line for station tests: a settable kind and route decide its
// score like the real lines; writes complete at once and are recorded; the
// test feeds reads through the stored handler. Io thread only, except the
// atomics.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vexa/network/line/i_line.h"

namespace station_test {

struct FakeLineState {
  enum Kind { kTcp, kUdp, kMultipath };
  explicit FakeLineState(Kind k, uint16_t port = 1000) : kind(k), local_port(port) {}
  Kind kind;
  uint16_t local_port;
  std::atomic<bool> route{true};
  // Above 0: the score whatever the requirement.
  std::atomic<int> forced_score{-1};
  std::vector<std::vector<uint8_t>> writes;
  vexa::v1::ILine::ReceiveHandler reader;
};

class FakeLine : public vexa::v1::ILine {
 public:
  explicit FakeLine(std::shared_ptr<FakeLineState> state) : state_(std::move(state)) {}
  Endpoint GetLocalEndpoint() const override { return {"127.0.0.1", state_->local_port}; }
  Endpoint GetRemoteEndpoint() const override { return {"127.0.0.9", static_cast<uint16_t>(state_->local_port + 1)}; }
  uint8_t Score(const vexa::v1::Requirement& requirement) const override {
    if (state_->forced_score >= 0) return static_cast<uint8_t>(state_->forced_score.load());
    switch (state_->kind) {
      case FakeLineState::kTcp:
        return requirement.reliable ? 90 : 60;
      case FakeLineState::kUdp:
        return requirement.reliable ? 0 : 70;
      case FakeLineState::kMultipath:
        return state_->route ? 95 : 0;
    }
    return 0;
  }
  std::unique_ptr<ILine> Shadow() override {
    return std::make_unique<FakeLine>(std::make_shared<FakeLineState>(state_->kind, 0));
  }
  void Send(bool, std::shared_ptr<std::vector<uint8_t>> bytes, SendCallback done) override {
    state_->writes.push_back(bytes ? *bytes : std::vector<uint8_t>());
    if (done) done({});
  }
  void Receive(ReceiveHandler handler) override { state_->reader = std::move(handler); }

 private:
  std::shared_ptr<FakeLineState> state_;
};

}  // namespace station_test
