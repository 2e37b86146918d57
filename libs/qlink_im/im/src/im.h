// The module's core: registration with the client core, the login data and
// state, binding and unbinding, and the highest sequences seen of commands,
// notifications and room messages.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "base/app/src/api.h"
#include "qlink_base/nub_thread.h"

namespace ms {
namespace im {

// The module's receivers, registered with the client core as module 2.
void recvStatusCallback(const ms::AppException& status, const ms::Context& ctx);
void recvCmdCallback(const std::string& data, const ms::Context& ctx);
void recvDataCallback(const std::string& data, const ms::Context& ctx);

class Im {
 public:
  enum { STATUS_IDLE = 0, STATUS_LOGGING_IN = 1, STATUS_BOUND = 2 };
  static const int kModuleId = 2;
  static const int kVersionNumber = 30403;
  // A bind whose login was ended or replaced while it ran: unbound again.
  static constexpr int kLoginNotCurrent = -203;

  static Im& instance();

  int initialize();
  std::string version();
  bool isInit();

  // The module's user, else the one the application bound itself.
  std::string getUid();
  int doLogin(const std::string& uid, const std::string& token, const std::string& auth);
  // Binds the stored login; login names the one it is for (0: whichever
  // is current). A login ended or replaced meanwhile is not bound, and one
  // ended during the bind is unbound again: kLoginNotCurrent. Pulls start
  // only for a login still bound after its login callback.
  int doBind(uint64_t login = 0);
  int doLogout();
  void clear();
  bool isLogin();
  int status();

  uint64_t getSingleCmdMaxSeq();
  void updateSingleCmdMaxSeq(uint64_t seq);
  uint64_t getNotifyMaxSeq();
  void updateNotifyMaxSeq(uint64_t seq);
  uint64_t getRoomCmdMaxSeq(uint64_t roomId);
  void updateRoomCmdMaxSeq(uint64_t roomId, uint64_t seq);
  uint64_t getRoomMsgMaxSeq(uint64_t roomId);
  void updateRoomMsgMaxSeq(uint64_t roomId, uint64_t seq);

  // How long bind and unbind may block.
  void setBindTimeoutMs(int ms);

  // ---- connection status
  // A lost connection: a bound login goes back to logging in (its data
  // stays for the next bind); true when it did.
  bool connectionLost();
  // ---- end connection status

 private:
  Im();
  ~Im();
  Im(const Im&) = delete;
  Im& operator=(const Im&) = delete;
  // The bind of doBind under the bind lock, without callbacks: its code or
  // kLoginNotCurrent, the uid bound and the login it bound (bound); already
  // when another bind did it.
  int bindLogin(uint64_t login, std::string& uid, bool& already, uint64_t& bound);

  nub::SpinLock _lock;  // _isInit
  bool _isInit = false;
  // The login data and _status; never held across bind or unbind.
  std::mutex _loginMutex;
  std::string _uid;
  std::string _token;
  std::string _auth;
  int _status = STATUS_IDLE;
  // Counts logins and logouts: a bind belongs to the login it was read for.
  uint64_t _loginGen = 0;
  int _bindTimeoutMs = 3000;
  // Held across a bind and the unbind of a stale one.
  std::mutex _bindMutex;
  // Held from the check that a bound login is current to the start of its
  // pulls, and by a logout while it ends the login: no pull starts for a
  // login that has ended. Taken before _loginMutex.
  std::mutex _startMutex;
  nub::Mutex _seqMutex;
  uint64_t _notifyMaxSeq = 0;
  uint64_t _singleCmdMaxSeq = 0;
  std::map<uint64_t, uint64_t> _roomCmdMaxSeq;
  std::map<uint64_t, uint64_t> _roomMsgMaxSeq;
};

}  // namespace im
}  // namespace ms
