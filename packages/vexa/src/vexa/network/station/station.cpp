#include "vexa/network/station/station.h"

#include <asio/io_context.hpp>

#include <utility>
#include <vector>

#include "kvlog/log_fmt.h"
#include "vexa/executor/executor.h"
#include "vexa/log_tag.h"
#include "vexa/network/channel/channel.h"
#include "vexa/network/channel/count_down.h"
#include "vexa/network/channel/heart_beat_v1_packet_processor.h"
#include "vexa/network/channel/i_processor.h"
#include "vexa/network/channel/i_traversal.h"
#include "vexa/network/channel/simple_heart_beat.h"
#include "vexa/network/channel/tcp_repairman.h"
#include "vexa/network/channel/vexa_v1_packet_processor.h"
#include "vexa/network/channel/vexa_v2_packet_processor.h"
#include "vexa/network/line/i_line.h"
#include "vexa/network/station/id_generator.h"
#include "vexa/network/station/matcher.h"
#include "vexa/network/station/port.h"
#include "vexa/network/station/port_proxy.h"
#include "vexa/network/station/stash.h"
#include "vexa/network/station/watchdog.h"

namespace vexa {

namespace {
constexpr uint8_t kRepairPriority = 3;
}  // namespace

class Station::StationImpl : public v1::Life {
 public:
  StationImpl(asio::io_context& io, const StationTimings& timings)
      : io_context_(io), matcher_(channels_), timings_(timings) {}

  ~StationImpl() override {
    // Ports and channels hold callbacks into this object: they go first, in
    // the order of the members below, before the token ends.
    ports_.clear();
    channels_.clear();
  }

  Endpoint GetEndpoint(size_t index, bool local) const {
    if (index >= channels_.size() || !channels_[index]) {
      KVLOGE(kLogTag, "No channel with index = {}", index);
      return {"", 0};
    }
    return local ? channels_[index]->GetLocalEndpoint() : channels_[index]->GetRemoteEndpoint();
  }

  size_t AddChannel(size_t index, std::unique_ptr<v1::ILine> line, std::unique_ptr<IProcessor> processor,
                    std::unique_ptr<v1::ITraversal> traversal, Channel::CloseHandler closeHandler) {
    const auto local = line ? line->GetLocalEndpoint() : v1::ILine::Endpoint{"", 0};
    const auto remote = line ? line->GetRemoteEndpoint() : v1::ILine::Endpoint{"", 0};
    KVLOGI(kLogTag, "CreateChannel, index = {}, local endpoint = {}:{}, remote endpoint = {}:{}", index, local.first,
           local.second, remote.first, remote.second);
    auto channel = std::make_unique<Channel>(io_context_, std::move(line), std::move(processor), std::move(traversal));
    channel->SetCloseHandler(std::move(closeHandler));
    channel->Recv([this](uint32_t pid, std::shared_ptr<std::vector<uint8_t>> data) { return OnRecv(pid, data); });
    if (channels_.size() < index + 1) channels_.resize(index + 1);
    channels_[index] = std::move(channel);
    return index;
  }

  Channel::CloseHandler KillWatchdog() {
    return [this](const std::error_code& ec) { watchdog_.Kill(ec); };
  }

  bool CreateChannel(size_t index, std::unique_ptr<v1::ILine> line) {
    std::unique_ptr<IProcessor> processor;
    if (index == 0) {
      processor = std::make_unique<VexaV1PacketProcessor>(ports_);
      processor->SetValidityCheckPolicy(IProcessor::kStrict);
    } else if (index == 1) {
      processor = std::make_unique<HeartBeatV1PacketProcessor>(ports_);
      processor->SetValidityCheckPolicy(IProcessor::kLenient);
    } else {
      return false;
    }
    AddChannel(index, std::move(line), std::move(processor), nullptr, KillWatchdog());
    return true;
  }

