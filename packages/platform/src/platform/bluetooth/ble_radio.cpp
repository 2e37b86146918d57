#include "platform/bluetooth/ble_radio.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "kvlog/log_fmt.h"
#include "platform/backend.h"
#include "platform/bluetooth/bluetooth_power.h"

namespace platform {
namespace ble {

namespace {

constexpr const char* kTag = "PLATFORM";
constexpr int kPoolThreads = 4;
constexpr int kOwnRssi = -50;
constexpr std::chrono::milliseconds kDefaultRepeat{100};

// ---- the dispatch pool --------------------------------------------------

// Delegate calls queued or running in every pool, and the test's hold.
std::atomic<int> g_outstanding{0};
std::mutex g_hold_mutex;
std::condition_variable g_hold_cv;
bool g_held = false;

void WaitWhileHeld() {
  std::unique_lock<std::mutex> lock(g_hold_mutex);
  g_hold_cv.wait(lock, [] { return !g_held; });
}

struct PoolState {
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<std::function<void()>> tasks;
  bool stop = false;
};

// A few threads that run delegate calls in no set order. Shared by every
// manager alive; the last one to go ends it.
class Pool {
 public:
  Pool() : state_(std::make_shared<PoolState>()) {
    for (int i = 0; i < kPoolThreads; ++i) {
      threads_.emplace_back([state = state_] { Work(state); });
    }
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(state_->mutex);
      state_->stop = true;
    }
    state_->cv.notify_all();
    for (auto& t : threads_) {
      // The last manager may go inside a delegate call on a pool thread.
      if (t.get_id() == std::this_thread::get_id()) {
        t.detach();
      } else {
        t.join();
      }
    }
  }
  void Post(std::function<void()> task) {
    ++g_outstanding;
    {
      std::lock_guard<std::mutex> lock(state_->mutex);
      state_->tasks.push_back(std::move(task));
    }
    state_->cv.notify_one();
  }

  static std::shared_ptr<Pool> Get() {
    static std::mutex mutex;
    static std::weak_ptr<Pool> current;
    std::lock_guard<std::mutex> lock(mutex);
    auto pool = current.lock();
    if (!pool) {
      pool = std::make_shared<Pool>();
      current = pool;
    }
    return pool;
  }

 private:
  static void Work(std::shared_ptr<PoolState> state) {
    kvlog::v3::SetCurrentThreadName("ble-dispatch");
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(state->mutex);
        state->cv.wait(lock, [&] { return state->stop || !state->tasks.empty(); });
        if (state->tasks.empty()) return;
        task = std::move(state->tasks.front());
        state->tasks.pop_front();
      }
      WaitWhileHeld();
      task();
      task = nullptr;
      --g_outstanding;
    }
  }

  std::shared_ptr<PoolState> state_;
  std::vector<std::thread> threads_;
};

// ---- process-wide radio state --------------------------------------------

std::mutex g_settings_mutex;
std::optional<ManagerState> g_override;
std::chrono::milliseconds g_repeat = kDefaultRepeat;

ManagerState CurrentState() {
  {
    std::lock_guard<std::mutex> lock(g_settings_mutex);
    if (g_override) return *g_override;
  }
  switch (SimulatedBluetoothPower()) {
    case BluetoothPower::kOn:
      return ManagerState::kPoweredOn;
    case BluetoothPower::kOff:
      return ManagerState::kPoweredOff;
    case BluetoothPower::kNoController:
      break;
  }
  return ManagerState::kUnsupported;
}

std::chrono::milliseconds RepeatInterval() {
  std::lock_guard<std::mutex> lock(g_settings_mutex);
  return g_repeat;
}

thread_local std::vector<const void*> t_calls;

