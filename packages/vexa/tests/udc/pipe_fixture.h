// One executor and two ports of the same pid joined on its Io unit: what one
// port sends, the other receives. Pipes are built over proxies of these
// ports, on the Core unit's context or a context of the test's choosing.
// Completions of side A can be held back and released by the test.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <asio/io_context.hpp>
#include <gtest/gtest.h>

#include "vexa_fixtures/wait_on_core.h"
#include "vexa/executor/executor.h"
#include "vexa/network/station/port.h"
#include "vexa/network/station/port_proxy.h"

namespace udc_test {

using Bytes = std::vector<uint8_t>;

inline Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline std::string S(const Bytes& b) { return std::string(b.begin(), b.end()); }

class PipeFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kPid = 77;

  void SetUp() override {
    executor_ = std::make_unique<vexa::v1::Executor>("T");
    executor_->Io("test", [this] {
      a_ = std::make_shared<vexa::Port>(kPid, vexa::v1::Requirement{true, 1, -1});
      b_ = std::make_shared<vexa::Port>(kPid, vexa::v1::Requirement{true, 1, -1});
      a_->SetOutput(nullptr, [this](uint32_t, std::shared_ptr<Bytes> data, std::function<void(bool)> done) {
        sent_a_.push_back(*data);
        if (hold_a_) {
          held_a_.push_back(std::move(done));
        } else {
          done(true);
        }
        b_->Input(std::move(data));
      });
      b_->SetOutput(nullptr, [this](uint32_t, std::shared_ptr<Bytes> data, std::function<void(bool)> done) {
        done(true);
        a_->Input(std::move(data));
      });
    });
  }

  void TearDown() override {
    Exec([] {});
    executor_->Io("test", [this] {
      held_a_.clear();
      a_.reset();
      b_.reset();
    });
    executor_.reset();
  }

  void Exec(std::function<void()> fn) { executor_->Exec("test", std::move(fn)); }
  void Io(std::function<void()> fn) { executor_->Io("test", std::move(fn)); }

  // Proxies; build them on Core (inside Exec) or Io.
  std::shared_ptr<vexa::PortProxy> ProxyA(asio::io_context& io) { return std::make_shared<vexa::PortProxy>(io, a_); }
  std::shared_ptr<vexa::PortProxy> ProxyB(asio::io_context& io) { return std::make_shared<vexa::PortProxy>(io, b_); }

  // Bytes arriving at port A or B as if from the line.
  void InjectA(const std::vector<std::string>& texts) {
    Io([&] {
      for (const auto& t : texts) a_->Input(std::make_shared<Bytes>(B(t)));
    });
  }
  void InjectB(const std::vector<std::string>& texts) {
    Io([&] {
      for (const auto& t : texts) b_->Input(std::make_shared<Bytes>(B(t)));
    });
  }

  void HoldCompletionsOfA(bool hold) {
    Io([&] { hold_a_ = hold; });
  }
  // Completes every held send of A with ok.
  void ReleaseA(bool ok = true) {
    Io([&] {
      auto held = std::move(held_a_);
      held_a_.clear();
      for (auto& done : held) done(ok);
    });
  }
  size_t HeldA() {
    size_t n = 0;
    Io([&] { n = held_a_.size(); });
    return n;
  }
  std::vector<Bytes> SentByA() {
    std::vector<Bytes> sent;
    Io([&] { sent = sent_a_; });
    return sent;
  }

  // Polls pred on Core until it holds.
  bool WaitOnCore(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return udctest::WaitOnCore(*executor_, pred, limit);
  }

  std::unique_ptr<vexa::v1::Executor> executor_;
  std::shared_ptr<vexa::Port> a_;
  std::shared_ptr<vexa::Port> b_;
  // Io only.
  bool hold_a_ = false;
  std::vector<std::function<void(bool)>> held_a_;
  std::vector<Bytes> sent_a_;
};

}  // namespace udc_test
