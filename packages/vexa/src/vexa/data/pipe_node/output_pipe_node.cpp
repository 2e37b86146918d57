#include "vexa/data/pipe_node/output_pipe_node.h"

#include <algorithm>
#include <chrono>

#include "kvlog/log_fmt.h"
#include "vexa/base/steady_ms.h"

namespace vexa {

namespace {

constexpr size_t kBusyItems = 3;
constexpr size_t kReportBacklog = 4;
constexpr uint32_t kReportPeriodMs = 1000;

}  // namespace

bool OutputPipeNode::Feedbacker::NeedFeedback(size_t q) { return NeedFeedback(q, SteadyNowMs()); }

bool OutputPipeNode::Feedbacker::NeedFeedback(size_t q, uint32_t nowMs) {
  const size_t last = last_reported_;
  if (q == last) return false;
  if (q < kReportBacklog && last < kReportBacklog) return false;
  if (q >= kReportBacklog && last >= kReportBacklog && nowMs - last_report_ms_ < kReportPeriodMs) return false;
  last_reported_ = q;
  last_report_ms_ = nowMs;
  KVLOGI("VEXA", "OutputPipeNode feedback: queue size = {}", q);
  return true;
}

void OutputPipeNode::Feedbacker::SetRemoteQueueSize(uint8_t size) {
  if (size != remote_queue_size_) KVLOGI("VEXA", "OutputPipeNode feedback: remote queue size = {}", size);
  remote_queue_size_ = size;
}

OutputPipeNode::OutputPipeNode()
    : output_([](const std::vector<uint8_t>&, const nlohmann::json&, Done) {}) {}

OutputPipeNode::~OutputPipeNode() {
  if (destroyed_flag_ != nullptr) *destroyed_flag_ = true;
}

bool OutputPipeNode::IsBusy() const {
  if (feedbacker_ && feedbacker_->GetRemoteQueueSize() > feedbacker_->GetThreshold()) return true;
  if (queue_.size() > kBusyItems + busy_window_ - 1) return true;
  if (busy_bytes_ > 0 && queued_bytes_ >= busy_bytes_) return true;
  return next_ ? next_->IsBusy() : false;
}

bool OutputPipeNode::CanDeliverNow() const {
  return !feedbacker_ && queue_.size() == in_flight_.size() && in_flight_.size() < window_ && !delivering_;
}

void OutputPipeNode::Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) {
  if (!next_) {
    // Idle: the output reads the caller's bytes, no copy into the queue.
    if (CanDeliverNow()) {
      DeliverNow(data, meta);
      return;
    }
    DoOutput(std::vector<uint8_t>(data), std::move(meta));
    return;
  }
  if (!feedbacker_) {
    next_->Pack(data, std::move(meta));
    return;
  }
  // The one-byte field cannot hold more; a larger backlog is reported as full.
  std::vector<uint8_t> out;
  out.reserve(data.size() + 1);
  out.push_back(static_cast<uint8_t>(std::min<size_t>(queue_.size(), 255)));
  out.insert(out.end(), data.begin(), data.end());
  next_->Pack(out, std::move(meta));
}

bool OutputPipeNode::TakesPieces() const {
  if (next_) return !feedbacker_ && next_->TakesPieces();
  return static_cast<bool>(pieces_output_);
}

void OutputPipeNode::PackPieces(const v1::PackPiece* pieces, size_t count, nlohmann::json&& meta) {
  if (next_ && !feedbacker_) {
    next_->PackPieces(pieces, count, std::move(meta));
    return;
  }
  if (next_ || !pieces_output_) {
    IPipeNode::PackPieces(pieces, count, std::move(meta));
    return;
  }
  if (CanDeliverNow()) {
    static const std::vector<uint8_t> kNone;
    DeliverNow(kNone, meta, pieces, count);
    return;
  }
  DoOutput(v1::JoinPieces(pieces, count), std::move(meta));
}

void OutputPipeNode::Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) {
  if (prior_) {
    prior_->Unpack(std::move(data), std::move(meta));
    return;
  }
  DoOutput(std::move(data), std::move(meta));
}