// Delegate calls of one manager: at most one delegate, calls counted so that
// clearing it waits for those in flight.
template <typename Delegate>
class DelegateSlot {
 public:
  explicit DelegateSlot(Delegate* delegate) : delegate_(delegate) {}
  template <typename F>
  void Call(F&& f) {
    Delegate* d = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      d = delegate_;
      if (d == nullptr) return;
      ++in_flight_;
    }
    t_calls.push_back(this);
    f(d);
    t_calls.pop_back();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --in_flight_;
    }
    cv_.notify_all();
  }
  void Clear() {
    const int own = static_cast<int>(std::count(t_calls.begin(), t_calls.end(), this));
    std::unique_lock<std::mutex> lock(mutex_);
    delegate_ = nullptr;
    cv_.wait(lock, [&] { return in_flight_ <= own; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  Delegate* delegate_;
  int in_flight_ = 0;
};

class CentralCore;
class PeripheralCore;

std::mutex g_registry_mutex;
std::vector<std::weak_ptr<CentralCore>>& Centrals() {
  static auto* list = new std::vector<std::weak_ptr<CentralCore>>();
  return *list;
}
std::vector<std::weak_ptr<PeripheralCore>>& Peripherals() {
  static auto* list = new std::vector<std::weak_ptr<PeripheralCore>>();
  return *list;
}

template <typename T>
std::vector<std::shared_ptr<T>> Live(std::vector<std::weak_ptr<T>>& list) {
  std::vector<std::shared_ptr<T>> out;
  std::lock_guard<std::mutex> lock(g_registry_mutex);
  list.erase(std::remove_if(list.begin(), list.end(), [](const std::weak_ptr<T>& w) { return w.expired(); }),
             list.end());
  for (auto& w : list) {
    if (auto s = w.lock()) out.push_back(std::move(s));
  }
  return out;
}

bool Matches(const std::vector<uint16_t>& filter, const Advertisement& adv) {
  if (filter.empty()) return true;
  for (uint16_t uuid : filter) {
    if (std::find(adv.service_uuids.begin(), adv.service_uuids.end(), uuid) != adv.service_uuids.end()) return true;
    if (adv.service_data.count(uuid) != 0) return true;
  }
  return false;
}

// ---- managers ---------------------------------------------------------------

class CentralCore : public std::enable_shared_from_this<CentralCore> {
 public:
  CentralCore(CentralDelegate* delegate, std::shared_ptr<Air> air)
      : air_(std::move(air)), pool_(Pool::Get()), slot_(delegate), reported_(CurrentState()) {}

  void ReportState(ManagerState state) {
    pool_->Post([self = shared_from_this(), state] {
      self->slot_.Call([&](CentralDelegate* d) { d->CentralStateUpdated(state); });
    });
  }
  void StateMayHaveChanged() {
    const ManagerState now = CurrentState();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (now == reported_) return;
      reported_ = now;
      if (now != ManagerState::kPoweredOn) scanning_ = false;
    }
    ReportState(now);
  }
  void Hear(const Air* air, const Advertisement& adv) {
    if (air != air_.get()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!scanning_ || !Matches(filter_, adv)) return;
    }
    pool_->Post([self = shared_from_this(), adv] {
      {
        std::lock_guard<std::mutex> lock(self->mutex_);
        if (!self->scanning_) return;
      }
      self->slot_.Call([&](CentralDelegate* d) { d->DiscoveredAdvertisement(adv, adv.rssi); });
    });
  }
  ManagerState State() const { return CurrentState(); }
  void Scan(const std::vector<uint16_t>& uuids) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (CurrentState() != ManagerState::kPoweredOn) return;
    filter_ = uuids;
    scanning_ = true;
  }
  void StopScan() {
    std::lock_guard<std::mutex> lock(mutex_);
    scanning_ = false;
  }
  bool IsScanning() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return scanning_;
  }
  void ClearDelegate() { slot_.Clear(); }

 private:
  std::shared_ptr<Air> air_;
  std::shared_ptr<Pool> pool_;
  DelegateSlot<CentralDelegate> slot_;
  mutable std::mutex mutex_;
  ManagerState reported_;
  bool scanning_ = false;
  std::vector<uint16_t> filter_;
};