  size_t CreateMainChannel(std::unique_ptr<v1::ILine> line) {
    // The old main channel no longer closes the station down.
    if (main_channel_index_ < channels_.size() && channels_[main_channel_index_]) {
      channels_[main_channel_index_]->SetCloseHandler(nullptr);
    }
    const size_t index = AddChannel(channels_.size(), std::move(line),
                                    std::make_unique<VexaV2PacketProcessor>(IProcessor::kStrict), nullptr,
                                    KillWatchdog());
    main_channel_index_ = index;
    KVLOGI(kLogTag, "Main channel index change to {}", index);
    return index;
  }

  size_t CreateChannel(std::unique_ptr<v1::ILine> line, std::unique_ptr<IProcessor> processor,
                       std::unique_ptr<v1::ITraversal> traversal) {
    return AddChannel(channels_.size(), std::move(line), std::move(processor), std::move(traversal),
                      [](const std::error_code&) {});
  }

  Channel* ChannelAt(size_t index, const char* what) {
    if (index < channels_.size() && channels_[index]) return channels_[index].get();
    KVLOGE(kLogTag, "No channel with index = {} for the {}", index, what);
    return nullptr;
  }

  void CreateHeartBeat(size_t index, uint32_t pid) {
    Channel* channel = ChannelAt(index, "heart beat");
    if (channel == nullptr) return;
    auto port = MakePort(pid, {false, 0, static_cast<int32_t>(index)});
    port->SetConsigner("HeartBeat");
    channel->SetheartBeat(std::make_unique<SimpleHeartBeat>(io_context_, port, timings_.heart_beat_interval));
  }

  void CreateRepaireman(size_t index, uint32_t pid, bool useRemoteIp) {
    Channel* channel = ChannelAt(index, "repairman");
    if (channel == nullptr) return;
    auto port = MakePort(pid, {false, kRepairPriority, -1});
    auto repairman = std::make_unique<TcpRepairman>(io_context_, port, timings_.repair_request_period);
    if (useRemoteIp) repairman->SetRemoteIp(GetEndpoint(main_channel_index_, false).first);
    channel->SetRepairman(std::move(repairman));
  }

  void Run() {
    watchdog_.Enable();
    for (auto& channel : channels_) {
      if (channel) channel->Run();
    }
  }

  std::shared_ptr<Port> MakePort(uint32_t pid, v1::Requirement requirement) {
    auto port = std::make_shared<Port>(pid, requirement);
    port->SetOutput(this, [this](uint32_t p, std::shared_ptr<std::vector<uint8_t>> data,
                                 std::function<void(bool)> done) { Send(p, std::move(data), std::move(done)); });
    port->SetBatchOutput(this, [this](uint32_t p, PacketBatch&& batch, std::function<void(bool)> done) {
      SendBatch(p, std::move(batch), std::move(done));
    });
    ports_.push_back(port);
    // Packets that came before the port, in arrival order.
    while (auto data = stash_.TakeFirst(pid)) port->Input(std::move(data));
    return port;
  }

  void RemovePort(uint32_t pid) {
    for (auto it = ports_.begin(); it != ports_.end(); ++it) {
      if ((*it)->GetPid() == pid) {
        ports_.erase(it);
        return;
      }
    }
  }

  bool OnRecv(uint32_t pid, std::shared_ptr<std::vector<uint8_t>> data) {
    for (auto& port : ports_) {
      if (port->GetPid() != pid) continue;
      watchdog_.Feed();
      port->Input(std::move(data));
      return true;
    }
    KVLOGE(kLogTag, "No port({}) found, stash ({}) bytes data", pid, data ? data->size() : 0);
    stash_.Put(pid, std::move(data));
    return false;
  }

  void Send(uint32_t pid, std::shared_ptr<std::vector<uint8_t>> data, std::function<void(bool)> done) {
    watchdog_.Check();
    Port* port = GetPort(pid);
    if (port == nullptr) {
      KVLOGE(kLogTag, "Drop {} bytes data", data ? data->size() : 0);
      if (done) done(false);
      return;
    }
    const v1::Requirement requirement = port->GetRequirement();
    Channel* channel = Route(requirement);
    if (channel == nullptr) {
      KVLOGE(kLogTag, "[{}] No suitable channel to send data", pid);
      if (done) done(false);
      return;
    }
    channel->Send(pid, !requirement.reliable, requirement.priority, std::move(data), std::move(done));
  }

