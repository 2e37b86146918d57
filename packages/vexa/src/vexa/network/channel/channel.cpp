#include "vexa/network/channel/channel.h"

#include <cstddef>

#include <asio/error.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include "kvlog/log_fmt.h"
#include "vexa/base/error_code.h"
#include "vexa/log_tag.h"
#include "vexa/network/channel/count_down.h"

namespace vexa {

namespace {
// A gathered write holds at most this many queued blocks (the writev limit
// asio uses) and this many bytes, the top block aside.
constexpr size_t kGatherBlocks = 64;
constexpr size_t kGatherBytes = 256 * 1024;
// From this payload size a framed send skips the packed copy; below it a copy
// costs less than the extra block.
constexpr size_t kFrameInPlaceFrom = 4096;
// Room reserved per packet of a joined batch for its framing.
constexpr size_t kBatchHeaderRoom = 64;
}  // namespace

Channel::Channel(asio::io_context& io, std::unique_ptr<v1::ILine> line, std::unique_ptr<IProcessor> processor,
                 std::unique_ptr<v1::ITraversal> traversal)
    : io_(io),
      line_(std::move(line)),
      queue_(std::make_unique<PrioritySendQueue>()),
      processor_(std::move(processor)),
      traversal_(std::move(traversal)),
      close_handler_([](const std::error_code&) {}) {
  if (traversal_) {
    const uint16_t local = line_ ? line_->GetLocalEndpoint().second : 0;
    const uint16_t remote = line_ ? line_->GetRemoteEndpoint().second : 0;
    traversal_->SetPort(local, remote);
    traversal_->Startup(io_, Guard([this](const std::vector<uint8_t>& packet) {
                          queue_->Push(0, true, std::make_shared<std::vector<uint8_t>>(packet), nullptr);
                          SendLoop();
                        }));
  }
}

Channel::~Channel() = default;

void Channel::SetRepairman(std::unique_ptr<IRepairman> repairman) {
  repairman_ = std::move(repairman);
  if (!repairman_) return;
  repairman_->SetRepairNotify(Guard([this] {
    if (repairman_ && line_) Repair();
  }));
  repairman_->SetRepairResult(Guard([this](std::unique_ptr<v1::ILine> line, std::vector<uint8_t>&& resend) {
    OnRepairResult(std::move(line), std::move(resend));
  }));
}

void Channel::SetheartBeat(std::unique_ptr<IHeartBeat> heart_beat) { heart_beat_ = std::move(heart_beat); }

void Channel::SetCloseHandler(CloseHandler handler) {
  if (handler) {
    close_handler_ = std::move(handler);
    return;
  }
  close_handler_ = [](const std::error_code& ec) { KVLOGW(kLogTag, "Warning({}) : {}", ec.value(), ec.message()); };
}

void Channel::ChangeDataProcessor(std::unique_ptr<IProcessor> processor) { processor_ = std::move(processor); }

void Channel::ChangeDataProcessorWhen(SwitchPredicate predicate, std::unique_ptr<IProcessor> processor) {
  pending_switch_ = {std::move(predicate), std::move(processor)};
  CheckPendingSwitch();
}

void Channel::Run() {
  if (heart_beat_) heart_beat_->Run();
  if (repairman_) repairman_->Run();
}

void Channel::Recv(ReceiveHandler handler) {
  receive_handler_ = std::move(handler);
  if (!receiving_) ArmRead();
}

void Channel::Send(uint32_t pid, bool urgent, uint8_t priority, std::shared_ptr<std::vector<uint8_t>> payload,
                   std::function<void(bool)> done) {
  std::shared_ptr<std::vector<uint8_t>> packed = std::move(payload);
  // Set when the payload goes out where it is, behind its header in packed,
  // in the same write: the same bytes as a packed copy.
  std::shared_ptr<std::vector<uint8_t>> body;
  std::vector<uint8_t> header;
  if (processor_ && packed && packed->size() >= kFrameInPlaceFrom && line_ && line_->GathersWrites() &&
      processor_->PackHeader(pid, packed->size(), header)) {
    // Without a header the payload is the packet, one block as it is.
    if (!header.empty()) {
      body = std::move(packed);
      packed = std::make_shared<std::vector<uint8_t>>(std::move(header));
    }
  } else if (processor_) {
    // Both sides lvalues: the processor reads the payload where it is, no copy.
    static const std::vector<uint8_t> kNoPayload;
    packed = std::make_shared<std::vector<uint8_t>>(processor_->Pack(pid, packed ? *packed : kNoPayload));
  } else if (!packed) {
    packed = std::make_shared<std::vector<uint8_t>>();
  }
  ++packed_count_;
  CheckPendingSwitch();
  queue_->Push(priority, urgent, std::move(packed), std::move(body), std::move(done));
  SendLoop();
}

void Channel::SendBatch(uint32_t pid, bool urgent, uint8_t priority, PacketBatch&& payloads,
                        std::function<void(bool)> done) {
  if (payloads.Empty()) return;
  const size_t count = payloads.Count();
  // A processor about to change, or a line that keeps packet boundaries,
  // gets each packet on its own; a single packet is its own block anyway.
  if (!processor_ || pending_switch_.first || !line_ || (count > 1 && !line_->GathersWrites())) {
    auto each = done ? CountDown(count, std::move(done)) : nullptr;
    for (size_t i = 0; i < count; ++i) Send(pid, urgent, priority, payloads.SharedCopy(i), each);
    return;
  }
  packed_count_ += static_cast<uint32_t>(count);
  // A large single payload goes where it is, behind its header in the same
  // write, and payloads without headers are already the block: the same
  // bytes as packed copies.
  std::vector<uint8_t> header;
  if (count == 1 && payloads.Bytes() >= kFrameInPlaceFrom && line_->GathersWrites() &&
      processor_->PackHeader(pid, payloads.Bytes(), header)) {
    auto body = payloads.TakeShared();
    if (header.empty()) {
      queue_->Push(priority, urgent, std::move(body), std::move(done));
    } else {
      queue_->Push(priority, urgent, std::make_shared<std::vector<uint8_t>>(std::move(header)), std::move(body),
                   std::move(done));
    }
    SendLoop();
    return;
  }
  bool bare = true;
  for (size_t i = 0; i < count && bare; ++i) {
    bare = processor_->PackHeader(pid, payloads.Size(i), header) && header.empty();
  }
  std::shared_ptr<std::vector<uint8_t>> block;
  if (bare) {
    block = payloads.TakeShared();
  } else {
    block = std::make_shared<std::vector<uint8_t>>();
    block->reserve(payloads.Bytes() + count * kBatchHeaderRoom);
    for (size_t i = 0; i < count; ++i) processor_->PackTo(pid, payloads.Data(i), payloads.Size(i), *block);
  }
  queue_->Push(priority, urgent, std::move(block), std::move(done));
  SendLoop();
}

v1::ILine::Endpoint Channel::GetLocalEndpoint() const {
  return line_ ? line_->GetLocalEndpoint() : v1::ILine::Endpoint{"", 0};
}

v1::ILine::Endpoint Channel::GetRemoteEndpoint() const {
  return line_ ? line_->GetRemoteEndpoint() : v1::ILine::Endpoint{"", 0};
}

uint8_t Channel::Score(const v1::Requirement& requirement) const { return line_ ? line_->Score(requirement) : 0; }

void Channel::SendLoop() {
  if (!queue_->PrepareTop()) return;
  if (sending_ || !line_) return;
  sending_ = true;
  top_on_line_ = !shadow_line_;
  // A line that writes several blocks at once gets every block queued behind
  // the top: the same bytes in the same order, fewer writes.
  if (line_->GathersWrites()) queue_->GatherTop(kGatherBlocks, kGatherBytes);
  const auto& top = queue_->GetTop();
  auto on_sent = Guard([this](const std::error_code& ec) { OnSent(ec); });
  if (top.more_bytes.empty()) {
    line_->Send(top.urgent, top.bytes, std::move(on_sent));
    return;
  }
  std::vector<std::shared_ptr<std::vector<uint8_t>>> blocks;
  blocks.reserve(1 + top.more_bytes.size());
  blocks.push_back(top.bytes);
  blocks.insert(blocks.end(), top.more_bytes.begin(), top.more_bytes.end());
  line_->SendGathered(top.urgent, std::move(blocks), std::move(on_sent));
}

bool Channel::CompleteTop() {
  auto& top = const_cast<PrioritySendQueue::Item&>(queue_->GetTop());
  if (top.bytes) sent_bytes_ += top.bytes->size();
  for (const auto& more : top.more_bytes) {
    if (more) sent_bytes_ += more->size();
  }
  auto done = std::move(top.done);
  auto more_done = std::move(top.more_done);
  queue_->Pop();
  top_on_line_ = false;
  if (more_done.empty()) {
    if (done) done(true);
    return true;
  }
  // Completions in queue order; a completion may end the channel.
  auto alive = Guard<bool>([] { return true; });
  if (done) done(true);
  for (auto& next : more_done) {
    if (!alive()) return false;
    if (next) next(true);
  }
  return alive();
}

void Channel::OnSent(const std::error_code& ec) {
  sending_ = false;
  if (eof_pending_) {
    // A write that fails shows a reset; one that completes, an orderly close.
    eof_pending_ = false;
    HandleError(ec ? ec : std::error_code(asio::error::eof));
    return;
  }
  if (ec) {
    HandleError(ec);
    return;
  }
  if (!queue_->PrepareTop()) return;
  if (!CompleteTop()) return;
  SendLoop();
}

void Channel::ArmRead() {
  if (!line_) return;
  receiving_ = true;
  line_->Receive(Guard<bool>([this](const std::error_code& ec, uint8_t stream, const std::vector<uint8_t>& bytes) {
    return OnRead(ec, stream, bytes);
  }));
}

bool Channel::OnRead(const std::error_code& ec, uint8_t stream, const std::vector<uint8_t>& bytes) {
  receiving_ = false;
  if (ec == asio::error::eof && repairman_ && sending_ && !shadow_line_) {
    // After a reset, the operation that meets it first gets the error and the
    // other one an end-of-file; with a write in flight its result decides.
    receiving_ = true;
    eof_pending_ = true;
    return false;
  }
  if (ec) {
    HandleError(ec);
    return false;
  }
  received_bytes_ += bytes.size();
  bool verdict = false;
  if (!bytes.empty()) {
    verdict = Unpack(stream, bytes);
    if (receiving_) return verdict;
  }
  ArmRead();
  return verdict;
}

bool Channel::Unpack(uint8_t stream, const std::vector<uint8_t>& bytes) {
  if (traversal_ && traversal_->Check(bytes)) return true;
  IProcessor::Pairs pairs;
  if (processor_) {
    std::error_code ec;
    pairs = processor_->Unpack(stream, bytes, ec);
    if (ec) {
      close_handler_(ec);
      return false;
    }
  } else {
    pairs.emplace_back(0, bytes);
  }
  if (pairs.empty()) return false;
  bool accepted = true;
  for (auto& pair : pairs) {
    ++unpacked_count_;
    CheckPendingSwitch();
    const bool ok = receive_handler_ &&
                    receive_handler_(pair.first, std::make_shared<std::vector<uint8_t>>(std::move(pair.second)));
    accepted = accepted && ok;
  }
  return accepted;
}

void Channel::CheckPendingSwitch() {
  if (!pending_switch_.first || !pending_switch_.first(packed_count_, unpacked_count_)) return;
  KVLOGI(kLogTag, "Change processor_ from {} to {}", processor_ ? processor_->GetName() : std::string(),
         pending_switch_.second ? pending_switch_.second->GetName() : std::string());
  processor_ = std::move(pending_switch_.second);
  pending_switch_ = {};
}

void Channel::HandleError(const std::error_code& ec) {
  sending_ = true;
  receiving_ = true;
  if (ec == asio::error::eof || !repairman_) {
    close_handler_(ec);
    return;
  }
  Repair();
}

void Channel::Repair() {
  std::unique_ptr<v1::ILine> old = std::move(line_);
  if (!old) return;
  line_ = old->Shadow();
  shadow_line_ = true;
  repairman_->Repair(std::move(old));
  old.reset();
}

void Channel::OnRepairResult(std::unique_ptr<v1::ILine> line, std::vector<uint8_t>&& resend) {
  KVLOGI(kLogTag, "queue: {}, line: {}", queue_->IsEmpty() ? "true" : "false", line ? "true" : "false");
  if (!line) {
    // Released after the repairman's own call has returned.
    if (repairman_) {
      asio::post(io_, [gone = std::shared_ptr<IRepairman>(std::move(repairman_))] {});
    }
    HandleError(make_error_code(Errc::kNotEnoughHistory));
    return;
  }
  // The resend bytes hold every byte of a block in flight on the broken line
  // that the peer lacks, so that block is complete. A block only the shadow
  // was given keeps its place.
  if (top_on_line_ && queue_->PrepareTop()) {
    auto alive = Guard<bool>([] { return true; });
    if (!CompleteTop() || !alive()) return;
  }
  top_on_line_ = false;
  eof_pending_ = false;
  line_ = std::move(line);
  shadow_line_ = false;
  if (!resend.empty()) queue_->PushTop(false, std::move(resend));
  sending_ = false;
  receiving_ = false;
  SendLoop();
  ArmRead();
}

}  // namespace vexa
