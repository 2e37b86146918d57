#include "vexa/protocol/vexa_client.h"

#include <algorithm>

#include "kvlog/log_fmt.h"
#include "vexa/executor/executor.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/protocol/half_session.h"
#include "vexa/protocol/session_manager.h"

namespace vexa {

ClientHandler::ClientHandler(Bookkeeping bookkeeping, std::shared_ptr<VexaEstablishFlow::IHandler> handler)
    : bookkeeping_(std::move(bookkeeping)), handler_(std::move(handler)) {}

void ClientHandler::OnEstablished(const std::string& id, std::error_code ec) {
  // The bookkeeping may retire the flow that owns this handler.
  std::shared_ptr<VexaEstablishFlow::IHandler> handler = handler_;
  bookkeeping_(id, ec);
  if (handler) handler->OnEstablished(id, ec);
}

VexaClient::VexaClient(const std::string& uuid, SessionManager& sessionManager, ServiceManager& serviceManager,
                       SecurityManager& securityManager)
    : uuid_(uuid),
      session_manager_(sessionManager),
      service_manager_(serviceManager),
      security_manager_(securityManager) {}

VexaClient::~VexaClient() {
  endpoints_.clear();
  while (!flows_.empty()) flows_.pop_back();
  while (!retired_flows_.empty()) retired_flows_.pop_back();
}

void VexaClient::SetMaxPermissibleDownTime(std::chrono::milliseconds time) {
  KVLOGI("VEXA", "Change heart beat from {}ms to {}ms", max_permissible_down_time_.count(), time.count());
  max_permissible_down_time_ = time;
  if (time.count() == 0) KVLOGW("VEXA", "Heart beat is disabled");
}

bool VexaClient::Connect(const std::string& ip, uint16_t port, std::shared_ptr<VexaEstablishFlow::IHandler> handler) {
  const Endpoint endpoint{ip, port};
  const auto existing = endpoints_.find(endpoint);
  if (existing != endpoints_.end()) {
    KVLOGE("VEXA", "Exist session[{}] connect to {}:{}", existing->second, ip, port);
    return false;
  }
  auto connected = std::make_shared<bool>(false);
  std::unique_ptr<v1::ILine> line = CreateClientTcpLine(this, ip, port, [connected](bool ok) {
    KVLOGI("VEXA", "Tcp line is connected: {}", ok);
    *connected = ok;
  });
  if (!line) {
    // No socket could be made; nothing was started, so the handler stays silent.
    KVLOGE("VEXA", "No tcp line to {}:{}", ip, port);
    return false;
  }
  endpoints_.emplace(endpoint, std::string());

  auto session = std::make_shared<HalfSession>(uuid_, service_manager_, std::move(line));
  session->SetConnected(connected);
  session->SetMaxPermissibleDownTime(max_permissible_down_time_);

  auto flow = std::make_unique<VexaEstablishFlow>(session_manager_, service_manager_, security_manager_);
  const VexaEstablishFlow* address = flow.get();
  auto clientHandler = std::make_shared<ClientHandler>(
      [this, endpoint, address](const std::string& id, std::error_code ec) {
        OnAttemptEnded(endpoint, address, id, ec);
      },
      std::move(handler));
  VexaEstablishFlow& running = *flow;
  flows_.push_back(std::move(flow));
  running.EstablishClient(std::move(session), std::move(clientHandler));
  return true;
}

void VexaClient::OnAttemptEnded(const Endpoint& endpoint, const VexaEstablishFlow* flow, const std::string& id,
                                std::error_code ec) {
  const auto entry = endpoints_.find(endpoint);
  if (entry != endpoints_.end()) {
    if (ec.value() != 0) {
      endpoints_.erase(entry);
    } else {
      entry->second = id;
    }
    return;
  }
  // The entry was erased meanwhile: the flow is no longer wanted, but it is
  // still running this callback, so it goes in a later task.
  const auto it = std::find_if(flows_.begin(), flows_.end(),
                               [flow](const std::unique_ptr<VexaEstablishFlow>& f) { return f.get() == flow; });
  if (it == flows_.end()) return;
  retired_flows_.push_back(std::move(*it));
  flows_.erase(it);
  v1::Executor* executor = v1::Executor::Current();
  if (executor == nullptr) return;  // goes with the client
  static const std::string kTag = __PRETTY_FUNCTION__;
  executor->Post(kTag, this, [this] {
    while (!retired_flows_.empty()) retired_flows_.pop_back();
  });
}

void VexaClient::Cancel() {
  while (!flows_.empty()) flows_.pop_back();
  for (auto it = endpoints_.begin(); it != endpoints_.end();) {
    if (it->second.empty()) {
      it = endpoints_.erase(it);
    } else {
      ++it;
    }
  }
}

void VexaClient::Remove(const std::string& id) {
  // Every entry with the id: the same receiver may have been reached through
  // more than one address, and a stale entry would refuse later connects.
  for (auto it = endpoints_.begin(); it != endpoints_.end();) {
    if (it->second == id) {
      it = endpoints_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vexa