  // Several payloads of one port to one channel; without a port or a channel
  // each payload takes Send's path, with its logs.
  void SendBatch(uint32_t pid, PacketBatch&& batch, std::function<void(bool)> done) {
    // First, as in Send: a dead watchdog's notify may close channels.
    watchdog_.Check();
    Port* port = FindPort(pid);
    Channel* channel = port != nullptr ? Route(port->GetRequirement()) : nullptr;
    if (channel == nullptr) {
      auto each = CountDown(batch.Count(), std::move(done));
      for (size_t i = 0; i < batch.Count(); ++i) Send(pid, batch.SharedCopy(i), each);
      return;
    }
    const v1::Requirement requirement = port->GetRequirement();
    channel->SendBatch(pid, !requirement.reliable, requirement.priority, std::move(batch), std::move(done));
  }

  Channel* Route(const v1::Requirement& requirement) {
    const size_t best = matcher_.MatchBestChannel(requirement);
    return best == Matcher::kNone ? nullptr : channels_[best].get();
  }

  Port* FindPort(uint32_t pid) {
    for (auto& port : ports_) {
      if (port->GetPid() == pid) return port.get();
    }
    return nullptr;
  }

  // FindPort that logs a miss.
  Port* GetPort(uint32_t pid) {
    Port* port = FindPort(pid);
    if (port == nullptr) KVLOGW(kLogTag, "No port({}) found", pid);
    return port;
  }

  void ChangeToV2Packet(bool twoPackets) {
    const uint32_t n = twoPackets ? 2 : 1;
    if (Channel* channel = ChannelAt(0, "V2 switch")) {
      channel->ChangeDataProcessorWhen([n](uint32_t packed, uint32_t delivered) { return packed == n && delivered == n; },
                                       std::make_unique<VexaV2PacketProcessor>(IProcessor::kStrict));
    }
    if (channels_.size() >= 2 && channels_[1]) {
      channels_[1]->ChangeDataProcessor(std::make_unique<VexaV2PacketProcessor>(IProcessor::kLenient));
    }
  }

