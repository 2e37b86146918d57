// One executor and pairs of ports joined on its Io unit, one pair per pid:
// what one port of a pair sends, the other receives. Pipes are built over
// proxies of these ports, on the Core unit's context or a context of the
// test's choosing. The pair of kPid exists from the start; completions of its
// side A can be held back and released by the test. Other pairs are made on
// first use.
#pragma once

#include <chrono>
#include <functional>
#include <map>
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
    Io([this] {
      MakePair(kPid);
      a_ = pairs_[kPid].a;
      b_ = pairs_[kPid].b;
    });
  }

  void TearDown() override {
    if (!executor_) return;
    Exec([] {});
    Io([this] {
      held_a_.clear();
      a_.reset();
      b_.reset();
      pairs_.clear();
    });
    executor_.reset();
  }

  void Exec(std::function<void()> fn) { executor_->Exec("test", std::move(fn)); }
  void Io(std::function<void()> fn) { executor_->Io("test", std::move(fn)); }

  // Proxies; build them on Core (inside Exec) or Io.
  std::shared_ptr<vexa::PortProxy> ProxyA(asio::io_context& io) { return std::make_shared<vexa::PortProxy>(io, a_); }
  std::shared_ptr<vexa::PortProxy> ProxyB(asio::io_context& io) { return std::make_shared<vexa::PortProxy>(io, b_); }
  // The same for the pair of another pid, made on first use.
  std::shared_ptr<vexa::PortProxy> ProxyA(asio::io_context& io, uint32_t pid) {
    return std::make_shared<vexa::PortProxy>(io, Pair(pid).a);
  }
  std::shared_ptr<vexa::PortProxy> ProxyB(asio::io_context& io, uint32_t pid) {
    return std::make_shared<vexa::PortProxy>(io, Pair(pid).b);
  }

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
  // Completes the oldest held send of A with ok, if one is held.
  void ReleaseOldestA(bool ok = true) {
    Io([&] {
      if (held_a_.empty()) return;
      auto done = std::move(held_a_.front());
      held_a_.erase(held_a_.begin());
      done(ok);
    });
  }
  size_t HeldA() {
    size_t n = 0;
    Io([&] { n = held_a_.size(); });
    return n;
  }
  // What side A sent on kPid, or on another pid.
  std::vector<Bytes> SentByA() { return SentByA(kPid); }
  std::vector<Bytes> SentByA(uint32_t pid) {
    std::vector<Bytes> sent;
    Io([&] {
      auto it = pairs_.find(pid);
      if (it != pairs_.end()) sent = it->second.sent_a;
    });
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

 private:
  struct PortPair {
    std::shared_ptr<vexa::Port> a;
    std::shared_ptr<vexa::Port> b;
    std::vector<Bytes> sent_a;
  };

  // On any thread; the ports are made on Io.
  PortPair& Pair(uint32_t pid) {
    PortPair* pair = nullptr;
    auto find = [&] {
      if (pairs_.find(pid) == pairs_.end()) MakePair(pid);
      pair = &pairs_[pid];
    };
    // Io runs in place on the Io thread and waits from anywhere else.
    Io(find);
    return *pair;
  }

  // Io only.
  void MakePair(uint32_t pid) {
    PortPair& pair = pairs_[pid];
    pair.a = std::make_shared<vexa::Port>(pid, vexa::v1::Requirement{true, 1, -1});
    pair.b = std::make_shared<vexa::Port>(pid, vexa::v1::Requirement{true, 1, -1});
    std::weak_ptr<vexa::Port> weak_a = pair.a;
    std::weak_ptr<vexa::Port> weak_b = pair.b;
    pair.a->SetOutput(nullptr, [this, pid, weak_b](uint32_t, std::shared_ptr<Bytes> data,
                                                   std::function<void(bool)> done) {
      pairs_[pid].sent_a.push_back(*data);
      if (pid == kPid && hold_a_) {
        held_a_.push_back(std::move(done));
      } else {
        done(true);
      }
      if (auto b = weak_b.lock()) b->Input(std::move(data));
    });
    pair.b->SetOutput(nullptr, [weak_a](uint32_t, std::shared_ptr<Bytes> data, std::function<void(bool)> done) {
      done(true);
      if (auto a = weak_a.lock()) a->Input(std::move(data));
    });
  }

  // Io only; map nodes stay put, so references into it hold.
  std::map<uint32_t, PortPair> pairs_;
};

}  // namespace udc_test