class PeripheralCore : public std::enable_shared_from_this<PeripheralCore> {
 public:
  PeripheralCore(PeripheralDelegate* delegate, std::shared_ptr<Air> air)
      : air_(std::move(air)), pool_(Pool::Get()), slot_(delegate), reported_(CurrentState()) {}

  void ReportState(ManagerState state) {
    pool_->Post([self = shared_from_this(), state] {
      self->slot_.Call([&](PeripheralDelegate* d) { d->PeripheralStateUpdated(state); });
    });
  }
  void StateMayHaveChanged() {
    const ManagerState now = CurrentState();
    std::unique_ptr<Beacon> ended;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (now == reported_) return;
      reported_ = now;
      if (now != ManagerState::kPoweredOn) ended = std::move(beacon_);
    }
    ended.reset();
    ReportState(now);
  }
  void Start(const Advertisement& adv) {
    std::optional<Error> error;
    std::unique_ptr<Beacon> old;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (CurrentState() != ManagerState::kPoweredOn) {
        error = Error{1, "the peripheral manager is not powered on"};
      } else {
        Advertisement own = adv;
        own.rssi = kOwnRssi;
        old = std::move(beacon_);
        advertised_ = own;
        beacon_ = std::make_unique<Beacon>(air_, own);
      }
    }
    old.reset();
    pool_->Post([self = shared_from_this(), error] {
      self->slot_.Call([&](PeripheralDelegate* d) { d->AdvertisingStarted(error); });
    });
  }
  void Stop() {
    std::unique_ptr<Beacon> old;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      old = std::move(beacon_);
    }
  }
  bool IsAdvertising() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return beacon_ != nullptr;
  }
  std::optional<Advertisement> Advertised() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!beacon_) return std::nullopt;
    return advertised_;
  }
  ManagerState State() const { return CurrentState(); }
  void ClearDelegate() { slot_.Clear(); }

 private:
  std::shared_ptr<Air> air_;
  std::shared_ptr<Pool> pool_;
  DelegateSlot<PeripheralDelegate> slot_;
  mutable std::mutex mutex_;
  ManagerState reported_;
  std::unique_ptr<Beacon> beacon_;
  Advertisement advertised_;
};

class CentralHandle : public CentralManager {
 public:
  explicit CentralHandle(std::shared_ptr<CentralCore> core) : core_(std::move(core)) {}
  ~CentralHandle() override {
    core_->StopScan();
    core_->ClearDelegate();
  }
  ManagerState State() const override { return core_->State(); }
  void ScanForServices(const std::vector<uint16_t>& uuids) override { core_->Scan(uuids); }
  void StopScan() override { core_->StopScan(); }
  bool IsScanning() const override { return core_->IsScanning(); }
  void ClearDelegate() override { core_->ClearDelegate(); }

 private:
  std::shared_ptr<CentralCore> core_;
};

class PeripheralHandle : public PeripheralManager {
 public:
  explicit PeripheralHandle(std::shared_ptr<PeripheralCore> core) : core_(std::move(core)) {}
  ~PeripheralHandle() override {
    core_->Stop();
    core_->ClearDelegate();
  }
  ManagerState State() const override { return core_->State(); }
  void StartAdvertising(const Advertisement& advertisement) override { core_->Start(advertisement); }
  void StopAdvertising() override { core_->Stop(); }
  bool IsAdvertising() const override { return core_->IsAdvertising(); }
  void ClearDelegate() override { core_->ClearDelegate(); }

 private:
  std::shared_ptr<PeripheralCore> core_;
};

void DeliverLocal(const Air* air, const Advertisement& adv) {
  for (auto& central : Live(Centrals())) central->Hear(air, adv);
}