  asio::io_context& io_context_;
  size_t main_channel_index_ = 0;
  std::vector<std::unique_ptr<Channel>> channels_;
  PortList ports_;
  IdGenerator<uint32_t, 1024, 0xFFFFFFFF> pid_generator_;
  Stash stash_;
  Matcher matcher_;
  Watchdog watchdog_;
  StationTimings timings_;
};

Station::Station() : Station(StationTimings{}) {}

Station::Station(const StationTimings& timings)
    : executor_(v1::Executor::Current()),
      impl_(std::make_unique<StationImpl>(v1::Executor::GetIoContext(), timings)) {}

Station::~Station() {
  executor_->Io("vexa::Station::~Station()", [this] { impl_.reset(); });
}

Station::Endpoint Station::GetLocalEndpoint() {
  return executor_->Io("vexa::Station::GetLocalEndpoint()",
                       [this] { return impl_->GetEndpoint(impl_->main_channel_index_, true); });
}

Station::Endpoint Station::GetRemoteEndpoint() {
  return executor_->Io("vexa::Station::GetRemoteEndpoint()",
                       [this] { return impl_->GetEndpoint(impl_->main_channel_index_, false); });
}

Station::Endpoint Station::GetLocalEndpoint(size_t index) {
  return executor_->Io("vexa::Station::GetLocalEndpoint(size_t)",
                       [this, index] { return impl_->GetEndpoint(index, true); });
}

Station::Endpoint Station::GetRemoteEndpoint(size_t index) {
  return executor_->Io("vexa::Station::GetRemoteEndpoint(size_t)",
                       [this, index] { return impl_->GetEndpoint(index, false); });
}

bool Station::CreateChannel(size_t index, std::unique_ptr<v1::ILine> line) {
  return executor_->Io("vexa::Station::CreateChannel(size_t, std::unique_ptr<vexa::v1::ILine>)",
                       [&] { return impl_->CreateChannel(index, std::move(line)); });
}

size_t Station::CreateMainChannel(std::unique_ptr<v1::ILine> line) {
  return executor_->Io("vexa::Station::CreateMainChannel(std::unique_ptr<vexa::v1::ILine>)",
                       [&] { return impl_->CreateMainChannel(std::move(line)); });
}

size_t Station::CreateChannel(std::unique_ptr<v1::ILine> line, std::unique_ptr<IProcessor> processor,
                              std::unique_ptr<v1::ITraversal> traversal) {
  return executor_->Io(
      "vexa::Station::CreateChannel(std::unique_ptr<vexa::v1::ILine>, std::unique_ptr<vexa::IProcessor>, "
      "std::unique_ptr<vexa::v1::ITraversal>)",
      [&] { return impl_->CreateChannel(std::move(line), std::move(processor), std::move(traversal)); });
}

void Station::CreateHeartBeat(size_t index, uint32_t pid) {
  executor_->Io("vexa::Station::CreateHeartBeat(size_t, uint32_t)", [&] { impl_->CreateHeartBeat(index, pid); });
}

void Station::CreateRepaireman(size_t index, uint32_t pid, bool useRemoteIp) {
  executor_->Io("vexa::Station::CreateRepaireman(size_t, uint32_t, bool)",
                [&] { impl_->CreateRepaireman(index, pid, useRemoteIp); });
}

void Station::Run() {
  executor_->Io("vexa::Station::Run()", [this] { impl_->Run(); });
}

uint32_t Station::GeneratePid() {
  return executor_->Io("vexa::Station::GeneratePid()", [this] { return impl_->pid_generator_.Generate(); });
}

std::shared_ptr<PortProxy> Station::CreatePort(uint32_t pid, asio::io_context& io, v1::Requirement requirement) {
  std::shared_ptr<Port> port;
  executor_->Io("vexa::Station::CreatePort(uint32_t, asio::io_context&, vexa::v1::Requirement)",
                [&] { port = impl_->MakePort(pid, requirement); });
  return std::make_shared<PortProxy>(io, std::move(port));
}

void Station::RemovePort(uint32_t pid) {
  executor_->Io("vexa::Station::RemovePort(uint32_t)", [&] { impl_->RemovePort(pid); });
}

void Station::SetDownTimeNotify(DownTimeNotify notify) {
  static const std::string kOp = "vexa::Station::SetDownTimeNotify(DownTimeNotify)";
  std::function<void(std::chrono::milliseconds)> wrapped = executor_->WrapAsPost(kOp, this, std::move(notify));
  executor_->Io(kOp, [&] { impl_->watchdog_.SetHungerNotify(std::move(wrapped)); });
}

void Station::SetCloseDownNotify(CloseDownNotify notify) {
  static const std::string kOp = "vexa::Station::SetCloseDownNotify(CloseDownNotify)";
  std::function<void(const std::error_code&)> wrapped = executor_->WrapAsPost(kOp, this, std::move(notify));
  executor_->Io(kOp, [&] { impl_->watchdog_.SetDeathNotify(std::move(wrapped)); });
}

void Station::SetMaxPermissibleDownTime(std::chrono::milliseconds time) {
  executor_->Io("vexa::Station::SetMaxPermissibleDownTime(std::chrono::milliseconds)",
                [&] { impl_->watchdog_.SetMaxHungerDuration(time); });
}

void Station::ChangeToV2Packet(bool twoPackets) {
  executor_->Io("vexa::Station::ChangeToV2Packet(bool)", [&] { impl_->ChangeToV2Packet(twoPackets); });
}

}  // namespace vexa
