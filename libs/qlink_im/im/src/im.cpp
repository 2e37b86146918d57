#include "im/src/im.h"

#include <algorithm>

#include "im/src/im_call.h"
#include "im/src/im_handler.h"
#include "im/src/im_mem_cache.h"
#include "im/src/im_param_check.h"
#include "im/src/im_sync_handle.h"

namespace ms {
namespace im {

void recvStatusCallback(const ms::AppException& status, const ms::Context&) { Handler::instance().onStatus(status); }

void recvCmdCallback(const std::string& data, const ms::Context& ctx) { Handler::instance().onCmd(data, ctx); }

void recvDataCallback(const std::string& data, const ms::Context& ctx) { Handler::instance().onData(data, ctx); }

Im& Im::instance() {
  static Im im;
  return im;
}

Im::Im() = default;
Im::~Im() = default;

std::string Im::version() {
  return std::string("fix-macos") + "/" + "3.4.3" + "." + "611" + "-" + "5160a6d";
}

bool Im::isInit() {
  nub::ScopLock<nub::SpinLock> guard(_lock);
  return _isInit;
}

int Im::initialize() {
  if (!isInit()) {
    nub::ScopLock<nub::SpinLock> guard(_lock);
    _isInit = true;
  }
  ms::setModuleVersion(kModuleId, kVersionNumber, version());
  ms::setStatusCallback(recvStatusCallback, kModuleId);
  ms::setRecvCallback(QLINK_IM_CMD, recvCmdCallback, kModuleId);
  ms::setRecvCallback(QLINK_IM_MESSAGE, recvDataCallback, kModuleId);
  return 0;
}

std::string Im::getUid() {
  {
    std::lock_guard<std::mutex> guard(_loginMutex);
    if (!_uid.empty()) return _uid;
  }
  return ms::getUid();
}

int Im::status() {
  std::lock_guard<std::mutex> guard(_loginMutex);
  return _status;
}

void Im::setBindTimeoutMs(int ms) {
  std::lock_guard<std::mutex> guard(_loginMutex);
  _bindTimeoutMs = ms;
}

int Im::doLogin(const std::string& uid, const std::string& token, const std::string& auth) {
  Handler& handler = Handler::instance();
  if (!isInit()) {
    IM_LOG_WARN << "module no init. please call ms::im::init() init first.";
    handler.doCallLoginCB(-201);
    return -201;
  }
  if (!CheckParameter::CheckUid(uid)) {
    handler.doCallLoginCB(-17);
    return -17;
  }
  int refused = 0;
  uint64_t gen = 0;
  {
    std::lock_guard<std::mutex> guard(_loginMutex);
    if (_status == STATUS_IDLE && !ms::getUid().empty()) {
      refused = -201;
    } else if (_status == STATUS_BOUND) {
      refused = -202;
    } else {
      // Idle, or logging in: a new user replaces the stored one entirely,
      // so credentials are never bound under another user's id.
      if (_status == STATUS_LOGGING_IN)
        IM_LOG_INFO << "old login data: uid" << _uid << "\n"
                    << "new login data: uid" << uid;
      _uid = uid;
      ++_loginGen;
      clear();
      const int ret = SyncHandle::instance().initDB(_uid);
      IM_LOG_INFO << "init db. ret:" << ret;
      _auth = auth;
      _token = token;
      _status = STATUS_LOGGING_IN;
      gen = _loginGen;
    }
  }
  if (refused == -201) {
    IM_LOG_WARN << "no allow use mixed login Way.";
    handler.doCallLoginCB(-201);
    return -201;
  }
  if (refused == -202) {
    IM_LOG_WARN << "already set login data, please logout to clean data first.";
    handler.doCallLoginCB(-202);
    return -202;
  }
  return doBind(gen);
}

int Im::doBind(uint64_t login) {
  Handler& handler = Handler::instance();
  if (!ms::isOnline()) {
    handler.doCallLoginCB(-200);
    return -200;
  }
  std::string uid;
  bool already = false;
  uint64_t bound = 0;
  const int code = bindLogin(login, uid, already, bound);
  if (already) return 0;
  // Callbacks run without the bind lock: one may log in again, or log out.
  handler.doCallLoginCB(code);
  if (code != 0) return code;
  std::lock_guard<std::mutex> startGuard(_startMutex);
  {
    std::lock_guard<std::mutex> guard(_loginMutex);
    if (_loginGen != bound || _status != STATUS_BOUND) {
      IM_LOG_WARN << "login ended before its pulls. no pull. uid:" << uid;
      return 0;
    }
  }
  SyncHandle::instance().start(uid);
  return 0;
}

int Im::bindLogin(uint64_t login, std::string& uid, bool& already, uint64_t& bound) {
  // One bind at a time: a stale bind is undone before the next one binds.
  std::lock_guard<std::mutex> bindGuard(_bindMutex);
  std::string token, auth;
  int timeoutMs = 0;
  uint64_t gen = 0;
  bool ended = false;
  {
    std::lock_guard<std::mutex> guard(_loginMutex);
    const bool same = login == 0 || login == _loginGen;
    already = same && _status == STATUS_BOUND;  // a bind that ran meanwhile
    ended = !same || _status != STATUS_LOGGING_IN;
    uid = _uid;
    token = _token;
    auth = _auth;
    timeoutMs = _bindTimeoutMs;
    gen = _loginGen;
  }
  if (already) return 0;
  if (ended) {
    IM_LOG_WARN << "login ended before its bind. code:" << kLoginNotCurrent;
    return kLoginNotCurrent;
  }
  const int code = ms::bind(uid, token, auth, timeoutMs);
  IM_LOG_INFO << "Login bind code:" << code;
  bool current = false;
  {
    std::lock_guard<std::mutex> guard(_loginMutex);
    // A logout or another user's login while the bind ran keeps its own state.
    current = _status == STATUS_LOGGING_IN && _loginGen == gen;
    if (code != 0) {
      if (current) {
        _uid.clear();
        _status = STATUS_IDLE;
      }
    } else if (current) {
      _status = STATUS_BOUND;
      bound = gen;
    }
  }
  if (code != 0 || current) return code;
  // Nobody wants this user bound any more.
  const int unbound = ms::unbind(uid, timeoutMs);
  IM_LOG_WARN << "login changed during bind. unbind uid:" << uid << " code:" << unbound;
  return kLoginNotCurrent;
}

int Im::doLogout() {
  if (!isInit()) {
    IM_LOG_WARN << "module no init. please call ms::im::init() init first.";
    return -201;
  }
  std::string uid;
  bool unbind = false;
  int timeoutMs = 0;
  {
    std::lock_guard<std::mutex> guard(_loginMutex);
    if (_status == STATUS_IDLE) {
      IM_LOG_WARN << "im no login, if you login by base module, please call base function to logout.";
      return -203;
    }
    unbind = _status == STATUS_BOUND;
    uid = _uid;
    timeoutMs = _bindTimeoutMs;
  }
  int code = 0;
  if (unbind && ms::isOnline()) code = ms::unbind(uid, timeoutMs);
  clear();
  {
    // Waits for pulls being started: they belong to the login that ends here.
    std::lock_guard<std::mutex> startGuard(_startMutex);
    std::lock_guard<std::mutex> guard(_loginMutex);
    _uid.clear();
    _auth.clear();
    _token.clear();
    _status = STATUS_IDLE;
    ++_loginGen;
  }
  // The next user of this computer must not read this user's messages.
  SyncHandle::instance().closeDB();
  Handler::instance().doCallLogoutCB(code);
  return code;
}

void Im::clear() {
  IM_LOG_INFO << "clean local im cache.";
  MemCache::Clear();
  nub::ScopLock<nub::Mutex> guard(_seqMutex);
  _notifyMaxSeq = 0;
  _singleCmdMaxSeq = 0;
  _roomCmdMaxSeq.clear();
  _roomMsgMaxSeq.clear();
}

bool Im::isLogin() {
  if (status() == STATUS_BOUND) return true;
  if (!ms::getUid().empty()) return ms::isOnline();
  return false;
}

uint64_t Im::getSingleCmdMaxSeq() {
  nub::ScopLock<nub::Mutex> guard(_seqMutex);
  return _singleCmdMaxSeq;
}

void Im::updateSingleCmdMaxSeq(uint64_t seq) {
  nub::ScopLock<nub::Mutex> guard(_seqMutex);
  _singleCmdMaxSeq = std::max(_singleCmdMaxSeq, seq);
}

uint64_t Im::getNotifyMaxSeq() {
  nub::ScopLock<nub::Mutex> guard(_seqMutex);
  return _notifyMaxSeq;
}

void Im::updateNotifyMaxSeq(uint64_t seq) {
  nub::ScopLock<nub::Mutex> guard(_seqMutex);
  _notifyMaxSeq = std::max(_notifyMaxSeq, seq);
}

namespace {

uint64_t Entry(const std::map<uint64_t, uint64_t>& map, uint64_t roomId) {
  auto it = map.find(roomId);
  return it == map.end() ? 0 : it->second;
}

void Raise(std::map<uint64_t, uint64_t>& map, uint64_t roomId, uint64_t seq) {
  uint64_t& stored = map[roomId];
  stored = std::max(stored, seq);
}

}  // namespace

uint64_t Im::getRoomCmdMaxSeq(uint64_t roomId) {
  nub::ScopLock<nub::Mutex> guard(_seqMutex);
  return Entry(_roomCmdMaxSeq, roomId);
}

void Im::updateRoomCmdMaxSeq(uint64_t roomId, uint64_t seq) {
  nub::ScopLock<nub::Mutex> guard(_seqMutex);
  Raise(_roomCmdMaxSeq, roomId, seq);
}

uint64_t Im::getRoomMsgMaxSeq(uint64_t roomId) {
  nub::ScopLock<nub::Mutex> guard(_seqMutex);
  return Entry(_roomMsgMaxSeq, roomId);
}

void Im::updateRoomMsgMaxSeq(uint64_t roomId, uint64_t seq) {
  nub::ScopLock<nub::Mutex> guard(_seqMutex);
  Raise(_roomMsgMaxSeq, roomId, seq);
}

// ---- connection status
bool Im::connectionLost() {
  std::lock_guard<std::mutex> guard(_loginMutex);
  if (_status != STATUS_BOUND) return false;
  _status = STATUS_LOGGING_IN;
  return true;
}
// ---- end connection status

}  // namespace im
}  // namespace ms