// ---- beacons: advertisements repeated by one thread -------------------------

class Repeater {
 public:
  Repeater() : thread_([this] { Run(); }) {}
  ~Repeater() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  void Set(uint64_t id, std::shared_ptr<Air> air, const Advertisement& adv) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      beacons_[id] = {std::move(air), adv};
      wake_ = true;
    }
    cv_.notify_all();
  }
  void Remove(uint64_t id) {
    std::pair<std::shared_ptr<Air>, Advertisement> gone;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = beacons_.find(id);
    if (it == beacons_.end()) return;
    gone = std::move(it->second);
    beacons_.erase(it);
  }

  static std::shared_ptr<Repeater> Get() {
    static std::mutex mutex;
    static std::weak_ptr<Repeater> current;
    std::lock_guard<std::mutex> lock(mutex);
    auto r = current.lock();
    if (!r) {
      r = std::make_shared<Repeater>();
      current = r;
    }
    return r;
  }

 private:
  void Run() {
    kvlog::v3::SetCurrentThreadName("ble-air");
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      wake_ = false;
      std::vector<std::pair<std::shared_ptr<Air>, Advertisement>> now;
      for (auto& b : beacons_) now.push_back(b.second);
      lock.unlock();
      for (auto& b : now) b.first->Transmit(b.second);
      now.clear();
      lock.lock();
      cv_.wait_for(lock, RepeatInterval(), [&] { return stop_ || wake_; });
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::map<uint64_t, std::pair<std::shared_ptr<Air>, Advertisement>> beacons_;
  bool stop_ = false;
  bool wake_ = false;
  std::thread thread_;
};

std::atomic<uint64_t> g_beacon_ids{1};
std::mutex g_beacon_mutex;
std::map<uint64_t, std::shared_ptr<Repeater>>& BeaconRepeaters() {
  static auto* map = new std::map<uint64_t, std::shared_ptr<Repeater>>();
  return *map;
}

// ---- the two airs -------------------------------------------------------------

class InProcessAir : public Air {
 public:
  std::string Name() const override { return "simulated"; }
  void Transmit(const Advertisement& advertisement) override { DeliverLocal(this, advertisement); }
};

// Datagram layout between processes: "BLEA", rssi (int32), uuid count (u8)
// and uuids (u16 each), name length (u16) and name, service-data count (u8),
// each: uuid (u16), length (u16), bytes. Little-endian.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