void OutputPipeNode::SetOutput(Output output) {
  if (!output) output = [](const std::vector<uint8_t>&, const nlohmann::json&, Done) {};
  output_ = std::move(output);
}

void OutputPipeNode::EnableFeedback(uint8_t threshold) { feedbacker_ = std::make_unique<Feedbacker>(threshold); }

void OutputPipeNode::DoOutput(std::vector<uint8_t>&& data, nlohmann::json&& meta) {
  if (feedbacker_) {
    if (data.empty()) return;
    feedbacker_->SetRemoteQueueSize(data.front());
    data.erase(data.begin());
  }
  queued_bytes_ += data.size();
  queue_.push_back(Item{std::move(data), std::move(meta), false});
  if (in_flight_.size() >= window_) return;
  OutputNext();
}

void OutputPipeNode::OutputNext() {
  if (delivering_) {
    again_ = true;
    return;
  }
  delivering_ = true;
  do {
    again_ = false;
    // Only a completed delivery frees a place in the window; the first
    // in_flight_.size() items are the markers of those in flight.
    while (in_flight_.size() < window_ && queue_.size() > in_flight_.size()) {
      Item& item = queue_[in_flight_.size()];
      std::vector<uint8_t> bytes = std::move(item.data);
      nlohmann::json meta = std::move(item.meta);
      item.data.clear();
      item.meta = nullptr;
      item.marker = true;
      const size_t size = bytes.size();
      if (!CallOutput(bytes, meta, &bytes, size)) return;
    }
  } while (again_);
  delivering_ = false;
}

void OutputPipeNode::DeliverNow(const std::vector<uint8_t>& data, const nlohmann::json& meta,
                                const v1::PackPiece* pieces, size_t count) {
  size_t size = data.size();
  if (pieces != nullptr) {
    size = 0;
    for (size_t i = 0; i < count; ++i) size += pieces[i].size;
  }
  queued_bytes_ += size;
  queue_.push_back(Item{{}, nullptr, true});
  delivering_ = true;
  again_ = false;
  if (!CallOutput(data, meta, nullptr, size, pieces, count)) return;
  delivering_ = false;
  if (again_) OutputNext();
}

bool OutputPipeNode::CallOutput(const std::vector<uint8_t>& bytes, const nlohmann::json& meta,
                                std::vector<uint8_t>* owned, size_t size, const v1::PackPiece* pieces,
                                size_t count) {
  // One-shot: a second call must not release a later delivery.
  const uint64_t id = ++delivery_;
  in_flight_.push_back(Flight{id, size});
  Done done = Guard([this, id]() { OnDone(id); });
  // The output may destroy the node; the destructor raises this flag.
  bool destroyed = false;
  bool* const outer = destroyed_flag_;
  destroyed_flag_ = &destroyed;
  if (pieces != nullptr) {
    pieces_output_(pieces, count, meta, std::move(done));
  } else if (owned_output_) {
    owned_output_(owned != nullptr ? std::move(*owned) : std::vector<uint8_t>(bytes), meta, std::move(done));
  } else {
    output_(bytes, meta, std::move(done));
  }
  if (destroyed) {
    if (outer != nullptr) *outer = true;
    return false;
  }
  destroyed_flag_ = outer;
  if (feedbacker_ && feedbacker_->NeedFeedback(queue_.size())) Pack({}, nlohmann::json::object());
  return true;
}

void OutputPipeNode::OnDone(uint64_t id) {
  // Usually the oldest; any done frees one place, the markers are all alike.
  if (!in_flight_.empty() && in_flight_.front().id == id) {
    queued_bytes_ -= in_flight_.front().bytes;
    in_flight_.pop_front();
  } else {
    auto it = std::find_if(in_flight_.begin(), in_flight_.end(), [id](const Flight& f) { return f.id == id; });
    if (it == in_flight_.end()) return;
    queued_bytes_ -= it->bytes;
    in_flight_.erase(it);
  }
  if (!queue_.empty() && queue_.front().marker) queue_.pop_front();
  OutputNext();
}

}  // namespace vexa
