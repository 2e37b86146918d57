#include "vexa/network/station/port_proxy.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>

#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <utility>

#include "kvlog/log_fmt.h"
#include "vexa/base/spin_lock.h"
#include "vexa/log_tag.h"
#include "vexa/network/station/port.h"
#include "vexa/network/station/station.h"

namespace vexa {

// Tasks for one context, run there in the order pushed. The push that finds
// the list empty posts the task that runs the list, so a burst costs one post
// and one wake-up of the context's thread. On an executor's unit the post goes
// through the unit, whose watch then covers the run. A send's completion
// takes its place in the list as it is, without a task wrapped around it.
class PortProxy::Handoff : public std::enable_shared_from_this<Handoff> {
 public:
  using Poster = std::function<void(std::function<void()>)>;
  using Done = decltype(std::declval<const v1::Life&>().Guard(std::declval<SendHandler>()));
  explicit Handoff(Poster post) : post_(std::move(post)) {}

  void Push(std::function<void()> task) { Add(Entry{std::move(task), std::nullopt, false}); }
  void PushDone(Done done, bool ok) { Add(Entry{nullptr, std::move(done), ok}); }

 private:
  struct Entry {
    std::function<void()> task;
    std::optional<Done> done;
    bool ok;
  };

  void Add(Entry entry) {
    bool first = false;
    {
      std::lock_guard<SpinLock> lock(mutex_);
      first = entries_.empty();
      entries_.push_back(std::move(entry));
    }
    if (first) post_([self = shared_from_this()] { self->RunAll(); });
  }

  void RunAll() {
    std::vector<Entry> entries;
    {
      std::lock_guard<SpinLock> lock(mutex_);
      entries.swap(entries_);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
      try {
        Entry& entry = entries[i];
        if (entry.task) {
          entry.task();
        } else if (entry.done) {
          (*entry.done)(entry.ok);
        }
      } catch (...) {
        // The rest keep their place ahead of later pushes.
        Requeue(entries, i + 1);
        throw;
      }
    }
  }

  void Requeue(std::vector<Entry>& entries, size_t from) {
    if (from >= entries.size()) return;
    std::vector<Entry> rest;
    for (size_t i = from; i < entries.size(); ++i) rest.push_back(std::move(entries[i]));
    bool post = false;
    {
      std::lock_guard<SpinLock> lock(mutex_);
      post = entries_.empty();
      for (auto& later : entries_) rest.push_back(std::move(later));
      entries_.swap(rest);
    }
    if (post) post_([self = shared_from_this()] { self->RunAll(); });
  }

  Poster post_;
  SpinLock mutex_;
  std::vector<Entry> entries_;
};

namespace {

// Objects that whatever still points at them may reach for the whole run of
// the process: never freed, only handed out again once given back. The list
// of all of them keeps them reachable for leak checkers.
template <typename T>
class Recycler {
 public:
  static T* Take() {
    Shelf& shelf = Get();
    {
      std::lock_guard<std::mutex> lock(shelf.mutex);
      if (!shelf.free.empty()) {
        T* item = shelf.free.back();
        shelf.free.pop_back();
        return item;
      }
    }
    T* item = new T;
    std::lock_guard<std::mutex> lock(shelf.mutex);
    shelf.all.push_back(item);
    return item;
  }
  static void Give(T* item) {
    Shelf& shelf = Get();
    std::lock_guard<std::mutex> lock(shelf.mutex);
    shelf.free.push_back(item);
  }

 private:
  struct Shelf {
    std::mutex mutex;
    std::vector<T*> all;
    std::vector<T*> free;
  };
  static Shelf& Get() {
    static Shelf* shelf = new Shelf;  // lives to the end of the process, like its items
    return *shelf;
  }
};

}  // namespace

// Storage for the copies handed to the port. A copy is usually released on
// the Io thread; kept here, its memory is reused by the next copy instead of
// going back to the allocator of the thread that made it. A copy points at
// its pool without a reference count: the pool is recycled, never freed; a
// copy released after its proxy ended is freed, or kept by the proxy that
// took the pool over.
class PortProxy::BufferPool {
 public:
  static BufferPool* Open() {
    BufferPool* pool = Recycler<BufferPool>::Take();
    std::lock_guard<SpinLock> lock(pool->mutex_);
    pool->open_ = true;
    return pool;
  }

