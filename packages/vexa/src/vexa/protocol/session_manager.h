// Half sessions and sessions of one facade. One session id is connected
// once: a newer connection with the id replaces the older one. Used on the
// Core unit only.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vexa {

class HalfSession;
class Session;

class SessionManager {
 public:
  using Endpoint = std::pair<std::string, uint16_t>;

  SessionManager();
  ~SessionManager();
  SessionManager(const SessionManager&) = delete;
  SessionManager& operator=(const SessionManager&) = delete;

  bool Add(std::shared_ptr<HalfSession>&& halfSession);
  // Closes a session (error -26) or drops a half session that has the id.
  bool Reserve(const std::string& id);
  // Turns the half session into a session; false when it is no longer held.
  bool Finish(std::shared_ptr<HalfSession>&& halfSession);
  std::shared_ptr<Session> Find(const std::string& id) const;
  std::shared_ptr<HalfSession> Find(const Endpoint& remote) const;
  bool Close(const std::string& id);
  bool Close(const Endpoint& remote);
  std::vector<std::string> GetAllSessions() const;
  void CloseAll();

 private:
  std::set<std::shared_ptr<HalfSession>> half_sessions_;
  std::set<std::shared_ptr<Session>> sessions_;
};

}  // namespace vexa