std::vector<uint8_t> Encode(const Advertisement& adv) {
  std::vector<uint8_t> out{'B', 'L', 'E', 'A'};
  const uint32_t rssi = static_cast<uint32_t>(adv.rssi);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(rssi >> (8 * i)));
  const size_t uuids = std::min<size_t>(adv.service_uuids.size(), 255);
  out.push_back(static_cast<uint8_t>(uuids));
  for (size_t i = 0; i < uuids; ++i) PutU16(out, adv.service_uuids[i]);
  const size_t name = std::min<size_t>(adv.local_name.size(), 0xFFFF);
  PutU16(out, static_cast<uint16_t>(name));
  out.insert(out.end(), adv.local_name.begin(), adv.local_name.begin() + static_cast<std::ptrdiff_t>(name));
  const size_t data = std::min<size_t>(adv.service_data.size(), 255);
  out.push_back(static_cast<uint8_t>(data));
  size_t n = 0;
  for (const auto& entry : adv.service_data) {
    if (n++ == data) break;
    const size_t len = std::min<size_t>(entry.second.size(), 0xFFFF);
    PutU16(out, entry.first);
    PutU16(out, static_cast<uint16_t>(len));
    out.insert(out.end(), entry.second.begin(), entry.second.begin() + static_cast<std::ptrdiff_t>(len));
  }
  return out;
}

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Take(size_t n, const uint8_t** at) {
    if (size_ - pos_ < n) return false;
    *at = data_ + pos_;
    pos_ += n;
    return true;
  }
  bool U8(uint8_t& v) {
    const uint8_t* p;
    if (!Take(1, &p)) return false;
    v = p[0];
    return true;
  }
  bool U16(uint16_t& v) {
    const uint8_t* p;
    if (!Take(2, &p)) return false;
    v = static_cast<uint16_t>(p[0] | (p[1] << 8));
    return true;
  }
  bool Done() const { return pos_ == size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<Advertisement> DecodeAirDatagram(const uint8_t* data, size_t size) {
  Reader r(data, size);
  const uint8_t* p;
  if (!r.Take(4, &p) || std::memcmp(p, "BLEA", 4) != 0) return std::nullopt;
  if (!r.Take(4, &p)) return std::nullopt;
  Advertisement adv;
  adv.rssi = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                  (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
  uint8_t count = 0;
  if (!r.U8(count)) return std::nullopt;
  for (int i = 0; i < count; ++i) {
    uint16_t uuid = 0;
    if (!r.U16(uuid)) return std::nullopt;
    adv.service_uuids.push_back(uuid);
  }
  uint16_t len = 0;
  if (!r.U16(len) || !r.Take(len, &p)) return std::nullopt;
  adv.local_name.assign(reinterpret_cast<const char*>(p), len);
  if (!r.U8(count)) return std::nullopt;
  for (int i = 0; i < count; ++i) {
    uint16_t uuid = 0;
    if (!r.U16(uuid) || !r.U16(len) || !r.Take(len, &p)) return std::nullopt;
    adv.service_data[uuid].assign(p, p + len);
  }
  if (!r.Done()) return std::nullopt;
  return adv;
}

std::vector<uint8_t> EncodeAirDatagram(const Advertisement& adv) { return Encode(adv); }

namespace {

constexpr const char* kSocketPrefix = "air-";
constexpr const char* kSocketSuffix = ".sock";

// The socket of one shared air and its wake-up pipe; the receiving thread
// keeps them, so that it may outlive its air for a moment.
struct AirSocket {
  ~AirSocket() {
    if (fd >= 0) ::close(fd);
    for (int w : wake) {
      if (w >= 0) ::close(w);
    }
    if (!path.empty()) ::unlink(path.c_str());
  }
  int fd = -1;
  int wake[2] = {-1, -1};
  std::string path;
  std::atomic<bool> stop{false};
};

class SharedAir : public Air {
 public:
  static std::shared_ptr<Air> Open() {
    const char* dir = std::getenv("PLATFORM_BLE_AIR_DIR");
    if (dir == nullptr || *dir == '\0') return nullptr;
    static std::mutex mutex;
    static auto* airs = new std::map<std::string, std::weak_ptr<SharedAir>>();
    std::lock_guard<std::mutex> lock(mutex);
    if (auto air = (*airs)[dir].lock()) return air;
    auto air = std::make_shared<SharedAir>(dir);
    if (!air->Bind()) return nullptr;
    air->Listen();
    (*airs)[dir] = air;
    return air;
  }

  explicit SharedAir(std::string dir) : dir_(std::move(dir)), socket_(std::make_shared<AirSocket>()) {}
  ~SharedAir() override {
    if (!thread_.joinable()) return;
    socket_->stop = true;
    const char one = 1;
    [[maybe_unused]] const ssize_t woken = ::write(socket_->wake[1], &one, 1);
    // The last holder of this air may be a delivery on the receiving thread.
    if (thread_.get_id() == std::this_thread::get_id()) {
      thread_.detach();
    } else {
      thread_.join();
    }
  }

  std::string Name() const override { return "shared air"; }

  void Transmit(const Advertisement& advertisement) override {
    DeliverLocal(this, advertisement);
    const std::vector<uint8_t> datagram = Encode(advertisement);
    DIR* d = ::opendir(dir_.c_str());
    if (d == nullptr) return;
    std::vector<std::string> peers;
    while (dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name.rfind(kSocketPrefix, 0) != 0 || name.size() < std::strlen(kSocketSuffix) ||
          name.compare(name.size() - std::strlen(kSocketSuffix), std::string::npos, kSocketSuffix) != 0) {
        continue;
      }
      const std::string path = dir_ + "/" + name;
      if (path != socket_->path) peers.push_back(path);
    }
    ::closedir(d);
    for (const auto& path : peers) {
      sockaddr_un to{};
      to.sun_family = AF_UNIX;
      if (path.size() >= sizeof(to.sun_path)) continue;
      std::memcpy(to.sun_path, path.c_str(), path.size() + 1);
      const ssize_t sent = ::sendto(socket_->fd, datagram.data(), datagram.size(), MSG_DONTWAIT,
                                    reinterpret_cast<const sockaddr*>(&to), sizeof(to));
      // Nobody is bound there any more: a process that ended left it behind.
      if (sent < 0 && errno == ECONNREFUSED) ::unlink(path.c_str());
    }
  }

 private:
  bool Bind() {
    if (::mkdir(dir_.c_str(), 0700) != 0 && errno != EEXIST) {
      KVLOGE(kTag, "cannot make the BLE air folder {}: {}", dir_, std::strerror(errno));
      return false;
    }
    struct stat st {};
    if (::stat(dir_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
      KVLOGE(kTag, "the BLE air folder {} is not a folder of this user", dir_);
      return false;
    }
    if ((st.st_mode & 0777) != 0700) ::chmod(dir_.c_str(), 0700);
    static std::atomic<int> counter{0};
    const std::string path =
        dir_ + "/" + kSocketPrefix + std::to_string(::getpid()) + "-" + std::to_string(counter++) + kSocketSuffix;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof(addr.sun_path)) {
      KVLOGE(kTag, "the BLE air folder path is too long: {}", dir_);
      return false;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    ::unlink(path.c_str());
    socket_->fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_->fd < 0 || ::bind(socket_->fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
      KVLOGE(kTag, "cannot open the BLE air socket {}: {}", path, std::strerror(errno));
      return false;
    }
    socket_->path = path;
    if (::pipe2(socket_->wake, O_CLOEXEC) != 0) {
      KVLOGE(kTag, "cannot make the BLE air wake-up pipe: {}", std::strerror(errno));
      return false;
    }
    return true;
  }

  void Listen() {
    // The air is only compared, never touched, from the receiving thread.
    thread_ = std::thread([socket = socket_, self = static_cast<const Air*>(this)] {
      kvlog::v3::SetCurrentThreadName("ble-shared-air");
      std::vector<uint8_t> buffer(65536);
      while (!socket->stop) {
        pollfd fds[2] = {{socket->fd, POLLIN, 0}, {socket->wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
          if (errno == EINTR) continue;
          return;
        }
        if (fds[1].revents != 0) return;
        if (fds[0].revents & POLLIN) {
          const ssize_t n = ::recv(socket->fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
          if (n <= 0) continue;
          if (auto adv = DecodeAirDatagram(buffer.data(), static_cast<size_t>(n))) DeliverLocal(self, *adv);
        }
      }
    });
  }

  std::string dir_;
  std::shared_ptr<AirSocket> socket_;
  std::thread thread_;
};

std::shared_ptr<Air> SimulatedInProcessAir() {
  static auto* air = new std::shared_ptr<Air>(std::make_shared<InProcessAir>());
  return *air;
}

}  // namespace

void PowerStateChanged() {
  for (auto& c : Live(Centrals())) c->StateMayHaveChanged();
  for (auto& p : Live(Peripherals())) p->StateMayHaveChanged();
}

CentralDelegate::~CentralDelegate() = default;
PeripheralDelegate::~PeripheralDelegate() = default;
CentralManager::~CentralManager() = default;
PeripheralManager::~PeripheralManager() = default;
Air::~Air() = default;

std::shared_ptr<Air> CurrentAir() {
  static const std::vector<BackendBuilder<Air>> builders{
      {"simulated", [] { return 1; }, [] { return SimulatedInProcessAir(); }},
      // Only when forced; without a folder it hands over to the simulated one.
      {"shared air", [] { return 0; }, [] { return SharedAir::Open(); }},
  };
  auto air = ChooseBackend<Air>("BLE_RADIO", builders);
  return air ? air : SimulatedInProcessAir();
}

std::unique_ptr<CentralManager> CreateCentralManager(CentralDelegate* delegate) {
  auto core = std::make_shared<CentralCore>(delegate, CurrentAir());
  {
    std::lock_guard<std::mutex> lock(g_registry_mutex);
    Centrals().push_back(core);
  }
  core->ReportState(core->State());
  return std::make_unique<CentralHandle>(core);
}

std::unique_ptr<PeripheralManager> CreatePeripheralManager(PeripheralDelegate* delegate) {
  auto core = std::make_shared<PeripheralCore>(delegate, CurrentAir());
  {
    std::lock_guard<std::mutex> lock(g_registry_mutex);
    Peripherals().push_back(core);
  }
  core->ReportState(core->State());
  return std::make_unique<PeripheralHandle>(core);
}

Beacon::Beacon(std::shared_ptr<Air> air, const Advertisement& advertisement)
    : air_(std::move(air)), id_(g_beacon_ids++) {
  auto repeater = Repeater::Get();
  repeater->Set(id_, air_, advertisement);
  std::lock_guard<std::mutex> lock(g_beacon_mutex);
  BeaconRepeaters()[id_] = std::move(repeater);
}

Beacon::~Beacon() {
  std::shared_ptr<Repeater> repeater;
  {
    std::lock_guard<std::mutex> lock(g_beacon_mutex);
    auto it = BeaconRepeaters().find(id_);
    if (it == BeaconRepeaters().end()) return;
    repeater = std::move(it->second);
    BeaconRepeaters().erase(it);
  }
  repeater->Remove(id_);
}

void Beacon::Update(const Advertisement& advertisement) {
  std::shared_ptr<Repeater> repeater;
  {
    std::lock_guard<std::mutex> lock(g_beacon_mutex);
    auto it = BeaconRepeaters().find(id_);
    if (it == BeaconRepeaters().end()) return;
    repeater = it->second;
  }
  repeater->Set(id_, air_, advertisement);
}

void SimulatedAir::Inject(const Advertisement& advertisement) { CurrentAir()->Transmit(advertisement); }

std::vector<Advertisement> SimulatedAir::Advertised() {
  std::vector<Advertisement> out;
  for (auto& p : Live(Peripherals())) {
    if (auto adv = p->Advertised()) out.push_back(*adv);
  }
  return out;
}

void SimulatedAir::SetStateOverride(std::optional<ManagerState> state) {
  {
    std::lock_guard<std::mutex> lock(g_settings_mutex);
    g_override = state;
  }
  PowerStateChanged();
}

void SimulatedAir::SetRepeatInterval(std::chrono::milliseconds interval) {
  std::lock_guard<std::mutex> lock(g_settings_mutex);
  g_repeat = interval;
}

void SimulatedAir::SetDispatchHeld(bool held) {
  {
    std::lock_guard<std::mutex> lock(g_hold_mutex);
    g_held = held;
  }
  g_hold_cv.notify_all();
}

bool SimulatedAir::WaitIdle(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (g_outstanding.load() == 0) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void SimulatedAir::Reset() {
  SetDispatchHeld(false);
  {
    std::lock_guard<std::mutex> lock(g_settings_mutex);
    g_override.reset();
    g_repeat = kDefaultRepeat;
  }
  PowerStateChanged();
}

}  // namespace ble
}  // namespace platform