  Buffer Copy(const std::vector<uint8_t>& data) {
    std::unique_ptr<std::vector<uint8_t>> bytes;
    {
      std::lock_guard<SpinLock> lock(mutex_);
      if (!free_.empty()) {
        bytes = std::move(free_.back());
        free_.pop_back();
        kept_bytes_ -= bytes->capacity();
      }
    }
    if (bytes) {
      bytes->assign(data.begin(), data.end());
    } else {
      bytes = std::make_unique<std::vector<uint8_t>>(data);
    }
    return Wrap(std::move(bytes));
  }

  // Storage of at least the given room when a large block was given back,
  // otherwise an empty vector; small rooms are left to the allocator.
  std::vector<uint8_t> TakeRoom(size_t bytes) {
    std::vector<uint8_t> room;
    if (bytes < kLargeFrom) return room;
    std::lock_guard<SpinLock> lock(mutex_);
    // The largest, so that a batch somewhat larger than the last still fits.
    auto best = large_.end();
    for (auto it = large_.begin(); it != large_.end(); ++it) {
      if ((*it)->capacity() >= bytes && (best == large_.end() || (*it)->capacity() > (*best)->capacity())) best = it;
    }
    if (best == large_.end()) return room;
    room.swap(**best);
    large_bytes_ -= room.capacity();
    large_.erase(best);
    return room;
  }

  // The bytes as a shared block whose storage comes back here when the last
  // holder lets go.
  Buffer Adopt(std::vector<uint8_t>&& bytes) { return Wrap(std::make_unique<std::vector<uint8_t>>(std::move(bytes))); }

  // Frees what is kept, then gives the pool back for reuse.
  void Close() {
    std::vector<std::unique_ptr<std::vector<uint8_t>>> dropped;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> large;
    {
      std::lock_guard<SpinLock> lock(mutex_);
      open_ = false;
      dropped.swap(free_);
      large.swap(large_);
      kept_bytes_ = 0;
      large_bytes_ = 0;
    }
    dropped.clear();
    large.clear();
    Recycler<BufferPool>::Give(this);
  }

 private:
  static constexpr size_t kMaxBuffers = 128;
  static constexpr size_t kMaxBytes = 1024 * 1024;
  // Blocks from this size on (the allocator's own mapping threshold, whose
  // fresh pages fault in on every use) are kept apart for TakeRoom: a few
  // of them, enough for a stream of large messages to circulate.
  static constexpr size_t kLargeFrom = 1024 * 1024;
  static constexpr size_t kMaxLarge = 4;
  static constexpr size_t kMaxLargeBytes = 16 * 1024 * 1024;

  Buffer Wrap(std::unique_ptr<std::vector<uint8_t>> bytes) {
    return Buffer(bytes.release(),
                  [this](std::vector<uint8_t>* released) { Keep(std::unique_ptr<std::vector<uint8_t>>(released)); });
  }

  void Keep(std::unique_ptr<std::vector<uint8_t>> bytes) {
    // A buffer whose bytes were moved out has nothing worth keeping.
    const size_t capacity = bytes->capacity();
    if (capacity == 0) return;
    std::lock_guard<SpinLock> lock(mutex_);
    if (!open_) return;
    if (capacity >= kLargeFrom) {
      if (large_.size() >= kMaxLarge || large_bytes_ + capacity > kMaxLargeBytes) return;
      bytes->clear();
      large_bytes_ += capacity;
      large_.push_back(std::move(bytes));
      return;
    }
    if (free_.size() >= kMaxBuffers || kept_bytes_ + capacity > kMaxBytes) return;
    bytes->clear();
    kept_bytes_ += capacity;
    free_.push_back(std::move(bytes));
  }

  SpinLock mutex_;
  bool open_ = false;
  std::vector<std::unique_ptr<std::vector<uint8_t>>> free_;
  size_t kept_bytes_ = 0;
  std::vector<std::unique_ptr<std::vector<uint8_t>>> large_;
  size_t large_bytes_ = 0;
};

// The completions of single sends. The port gets for each a handle of two
// words, which std::function keeps in place, while the handlers wait in one
// table per proxy: a burst of sends allocates nothing per send, and the Io
// thread finds the handlers side by side when the sends complete. A table is
// never freed, only reused by a later proxy; a handle that outlives its proxy
// finds its entry gone and does nothing.
class PortProxy::SendDones {
 public:
  using Done = Handoff::Done;

