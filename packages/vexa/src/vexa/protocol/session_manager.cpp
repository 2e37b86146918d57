#include "vexa/protocol/session_manager.h"

#include "kvlog/log_fmt.h"
#include "vexa/base/error_code.h"
#include "vexa/protocol/half_session.h"
#include "vexa/protocol/session.h"

namespace vexa {

namespace {

template <typename T>
bool CloseOne(std::shared_ptr<T>&& object, const char* kind) {
  if (!object) {
    KVLOGW("VEXA", "No {} found", kind);
    return false;
  }
  KVLOGI("VEXA", "Prepare to close {}, id: {}", kind, object->GetId());
  if (object.use_count() > 1) KVLOGW("VEXA", "Session is owned by others");
  object.reset();
  return true;
}

}  // namespace

SessionManager::SessionManager() = default;

SessionManager::~SessionManager() { CloseAll(); }

bool SessionManager::Add(std::shared_ptr<HalfSession>&& halfSession) {
  const auto remote = halfSession ? halfSession->GetRemoteEndpoint() : Endpoint{};
  KVLOGI("VEXA", "Add half session: {}:{}", remote.first, remote.second);
  if (halfSession) half_sessions_.insert(std::move(halfSession));
  return true;
}

bool SessionManager::Reserve(const std::string& id) {
  KVLOGI("VEXA", "Reserve session: {}", id);
  if (auto session = Find(id)) {
    KVLOGW("VEXA", "Same id session exists, will be remove");
    session->MarkError(make_error_code(Errc::kSameIdConnect));
    session.reset();
    Close(id);
    return true;
  }
  for (auto it = half_sessions_.begin(); it != half_sessions_.end(); ++it) {
    if ((*it)->GetId() == id) {
      KVLOGW("VEXA", "Same id half session exists, will be remove");
      half_sessions_.erase(it);
      return true;
    }
  }
  return false;
}

bool SessionManager::Finish(std::shared_ptr<HalfSession>&& halfSession) {
  auto it = half_sessions_.find(halfSession);
  if (!halfSession || it == half_sessions_.end()) return false;
  half_sessions_.erase(it);
  const auto remote = halfSession->GetRemoteEndpoint();
  KVLOGI("VEXA", "Finish session: {}:{} -> {}", remote.first, remote.second, halfSession->GetId());
  // The session takes a reference of its own; the caller's goes below.
  std::shared_ptr<HalfSession> share = halfSession;
  sessions_.insert(std::make_shared<Session>(std::move(share)));
  return CloseOne(std::move(halfSession), "HalfSession");
}

std::shared_ptr<Session> SessionManager::Find(const std::string& id) const {
  for (const auto& session : sessions_) {
    if (session->GetId() == id) return session;
  }
  return nullptr;
}

std::shared_ptr<HalfSession> SessionManager::Find(const Endpoint& remote) const {
  for (const auto& half : half_sessions_) {
    if (half->GetRemoteEndpoint() == remote) return half;
  }
  return nullptr;
}

bool SessionManager::Close(const std::string& id) {
  auto session = Find(id);
  if (session) sessions_.erase(session);
  return CloseOne(std::move(session), "Session");
}

bool SessionManager::Close(const Endpoint& remote) {
  auto half = Find(remote);
  if (half) half_sessions_.erase(half);
  return CloseOne(std::move(half), "HalfSession");
}

std::vector<std::string> SessionManager::GetAllSessions() const {
  std::vector<std::string> ids;
  for (const auto& session : sessions_) ids.push_back(session->GetId());
  return ids;
}

void SessionManager::CloseAll() {
  auto halves = std::move(half_sessions_);
  half_sessions_.clear();
  for (auto it = halves.begin(); it != halves.end();) {
    auto half = *it;
    it = halves.erase(it);
    CloseOne(std::move(half), "HalfSession");
  }
  auto sessions = std::move(sessions_);
  sessions_.clear();
  for (auto it = sessions.begin(); it != sessions.end();) {
    auto session = *it;
    it = sessions.erase(it);
    CloseOne(std::move(session), "Session");
  }
}

}  // namespace vexa
