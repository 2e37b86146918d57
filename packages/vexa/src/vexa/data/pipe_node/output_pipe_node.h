// End node of every chain. At the user's end its output delivers received
// messages to the pipe; at the line's end it hands packed messages to the
// port. Deliveries leave in queue order, at most a window of them in flight
// (one unless the owner widens it); the rest wait in the queue.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexa/data/pipe_node/i_pipe_node.h"
#include "vexa/executor/life.h"

namespace vexa {

class OutputPipeNode : public v1::IPipeNode, public v1::Life {
 public:
  using Done = std::function<void()>;
  using Output = std::function<void(const std::vector<uint8_t>&, const nlohmann::json&, Done)>;
  using OwnedOutput = std::function<void(std::vector<uint8_t>&&, const nlohmann::json&, Done)>;
  using PiecesOutput = std::function<void(const v1::PackPiece*, size_t, const nlohmann::json&, Done)>;

  // Exchanges one queue-size byte with the peer's pipe.
  class Feedbacker {
   public:
    explicit Feedbacker(uint8_t threshold) : threshold_(threshold) {}

    // Whether the queue size q should be reported to the peer now.
    bool NeedFeedback(size_t q);
    bool NeedFeedback(size_t q, uint32_t nowMs);

    uint8_t GetThreshold() const { return threshold_; }
    uint8_t GetRemoteQueueSize() const { return remote_queue_size_; }
    // Stores a received size; logs it when it changed.
    void SetRemoteQueueSize(uint8_t size);

   private:
    uint8_t threshold_;
    uint8_t remote_queue_size_ = 0;
    uint32_t last_report_ms_ = 0;
    size_t last_reported_ = 0;
  };

  OutputPipeNode();
  ~OutputPipeNode() override;

  std::string GetName() const override { return "Output"; }
  void SetNext(std::shared_ptr<v1::IPipeNode> next) override { next_ = std::move(next); }
  std::shared_ptr<v1::IPipeNode> GetNext() const override { return next_; }
  void SetPrior(std::shared_ptr<v1::IPipeNode> prior) override { prior_ = std::move(prior); }
  std::shared_ptr<v1::IPipeNode> GetPrior() const override { return prior_; }
  bool IsBusy() const override;
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override;
  bool TakesPieces() const override;
  void PackPieces(const v1::PackPiece* pieces, size_t count, nlohmann::json&& meta) override;
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override;

  void SetOutput(Output output);
  // Takes the place of the output: a queued message is handed over with its
  // bytes, the caller's bytes of a direct delivery as a copy. Empty: the output.
  void SetOwnedOutput(OwnedOutput output) { owned_output_ = std::move(output); }
  // At the line's end: takes a message packed in pieces that is delivered at
  // once, its pieces as they are; one that has to wait is joined and queued.
  // Empty: pieces are joined and packed.
  void SetPiecesOutput(PiecesOutput output) { pieces_output_ = std::move(output); }
  void EnableFeedback(uint8_t threshold);
  // Deliveries handed to the output whose done is still due, at most; 0 counts as 1.
  // Busy from busyWindow (the window when 0) plus three outstanding items on,
  // those in flight included.
  void SetWindow(size_t window, size_t busyWindow = 0) {
    window_ = window > 0 ? window : 1;
    busy_window_ = busyWindow > 0 ? busyWindow : window_;
  }
  size_t GetWindow() const { return window_; }
  // Busy also while the outstanding items hold this many bytes or more,
  // those in flight included; 0: no such bound.
  void SetBusyBytes(size_t bytes) { busy_bytes_ = bytes; }
  // Bytes of the outstanding items, those in flight included.
  size_t GetQueuedBytes() const { return queued_bytes_; }

  // Items waiting, those in flight included.
  size_t GetQueueSize() const { return queue_.size(); }

 private:
  // The queue starts with one marker per delivery in flight, then the
  // waiting messages.
  struct Item {
    std::vector<uint8_t> data;
    nlohmann::json meta;
    // Holds the place of a message handed to the output and not yet done.
    bool marker = false;
  };

  void DoOutput(std::vector<uint8_t>&& data, nlohmann::json&& meta);
  void OutputNext();
  // Hands an item to the output when nothing is queued; the queue holds its marker.
  // pieces, when set, are the message instead of data.
  void DeliverNow(const std::vector<uint8_t>& data, const nlohmann::json& meta, const v1::PackPiece* pieces = nullptr,
                  size_t count = 0);
  // Whether a message packed now goes to the output at once.
  bool CanDeliverNow() const;
  // False when the output destroyed the node. owned, when set, holds bytes
  // the owned output may take; pieces, when set, are the message instead of
  // bytes, for the pieces output.
  // size: the bytes of the message, already counted in queued_bytes_.
  bool CallOutput(const std::vector<uint8_t>& bytes, const nlohmann::json& meta, std::vector<uint8_t>* owned,
                  size_t size, const v1::PackPiece* pieces = nullptr, size_t count = 0);
  void OnDone(uint64_t id);

  std::shared_ptr<v1::IPipeNode> next_;
  std::shared_ptr<v1::IPipeNode> prior_;
  std::deque<Item> queue_;
  Output output_;
  OwnedOutput owned_output_;
  PiecesOutput pieces_output_;
  std::unique_ptr<Feedbacker> feedbacker_;
  // Set while OutputNext runs, so a done called from inside the output
  // continues the loop instead of recursing.
  bool delivering_ = false;
  bool again_ = false;
  size_t window_ = 1;
  size_t busy_window_ = 1;
  size_t busy_bytes_ = 0;
  size_t queued_bytes_ = 0;
  // A delivery whose done is still due and the bytes it holds.
  struct Flight {
    uint64_t id;
    size_t bytes;
  };
  // Number of the latest delivery, and those whose done is still due.
  uint64_t delivery_ = 0;
  std::deque<Flight> in_flight_;
  // Set while the output runs; points at a flag the destructor raises.
  bool* destroyed_flag_ = nullptr;
};

}  // namespace vexa