  struct Handle {
    SendDones* table;
    uint32_t slot;
    uint32_t serial;
    void operator()(bool ok) const { table->Complete(slot, serial, ok); }
  };
  static_assert(std::is_trivially_copyable<Handle>::value && sizeof(Handle) <= 16, "a handle fits in std::function");

  static SendDones* Open(std::shared_ptr<Handoff> to_pipe) {
    SendDones* table = Recycler<SendDones>::Take();
    std::lock_guard<SpinLock> lock(table->mutex_);
    table->to_pipe_ = std::move(to_pipe);
    return table;
  }

  Handle Add(Done done) {
    std::lock_guard<SpinLock> lock(mutex_);
    uint32_t slot = 0;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = static_cast<uint32_t>(entries_.size());
      entries_.emplace_back();
    }
    // Serial 0 marks a free entry.
    if (++serial_ == 0) ++serial_;
    Entry& entry = entries_[slot];
    entry.serial = serial_;
    entry.done.emplace(std::move(done));
    return Handle{this, slot, serial_};
  }

  // Drops the handlers still waiting, then gives the table back for reuse.
  void Close() {
    std::vector<Entry> dropped;
    std::shared_ptr<Handoff> to_pipe;
    {
      std::lock_guard<SpinLock> lock(mutex_);
      dropped.swap(entries_);
      std::vector<uint32_t>().swap(free_);
      to_pipe.swap(to_pipe_);
    }
    dropped.clear();
    Recycler<SendDones>::Give(this);
  }

 private:
  struct Entry {
    uint32_t serial = 0;
    std::optional<Done> done;
  };
  void Complete(uint32_t slot, uint32_t serial, bool ok) {
    std::lock_guard<SpinLock> lock(mutex_);
    if (slot >= entries_.size() || entries_[slot].serial != serial) return;
    Entry& entry = entries_[slot];
    entry.serial = 0;
    free_.push_back(slot);
    to_pipe_->PushDone(std::move(*entry.done), ok);
    entry.done.reset();
  }

  SpinLock mutex_;
  std::shared_ptr<Handoff> to_pipe_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
  uint32_t serial_ = 0;
};

namespace {

const std::string kHandoffTag = "vexa::PortProxy::Handoff";
const std::string kSendTag = "vexa::PortProxy::Send(const std::vector<uint8_t>&, vexa::v1::Life*, SendHandler)";

// Posts to io through the executor's unit when io is one of its contexts.
std::function<void(std::function<void()>)> PosterFor(v1::Executor* executor, asio::io_context& io) {
  if (&io == &v1::Executor::GetIoContext()) {
    return [executor](std::function<void()> task) { executor->IoPost(kHandoffTag, std::move(task)); };
  }
  if (&io == &v1::Executor::GetCoreContext()) {
    return [executor](std::function<void()> task) { executor->Post(kHandoffTag, nullptr, std::move(task)); };
  }
  return [&io](std::function<void()> task) { asio::post(io, std::move(task)); };
}

}  // namespace

PortProxy::PortProxy(asio::io_context& io, std::shared_ptr<Port> port)
    : executor_(v1::Executor::Current()),
      io_(io),
      unit_io_(v1::Executor::GetIoContext()),
      to_port_(std::make_shared<Handoff>(PosterFor(executor_, unit_io_))),
      to_pipe_(std::make_shared<Handoff>(PosterFor(executor_, io))),
      pool_(BufferPool::Open()),
      send_dones_(SendDones::Open(to_pipe_)),
      port_(std::move(port)) {
  executor_->Io("vexa::PortProxy::PortProxy(asio::io_context&, std::shared_ptr<vexa::Port>)",
                [this] { pid_ = port_->GetPid(); });
}

PortProxy::~PortProxy() {
  KVLOGI(kLogTag, "PortProxy {} closed", pid_);
  executor_->Io("vexa::PortProxy::~PortProxy()", [this] {
    // The station may go with the last reference taken here; that is fine on Io.
    if (auto station = station_.lock()) station->RemovePort(pid_);
    port_.reset();
    send_dones_->Close();
  });
  pool_->Close();
}

v1::Requirement PortProxy::GetRequirement() const {
  v1::Requirement requirement;
  executor_->Io("vexa::PortProxy::GetRequirement()", [&] { requirement = port_->GetRequirement(); });
  return requirement;
}

void PortProxy::SetConsigner(const std::string& consigner) {
  executor_->Io("vexa::PortProxy::SetConsigner(const std::string&)", [&] { port_->SetConsigner(consigner); });
}

void PortProxy::SetConsignee(const std::string& consignee) {
  executor_->Io("vexa::PortProxy::SetConsignee(const std::string&)", [&] { port_->SetConsignee(consignee); });
}

std::function<void(bool)> PortProxy::Completion(v1::Life* life, SendHandler done) {
  if (!done) return nullptr;
  // A send completes once: the handler moves on into the hand-off.
  return [to_pipe = to_pipe_, guarded = life->Guard(std::move(done))](bool ok) mutable {
    to_pipe->PushDone(std::move(guarded), ok);
  };
}

PortProxy::Buffer PortProxy::CopyBuffer(const std::vector<uint8_t>& data) { return pool_->Copy(data); }

std::vector<uint8_t> PortProxy::TakeRoom(size_t bytes) { return pool_->TakeRoom(bytes); }

void PortProxy::Send(const std::vector<uint8_t>& data, v1::Life* life, SendHandler done) {
  // Outputs call what they get; a no-op needs no guard.
  std::function<void(bool)> completion = [](bool) {};
  if (done) completion = send_dones_->Add(life->Guard(std::move(done)));
  auto copy = CopyBuffer(data);
  if (unit_io_.get_executor().running_in_this_thread()) {
    // Held by reference: the task costs no allocation.
    auto send = [&] { port_->SendGuarded(std::move(copy), std::move(completion)); };
    executor_->Io(kSendTag, std::ref(send));
    return;
  }
  to_port_->Push([port = port_, copy = std::move(copy), completion = std::move(completion)]() mutable {
    port->SendGuarded(std::move(copy), std::move(completion));
  });
}

void PortProxy::SendBatch(PacketBatch&& batch, v1::Life* life, SendHandler done) {
  if (batch.Empty()) return;
  // The block the channel makes of the batch gives its storage back here.
  batch.SetAdopter([pool = pool_](std::vector<uint8_t>&& bytes) { return pool->Adopt(std::move(bytes)); });
  std::function<void(bool)> completion = Completion(life, std::move(done));
  if (unit_io_.get_executor().running_in_this_thread()) {
    auto send = [&] { port_->SendBatch(std::move(batch), std::move(completion)); };
    executor_->Io(kSendTag, std::ref(send));
    return;
  }
  to_port_->Push([port = port_, batch = std::move(batch), completion = std::move(completion)]() mutable {
    port->SendBatch(std::move(batch), std::move(completion));
  });
}

std::function<void(std::vector<std::vector<uint8_t>>&&)> PortProxy::BatchHandler(v1::Life* life, RecvHandler handler) {
  auto guarded = life->Guard(std::move(handler));
  return [to_pipe = to_pipe_, guarded](std::vector<std::vector<uint8_t>>&& batch) {
    // The batch was moved out of the port's queue: it travels on as it is,
    // behind the completions produced before it.
    to_pipe->Push([guarded, moved = std::move(batch)]() mutable { guarded(std::move(moved)); });
  };
}

void PortProxy::Recv(v1::Life* life, RecvHandler handler) {
  auto wrapped = BatchHandler(life, std::move(handler));
  executor_->Io("vexa::PortProxy::Recv(vexa::v1::Life*, RecvHandler)", [&] { port_->Recv(wrapped); });
}

void PortProxy::RecvNext(v1::Life* life, RecvHandler handler) {
  auto wrapped = BatchHandler(life, std::move(handler));
  if (unit_io_.get_executor().running_in_this_thread()) {
    executor_->Io("vexa::PortProxy::RecvNext(vexa::v1::Life*, RecvHandler)", [&] { port_->Recv(wrapped); });
    return;
  }
  // A port already released is not armed again.
  to_port_->Push([port = std::weak_ptr<Port>(port_), wrapped = std::move(wrapped)]() mutable {
    if (auto alive = port.lock()) alive->Recv(std::move(wrapped));
  });
}

}  // namespace vexa
