// Compiled into each test binary and each program the tests run of a
// thread-sanitizer build: shows ThreadSanitizer the orderings that Qt makes
// with its own futex-based locks and atomics, which it cannot see, and no
// other. Qt Core is linked with -Bsymbolic-functions, so only the calls that
// reach it through a PLT (from our code and Qt's other libraries) can be
// taken here; its own internal calls are seen through its callbacks (the
// event-notify callback before every delivery, the signal-spy callbacks
// around every emit).
//
// A posted event (a queued signal's call, a functor given to
// QMetaObject::invokeMethod, deleteLater, a postEvent) is handed over by
// itself: its poster releases the event's own object (one byte into the
// event) and Qt's delivery of that event acquires it before the receiver's
// handler, so what the poster wrote before posting is ordered before the
// handler and nothing else is. QCoreApplication::postEvent releases the event
// it is given; inside an emit, invokeMethod or deleteLater, where Qt makes the
// event itself, the blocks Qt allocates are candidates, handed over once Qt
// has posted (its wake-up of the receiving thread, below) or the call ends,
// so that the arguments Qt copies for a queued call after making the event go
// with it. A candidate delivered before that (a busy receiver takes it
// before) waits for it there. The wake-up also releases the receiving
// thread's queue (its GLib context), which that thread's deliveries of posted
// events acquire: Qt's own lock of that queue orders the same way. A sent
// event acquires no queue, and a thread without a context of its own (a
// std::thread) has none.
//
// Each delivery is made by the event-notify callback itself, so that once
// the handler of a queued call has returned, the reference counts of its
// QString and QByteArray arguments' shared data are released, as Qt's
// destruction of its copies does: the emitter's copy that lets the data go
// last frees it after the slot.
//
// A functor's slot object (connect, invokeMethod) is wrapped: its making
// is released for its calls, each call of it releases the wrapper, and its
// destruction (on whichever thread lets go of it last, after a queued call
// or in the clean-up of a disconnected connection) acquires it first.
//
// Qt's locks and waits: QMutex (QMutexLocker), QBasicMutex's slow path,
// QReadWriteLock and QWaitCondition are taken through their out-of-line
// functions and release and acquire the lock object; a QThread started by
// our code releases itself when it emits finished() (no other signal),
// which QThread::wait() acquires; a function given to QThreadPool::start()
// acquires what its starter did before, and releases the pool at its end,
// which waitForDone() acquires.
//
// Qt's xcb plugin reads X events on a thread of its own (libxcb allocates and
// fills each), queues them through its own atomics and frees them on the main
// thread after handling. The plugin's calls of libxcb's event functions (made
// through its PLT, as libX11's on a thread of ours are) come here: each event
// is released on the thread that read it, and so is each block that thread
// allocates before its next call (the node the plugin queues the event in),
// each on itself; a native event filter's call acquires the event, and a free
// acquires the block it frees. So a filter reads the event during the call
// unreported while a thread of ours that keeps it and reads it after the free
// is still reported, and nothing else is ordered by a free.
//
// opendir() opens its descriptor inside glibc, unseen by the sanitizer, so a
// descriptor number that an uninstrumented library closed unseen (a test
// peer's connection, closed by cpp-httplib) kept the last reads and writes
// made on it, and closedir() looked racing with them. opendir() here opens
// through the run-time's open() first, which starts the descriptor afresh;
// fdopendir() (libstdc++'s directory iterators open with openat(), which the
// run-time does not see either) reopens the directory the same way, and so
// do mkstemp() and mkostemp() with the file they made (a test's capture of a
// child's output, closed by the test while a peer's thread used the number).
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <pthread.h>
#include <sys/syscall.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

extern "C" {
void __tsan_acquire(void* addr);
void __tsan_release(void* addr);
int __sanitizer_get_ownership(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
}

namespace {

// The Qt functions taken below, looked up once while the binary starts (Qt
// is loaded by then, and one thread runs): a first lookup later would wait
// for the loader's lock, which a thread loading a plug-in holds while its
// initialisers wait for a lock the caller holds.
const char* const kHooked[] = {
    "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv",
    "_ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS7_S7_S7_S7_S7_S7_S7_S7_S7_",
    "_ZNK11QMetaMethod6invokeEP7QObjectN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS5_S5_S5_S5_S5_S5_S5_S5_S5_",
    "_ZN7QObject11connectImplEPKS_PPvS1_S3_PN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPKiPK11QMetaObject",
    "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi",
    "_ZN7QObject11deleteLaterEv",
    "_ZN6QMutex4lockEv",
    "_ZN6QMutex7tryLockEi",
    "_ZN6QMutex6unlockEv",
    "_ZN11QBasicMutex12lockInternalEv",
    "_ZN11QBasicMutex12lockInternalEi",
    "_ZN11QBasicMutex14unlockInternalEv",
    "_ZN14QReadWriteLock11lockForReadEv",
    "_ZN14QReadWriteLock14tryLockForReadEv",
    "_ZN14QReadWriteLock14tryLockForReadEi",
    "_ZN14QReadWriteLock12lockForWriteEv",
    "_ZN14QReadWriteLock15tryLockForWriteEv",
    "_ZN14QReadWriteLock15tryLockForWriteEi",
    "_ZN14QReadWriteLock6unlockEv",
    "_ZN14QWaitCondition4waitEP6QMutexm",
    "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer",
    "_ZN14QWaitCondition4waitEP14QReadWriteLockm",
    "_ZN14QWaitCondition4waitEP14QReadWriteLock14QDeadlineTimer",
    "_ZN14QWaitCondition7wakeOneEv",
    "_ZN14QWaitCondition7wakeAllEv",
    "_ZN7QThread5startENS_8PriorityE",
    "_ZN7QThread4waitEm",
    "_ZN7QThread4waitE14QDeadlineTimer",
    "_ZN11QThreadPool5startESt8functionIFvvEEi",
    "_ZN11QThreadPool8tryStartESt8functionIFvvEE",
    "_ZN11QThreadPool11waitForDoneEi",
    "_ZN24QAbstractEventDispatcher17filterNativeEventERK10QByteArrayPvPl",
    "_ZN16QCoreApplication15notifyInternal2EP7QObjectP6QEvent",
};
constexpr size_t kHookedCount = sizeof kHooked / sizeof kHooked[0];
std::atomic<void*> g_hooked[kHookedCount];

void ResolveHooked() {
  for (size_t i = 0; i < kHookedCount; ++i) g_hooked[i].store(dlsym(RTLD_NEXT, kHooked[i]), std::memory_order_relaxed);
}

// A function of the library after this binary: the one looked up at start,
// or (a call before that, from a library's initialiser) looked up now;
// without a guard variable (whose interception would order every caller
// after the first).
template <typename Fn>
class Next {
 public:
  explicit constexpr Next(const char* name) : name_(name) {}
  Fn get() {
    void* fn = fn_.load(std::memory_order_relaxed);
    if (!fn) {
      for (size_t i = 0; i < kHookedCount && !fn; ++i)
        if (std::strcmp(kHooked[i], name_) == 0) fn = g_hooked[i].load(std::memory_order_relaxed);
      if (!fn) fn = dlsym(RTLD_NEXT, name_);
      fn_.store(fn, std::memory_order_relaxed);
    }
    return reinterpret_cast<Fn>(fn);
  }

 private:
  const char* name_;
  std::atomic<void*> fn_{nullptr};
};

void* Offset(const volatile void* p, int n) {
  return const_cast<char*>(static_cast<const volatile char*>(p)) + n;
}
// A block's synchronisation objects, one and two bytes in, so that no lock or
// atomic at the block's own address is acquired with them: a posted event's
// and an X event's (or its queue node's).
void* EventSync(const volatile void* event) { return Offset(event, 1); }
void* XcbSync(const volatile void* event) { return Offset(event, 2); }

using ContextFn = void* (*)();
using WakeupFn = void (*)(void*);

// GLib is loaded with Qt (before any static initialiser of the binary runs)
// or not at all; neither function is called before this is.
struct Glib {
  Glib()
      : wakeup(reinterpret_cast<WakeupFn>(dlsym(RTLD_NEXT, "g_main_context_wakeup"))),
        thread_default(reinterpret_cast<ContextFn>(dlsym(RTLD_DEFAULT, "g_main_context_get_thread_default"))),
        global_default(reinterpret_cast<ContextFn>(dlsym(RTLD_DEFAULT, "g_main_context_default"))) {}
  WakeupFn wakeup;
  ContextFn thread_default;
  ContextFn global_default;
};

const Glib& Functions() {
  static const Glib glib;
  return glib;
}

// The thread the binary started on (Qt's main thread).
pthread_t g_main_thread = pthread_self();

// The context the calling thread's dispatcher runs: the main thread's is
// GLib's default one, a QThread's one of its own; a thread Qt did not start
// (a std::thread) has none.
void* ThreadContext() {
  const Glib& g = Functions();
  if (!g.thread_default || !g.global_default) return nullptr;
  if (void* context = g.thread_default()) return context;
  return pthread_equal(pthread_self(), g_main_thread) ? g.global_default() : nullptr;
}

// Addresses in a fixed open-addressed table, each with the thread that put
// it there, through relaxed atomics (which order nothing for the sanitizer).
class AddressTable {
 public:
  static constexpr size_t kSize = size_t{1} << 14;
  static constexpr size_t kProbes = 16;

  // The entry, or null when its neighbourhood is full.
  std::atomic<uintptr_t>* Insert(const volatile void* p, uintptr_t owner) {
    const auto key = reinterpret_cast<uintptr_t>(p);
    for (size_t i = 0, h = Hash(key); i < kProbes; ++i) {
      Entry& e = entries_[(h + i) & (kSize - 1)];
      uintptr_t expected = 0;
      if (e.key.compare_exchange_strong(expected, key, std::memory_order_relaxed)) {
        e.owner.store(owner, std::memory_order_relaxed);
        return &e.key;
      }
    }
    return nullptr;
  }
  // The owner of `p`'s entry (0 while it is being made), or -1 for none.
  intptr_t Find(const volatile void* p) const {
    const auto key = reinterpret_cast<uintptr_t>(p);
    for (size_t i = 0, h = Hash(key); i < kProbes; ++i) {
      const Entry& e = entries_[(h + i) & (kSize - 1)];
      if (e.key.load(std::memory_order_relaxed) == key)
        return static_cast<intptr_t>(e.owner.load(std::memory_order_relaxed));
    }
    return -1;
  }
  bool Contains(const volatile void* p) const { return Find(p) != -1; }
  // Gives `p`'s entry the owner `to` if its owner is `from`.
  bool SwapOwner(const volatile void* p, uintptr_t from, uintptr_t to) {
    const auto key = reinterpret_cast<uintptr_t>(p);
    for (size_t i = 0, h = Hash(key); i < kProbes; ++i) {
      Entry& e = entries_[(h + i) & (kSize - 1)];
      if (e.key.load(std::memory_order_relaxed) == key) return e.owner.compare_exchange_strong(from, to, std::memory_order_relaxed);
    }
    return false;
  }
  void Erase(const volatile void* p) {
    const auto key = reinterpret_cast<uintptr_t>(p);
    for (size_t i = 0, h = Hash(key); i < kProbes; ++i) {
      Entry& e = entries_[(h + i) & (kSize - 1)];
      if (e.key.load(std::memory_order_relaxed) != key) continue;
      // The owner first: an entry made again reads as being made until its
      // new owner is in.
      e.owner.store(0, std::memory_order_relaxed);
      uintptr_t expected = key;
      if (e.key.compare_exchange_strong(expected, 0, std::memory_order_relaxed)) return;
    }
  }

 private:
  struct Entry {
    std::atomic<uintptr_t> key{0};
    std::atomic<uintptr_t> owner{0};
  };
  static size_t Hash(uintptr_t key) { return static_cast<size_t>(((key >> 4) * 0x9E3779B97F4A7C15ull) >> 50); }
  Entry entries_[kSize];
};

// This thread's own non-zero tag in the tables.
uintptr_t Self() {
  static thread_local char tag;
  return reinterpret_cast<uintptr_t>(&tag);
}

// Candidates of posted events: blocks allocated inside an emit, an
// invokeMethod or a deleteLater, not yet handed over.
AddressTable g_candidates;
// The owner of a candidate while that thread releases it: a free on another
// thread waits for the release, which the sanitizer must not make on memory
// it is freeing at the same time.
constexpr uintptr_t kHandingOver = 1;
// Threads holding candidates not yet handed over.
std::atomic<int> g_posting_threads{0};
constexpr int kCandidates = 16;
struct Candidates {
  int scopes = 0;  // our posting calls open on this thread
  int count = 0;
  const volatile void* blocks[kCandidates];
};
thread_local Candidates t_candidates;

// The emits open on this thread, each with its sender and the frame of its
// begin callback: an emit whose sender was deleted meanwhile gets no end
// callback, and is closed once the thread runs above that frame again.
constexpr int kEmitDepth = 64;
struct Emits {
  int depth = 0;
  const void* senders[kEmitDepth];
  const void* frames[kEmitDepth];
};
thread_local Emits t_emits;

// Qt has posted what this thread made (its wake-up of the receiver), or the
// posting call ended without one: each candidate is released now and no
// delivery waits for it any more.
// All are released before any is let go: a delivery that waited for its
// event may free the arguments made after it.
void HandOverCandidates() {
  Candidates& c = t_candidates;
  for (int i = 0; i < c.count; ++i) {
    if (!g_candidates.SwapOwner(c.blocks[i], Self(), kHandingOver)) c.blocks[i] = nullptr;  // freed meanwhile
    else __tsan_release(EventSync(c.blocks[i]));
  }
  for (int i = 0; i < c.count; ++i) {
    if (c.blocks[i]) g_candidates.Erase(c.blocks[i]);
  }
  if (c.count > 0) g_posting_threads.fetch_sub(1, std::memory_order_relaxed);
  c.count = 0;
}

// Closes the emits that began below `frame` (they have returned).
void CloseEmitsBelow(const void* frame) {
  Emits& e = t_emits;
  while (e.depth > 0 && e.frames[e.depth - 1] < frame) --e.depth;
}

bool Posting() { return t_candidates.scopes > 0 || t_emits.depth > 0; }

void LeftPosting() {
  if (!Posting() && t_candidates.count > 0) HandOverCandidates();
}

struct PostingScope {
  PostingScope() { ++t_candidates.scopes; }
  ~PostingScope() {
    --t_candidates.scopes;
    CloseEmitsBelow(__builtin_frame_address(0));
    LeftPosting();
  }
  PostingScope(const PostingScope&) = delete;
  PostingScope& operator=(const PostingScope&) = delete;
};

// A thread that has just been given an X event by libxcb (the xcb plugin's
// reader thread, or libX11 on a thread of ours): what it allocates before it
// calls libxcb again (the node the plugin queues the event in, once its pool
// is used up) goes with the event, each block released on itself for its
// own free.
thread_local bool t_read_x_event = false;

// Only the first blocks of a posting call are candidates (Qt makes the event
// and its arguments first; a direct slot's own allocations may follow): a
// later event goes with its poster's wake-up of the receiving thread alone.
void AfterMalloc(const volatile void* block, size_t) {
  if (!block) return;
  if (t_read_x_event) __tsan_release(XcbSync(block));
  if (t_candidates.count == kCandidates) return;
  if (t_emits.depth > 0) CloseEmitsBelow(__builtin_frame_address(0));
  if (!Posting()) return;
  Candidates& c = t_candidates;
  if (c.count == 0) g_posting_threads.fetch_add(1, std::memory_order_relaxed);
  if (g_candidates.Insert(block, Self())) {
    c.blocks[c.count++] = block;
  } else if (c.count == 0) {
    g_posting_threads.fetch_sub(1, std::memory_order_relaxed);
  }
}

// A delivery of an event still a candidate of another thread waits (at most
// a second) until that thread has handed it over.
void WaitUntilHandedOver(const void* event) {
  intptr_t owner = g_candidates.Find(event);
  if (owner == -1 || owner == static_cast<intptr_t>(Self())) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (owner != -1 && owner != static_cast<intptr_t>(Self()) && std::chrono::steady_clock::now() < deadline) {
    sched_yield();
    owner = g_candidates.Find(event);
  }
}

// The event our code or Qt's other libraries send on this thread
// (QCoreApplication::sendEvent() and sendSpontaneousEvent() call
// notifyInternal2 through the PLT), and the one this thread delivers itself,
// until Qt calls back for it again.
thread_local const void* t_sent = nullptr;
thread_local const void* t_redelivered = nullptr;

// A delivery Qt Core makes of an event on the heap is one of a posted event:
// the events Qt Core sends itself (a child's, a timer's, a socket
// notifier's) are on the stack. Qt took the thread's queue under its lock
// before it.
bool Posted(const void* event) { return event != t_sent && __sanitizer_get_ownership(event); }

// Qt's QMetaCallEvent (a queued call): QEvent (its signal number in the
// tail), QAbstractMetaCallEvent's sender and semaphore, then the call and
// the copies of its arguments, their types after the pointers.
struct MetaCallEvent {
  void* vtable;
  void* d;
  uint16_t type;
  uint16_t flags;
  int signal_id;
  const void* sender;
  void* semaphore;
  void* slot_object;
  void** args;
  void* call_function;
  int nargs;
  uint16_t method_offset;
  uint16_t method_relative;
  char prealloc[3 * (sizeof(void*) + sizeof(int))];
};
const void* g_meta_call_vtable = nullptr;  // set while the binary starts
constexpr int kQString = 10;
constexpr int kQByteArray = 12;

// The handler of a queued call has returned: Qt now destroys its copies of
// the arguments, and a QString's or QByteArray's lets its shared data go
// with a release of the data's reference count (in Qt Core, unseen), which
// the last copy's free acquires (our code's copy, seen). That release is
// shown here, before Qt's.
void ReleaseSharedArguments(const void* event) {
  const auto* call = static_cast<const MetaCallEvent*>(event);
  if (!g_meta_call_vtable || call->vtable != g_meta_call_vtable || !call->args || call->nargs < 2) return;
  if (static_cast<const void*>(call->args) != call->prealloc && !__sanitizer_get_ownership(call->args)) return;
  const int* types = reinterpret_cast<const int*>(call->args + call->nargs);
  for (int i = 1; i < call->nargs; ++i) {
    if (types[i] != kQString && types[i] != kQByteArray) continue;
    const void* copy = call->args[i];
    void* data = copy ? *static_cast<void* const*>(copy) : nullptr;
    if (data && __sanitizer_get_ownership(data)) __tsan_release(data);  // the count is the data's first word
  }
}

using NotifyFn = bool (*)(void*, void*);
NotifyFn RealNotify();

// Qt's event-notify callback, before every delivery: the delivery acquires
// its own event (and, for a posted one, its own thread's queue), and is
// made here, so that what its handler did can be released before Qt
// destroys the event.
bool BeforeDelivery(void** data) {
  void* event = data[1];
  if (!event || event == t_redelivered || !RealNotify()) {
    t_redelivered = nullptr;
    return false;  // Qt goes on delivering the event
  }
  if (Posted(event)) {
    if (void* queue = ThreadContext()) __tsan_acquire(queue);
  }
  WaitUntilHandedOver(event);
  __tsan_acquire(EventSync(event));
  t_redelivered = event;
  const bool result = RealNotify()(data[0], event);
  t_redelivered = nullptr;
  ReleaseSharedArguments(event);
  *static_cast<bool*>(data[2]) = result;
  return true;
}

// QThreads our code started: finished() releases them for QThread::wait().
AddressTable g_threads;
void* ThreadSync(const void* thread) { return Offset(thread, 1); }
constexpr int kQThreadFinished = 4;  // its index, as the spy callbacks count

void BeforeEmit(void* sender, int signal, void**) {
  if (signal == kQThreadFinished && g_threads.Contains(sender)) __tsan_release(ThreadSync(sender));
  const void* frame = __builtin_frame_address(0);
  CloseEmitsBelow(frame);
  Emits& e = t_emits;
  if (e.depth == kEmitDepth) return;  // deeper ones count as the deepest
  e.senders[e.depth] = sender;
  e.frames[e.depth] = frame;
  ++e.depth;
}

void AfterEmit(void* sender, int) {
  Emits& e = t_emits;
  int open = e.depth;
  while (open > 0 && e.senders[open - 1] != sender) --open;
  if (open == 0) return;  // begun deeper than this thread keeps
  e.depth = open - 1;
  LeftPosting();
}

// Qt's QSignalSpyCallbackSet.
struct SignalSpyCallbacks {
  void (*signal_begin)(void*, int, void**);
  void (*slot_begin)(void*, int, void**);
  void (*signal_end)(void*, int);
  void (*slot_end)(void*, int);
};
SignalSpyCallbacks g_spy{&BeforeEmit, nullptr, &AfterEmit, nullptr};

// A free acquires the block's own release: only an X event and what its
// reader allocated before calling libxcb again have one.
void BeforeFree(const volatile void* block) {
  if (!block) return;
  if (g_posting_threads.load(std::memory_order_relaxed) > 0) {
    // A candidate freed before its thread handed it over (its delivery
    // waited its limit) is taken from that thread, or freed once that
    // thread's release of it is made.
    for (intptr_t owner = g_candidates.Find(block); owner != -1; owner = g_candidates.Find(block)) {
      if (owner == static_cast<intptr_t>(kHandingOver) || owner == 0) {
        sched_yield();
      } else if (g_candidates.SwapOwner(block, static_cast<uintptr_t>(owner), kHandingOver)) {
        g_candidates.Erase(block);
        break;
      }
    }
  }
  __tsan_acquire(XcbSync(block));
}

struct Install {
  Install() {
    ResolveHooked();
    Functions();  // GLib's too
    if (const void* vtable = dlsym(RTLD_DEFAULT, "_ZTV14QMetaCallEvent"))
      g_meta_call_vtable = static_cast<const char*>(vtable) + 2 * sizeof(void*);
    __sanitizer_install_malloc_and_free_hooks(&AfterMalloc, &BeforeFree);
    // QInternal::registerCallback(QInternal::EventNotifyCallback, ...), only
    // where Qt Core is loaded: the binary need not link it (nor see its headers).
    using Register = bool (*)(int, bool (*)(void**));
    constexpr int kEventNotifyCallback = 0;
    auto* reg = reinterpret_cast<Register>(
        dlsym(RTLD_DEFAULT, "_ZN9QInternal16registerCallbackENS_8CallbackEPFbPPvE"));
    if (reg) reg(kEventNotifyCallback, &BeforeDelivery);
    using RegisterSpy = void (*)(SignalSpyCallbacks*);
    auto* spy = reinterpret_cast<RegisterSpy>(
        dlsym(RTLD_DEFAULT, "_Z32qt_register_signal_spy_callbacksP21QSignalSpyCallbackSet"));
    if (spy) spy(&g_spy);
  }
};

const Install gInstall;

// Qt's QtPrivate::QSlotObjectBase: a reference count Qt keeps, and the one
// function that calls, compares and destroys.
struct SlotObject {
  using Impl = void (*)(int which, SlotObject* self, void* receiver, void** args, bool* ret);
  std::atomic<int> ref;
  Impl impl;
};
enum SlotOperation { kDestroy = 0, kCall = 1 };

// Our slot object around the caller's: its calls are released, its
// destruction acquires them.
struct WrappedSlot : SlotObject {
  SlotObject* inner;
};

// Where the wrapper and its functor were made: connect() orders that before
// any call (Qt hands the connection over under its own lock).
void* MadeSync(const void* wrapped) { return Offset(wrapped, 2); }

// Its calls, for its destruction.
void* CalledSync(const void* wrapped) { return Offset(wrapped, 3); }

void WrappedImpl(int which, SlotObject* self, void* receiver, void** args, bool* ret) {
  __tsan_acquire(MadeSync(self));
  auto* wrapped = static_cast<WrappedSlot*>(self);
  SlotObject* inner = wrapped->inner;
  if (which == kDestroy) {
    __tsan_acquire(CalledSync(wrapped));
    inner->impl(kDestroy, inner, nullptr, nullptr, nullptr);
    delete wrapped;
    return;
  }
  inner->impl(which, inner, receiver, args, ret);
  if (which == kCall) __tsan_release(CalledSync(wrapped));
}

SlotObject* Wrap(void* slot) {
  if (!slot) return nullptr;
  auto* wrapped = new WrappedSlot;
  wrapped->ref.store(1, std::memory_order_relaxed);
  wrapped->impl = &WrappedImpl;
  wrapped->inner = static_cast<SlotObject*>(slot);
  __tsan_release(MadeSync(wrapped));
  return wrapped;
}

}  // namespace

// Functions of Qt Core our code (and Qt's other libraries) call through the
// PLT; each calls the real one (RTLD_NEXT). The executable exports them
// (kv_sanitizer_hooks()).
// Aligned as a member function: our code takes the address of one
// (&QObject::deleteLater for a connection) as a pointer to member, whose
// lowest bit says "virtual".
#define KV_HOOK(ret, sym, params)                                                      \
  extern "C" __attribute__((visibility("default"), aligned(16))) ret sym##_hook params \
      __asm__(#sym);                                                                   \
  extern "C" ret sym##_hook params

// QMetaObject::invokeMethod with a functor (a template of Qt's headers, so
// called from our code through the PLT): Qt makes the event inside.
KV_HOOK(bool, _ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv,
        (void* object, void* slot, int type, void* ret)) {
  using Fn = bool (*)(void*, void*, int, void*);
  static Next<Fn> real("_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
  SlotObject* wrapped = Wrap(slot);
  PostingScope scope;
  return real.get()(object, wrapped, type, ret);
}

// QMetaObject::invokeMethod and QMetaMethod::invoke by name, with Qt's
// QGenericArgument (a data pointer and a type name, passed by value): Qt
// makes the event and copies the arguments inside.
struct GenericArgument {
  const void* data;
  const char* name;
};
using A = GenericArgument;

KV_HOOK(bool,
        _ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS7_S7_S7_S7_S7_S7_S7_S7_S7_,
        (void* object, const char* member, int type, A ret, A a0, A a1, A a2, A a3, A a4, A a5, A a6, A a7, A a8,
         A a9)) {
  using Fn = bool (*)(void*, const char*, int, A, A, A, A, A, A, A, A, A, A, A);
  static Next<Fn> real(
      "_ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS7_S7_"
      "S7_S7_S7_S7_S7_S7_S7_");
  PostingScope scope;
  return real.get()(object, member, type, ret, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9);
}

KV_HOOK(bool,
        _ZNK11QMetaMethod6invokeEP7QObjectN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS5_S5_S5_S5_S5_S5_S5_S5_S5_,
        (const void* method, void* object, int type, A ret, A a0, A a1, A a2, A a3, A a4, A a5, A a6, A a7, A a8,
         A a9)) {
  using Fn = bool (*)(const void*, void*, int, A, A, A, A, A, A, A, A, A, A, A);
  static Next<Fn> real(
      "_ZNK11QMetaMethod6invokeEP7QObjectN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS5_S5_S5_S5_S5_"
      "S5_S5_S5_S5_");
  PostingScope scope;
  return real.get()(method, object, type, ret, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9);
}

// QObject::connect of a functor or a member function (through connectImpl,
// returning its QMetaObject::Connection in memory the caller gives).
KV_HOOK(void*, _ZN7QObject11connectImplEPKS_PPvS1_S3_PN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPKiPK11QMetaObject,
        (void* connection, const void* sender, void** signal, const void* receiver, void** slot_ptr, void* slot, int type,
         const int* types, const void* meta)) {
  using Fn = void* (*)(void*, const void*, void**, const void*, void**, void*, int, const int*, const void*);
  static Next<Fn> real(
      "_ZN7QObject11connectImplEPKS_PPvS1_S3_PN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPKiPK11QMetaObject");
  return real.get()(connection, sender, signal, receiver, slot_ptr, Wrap(slot), type, types, meta);
}

KV_HOOK(void, _ZN16QCoreApplication9postEventEP7QObjectP6QEventi, (void* receiver, void* event, int priority)) {
  using Fn = void (*)(void*, void*, int);
  static Next<Fn> real("_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
  if (event) __tsan_release(EventSync(event));
  real.get()(receiver, event, priority);
}

KV_HOOK(void, _ZN7QObject11deleteLaterEv, (void* object)) {
  using Fn = void (*)(void*);
  static Next<Fn> real("_ZN7QObject11deleteLaterEv");
  PostingScope scope;
  real.get()(object);
}

extern "C" __attribute__((visibility("default"))) void g_main_context_wakeup(void* context) {
  const Glib& g = Functions();
  void* target = context ? context : (g.global_default ? g.global_default() : nullptr);
  if (target) __tsan_release(target);
  HandOverCandidates();
  if (g.wakeup) g.wakeup(context);
}

// An event our code or Qt's other libraries send.
KV_HOOK(bool, _ZN16QCoreApplication15notifyInternal2EP7QObjectP6QEvent, (void* receiver, void* event)) {
  const void* outer = t_sent;
  t_sent = event;
  const bool result = RealNotify()(receiver, event);
  t_sent = outer;
  return result;
}

namespace {
NotifyFn RealNotify() {
  static Next<NotifyFn> real("_ZN16QCoreApplication15notifyInternal2EP7QObjectP6QEvent");
  return real.get();
}
}  // namespace

// Locks: acquired once Qt has taken them, released before Qt lets them go.
KV_HOOK(void, _ZN6QMutex4lockEv, (void* mutex)) {
  static Next<void (*)(void*)> real("_ZN6QMutex4lockEv");
  real.get()(mutex);
  __tsan_acquire(mutex);
}

KV_HOOK(bool, _ZN6QMutex7tryLockEi, (void* mutex, int timeout)) {
  static Next<bool (*)(void*, int)> real("_ZN6QMutex7tryLockEi");
  const bool locked = real.get()(mutex, timeout);
  if (locked) __tsan_acquire(mutex);
  return locked;
}

KV_HOOK(void, _ZN6QMutex6unlockEv, (void* mutex)) {
  static Next<void (*)(void*)> real("_ZN6QMutex6unlockEv");
  __tsan_release(mutex);
  real.get()(mutex);
}

// QBasicMutex's slow paths (its fast ones are atomics in Qt's header,
// compiled into our code and seen).
KV_HOOK(void, _ZN11QBasicMutex12lockInternalEv, (void* mutex)) {
  static Next<void (*)(void*)> real("_ZN11QBasicMutex12lockInternalEv");
  real.get()(mutex);
  __tsan_acquire(mutex);
}

KV_HOOK(bool, _ZN11QBasicMutex12lockInternalEi, (void* mutex, int timeout)) {
  static Next<bool (*)(void*, int)> real("_ZN11QBasicMutex12lockInternalEi");
  const bool locked = real.get()(mutex, timeout);
  if (locked) __tsan_acquire(mutex);
  return locked;
}

KV_HOOK(void, _ZN11QBasicMutex14unlockInternalEv, (void* mutex)) {
  static Next<void (*)(void*)> real("_ZN11QBasicMutex14unlockInternalEv");
  __tsan_release(mutex);
  real.get()(mutex);
}

namespace {

// A read-write lock's writers release the lock, its readers one byte in:
// readers acquire the writers only, writers both.
void* ReadersSync(void* lock) { return Offset(lock, 1); }

// The read-write locks this thread holds for reading (unlock() does not say).
constexpr int kReadLocks = 16;
struct ReadLocks {
  int count = 0;
  void* locks[kReadLocks];
};
thread_local ReadLocks t_read_locks;

void ReadLocked(void* lock) {
  __tsan_acquire(lock);
  ReadLocks& r = t_read_locks;
  if (r.count < kReadLocks) r.locks[r.count] = lock;
  ++r.count;
}

void WriteLocked(void* lock) {
  __tsan_acquire(lock);
  __tsan_acquire(ReadersSync(lock));
}

// Whether this thread's last lock of `lock` was for reading (and forgets it).
bool TakeReadLock(void* lock) {
  ReadLocks& r = t_read_locks;
  for (int i = (r.count < kReadLocks ? r.count : kReadLocks) - 1; i >= 0; --i) {
    if (r.locks[i] != lock) continue;
    for (int j = i; j + 1 < r.count && j + 1 < kReadLocks; ++j) r.locks[j] = r.locks[j + 1];
    --r.count;
    return true;
  }
  return false;
}

}  // namespace

KV_HOOK(void, _ZN14QReadWriteLock11lockForReadEv, (void* lock)) {
  static Next<void (*)(void*)> real("_ZN14QReadWriteLock11lockForReadEv");
  real.get()(lock);
  ReadLocked(lock);
}

KV_HOOK(bool, _ZN14QReadWriteLock14tryLockForReadEv, (void* lock)) {
  static Next<bool (*)(void*)> real("_ZN14QReadWriteLock14tryLockForReadEv");
  const bool locked = real.get()(lock);
  if (locked) ReadLocked(lock);
  return locked;
}

KV_HOOK(bool, _ZN14QReadWriteLock14tryLockForReadEi, (void* lock, int timeout)) {
  static Next<bool (*)(void*, int)> real("_ZN14QReadWriteLock14tryLockForReadEi");
  const bool locked = real.get()(lock, timeout);
  if (locked) ReadLocked(lock);
  return locked;
}

KV_HOOK(void, _ZN14QReadWriteLock12lockForWriteEv, (void* lock)) {
  static Next<void (*)(void*)> real("_ZN14QReadWriteLock12lockForWriteEv");
  real.get()(lock);
  WriteLocked(lock);
}

KV_HOOK(bool, _ZN14QReadWriteLock15tryLockForWriteEv, (void* lock)) {
  static Next<bool (*)(void*)> real("_ZN14QReadWriteLock15tryLockForWriteEv");
  const bool locked = real.get()(lock);
  if (locked) WriteLocked(lock);
  return locked;
}

KV_HOOK(bool, _ZN14QReadWriteLock15tryLockForWriteEi, (void* lock, int timeout)) {
  static Next<bool (*)(void*, int)> real("_ZN14QReadWriteLock15tryLockForWriteEi");
  const bool locked = real.get()(lock, timeout);
  if (locked) WriteLocked(lock);
  return locked;
}

KV_HOOK(void, _ZN14QReadWriteLock6unlockEv, (void* lock)) {
  static Next<void (*)(void*)> real("_ZN14QReadWriteLock6unlockEv");
  __tsan_release(TakeReadLock(lock) ? ReadersSync(lock) : lock);
  real.get()(lock);
}

// A wait lets its lock go and takes it again, and returns after a wake-up,
// which releases the condition.
KV_HOOK(bool, _ZN14QWaitCondition4waitEP6QMutexm, (void* condition, void* mutex, unsigned long time)) {
  static Next<bool (*)(void*, void*, unsigned long)> real("_ZN14QWaitCondition4waitEP6QMutexm");
  __tsan_release(mutex);
  const bool woken = real.get()(condition, mutex, time);
  __tsan_acquire(mutex);
  __tsan_acquire(condition);
  return woken;
}

// QDeadlineTimer, passed by value (two 64-bit words).
struct DeadlineTimer {
  int64_t t1;
  unsigned t2;
  int type;
};

KV_HOOK(bool, _ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer, (void* condition, void* mutex, DeadlineTimer deadline)) {
  static Next<bool (*)(void*, void*, DeadlineTimer)> real("_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
  __tsan_release(mutex);
  const bool woken = real.get()(condition, mutex, deadline);
  __tsan_acquire(mutex);
  __tsan_acquire(condition);
  return woken;
}

KV_HOOK(bool, _ZN14QWaitCondition4waitEP14QReadWriteLockm, (void* condition, void* lock, unsigned long time)) {
  static Next<bool (*)(void*, void*, unsigned long)> real("_ZN14QWaitCondition4waitEP14QReadWriteLockm");
  const bool read = TakeReadLock(lock);
  __tsan_release(read ? ReadersSync(lock) : lock);
  const bool woken = real.get()(condition, lock, time);
  if (read) ReadLocked(lock); else WriteLocked(lock);
  __tsan_acquire(condition);
  return woken;
}

KV_HOOK(bool, _ZN14QWaitCondition4waitEP14QReadWriteLock14QDeadlineTimer,
        (void* condition, void* lock, DeadlineTimer deadline)) {
  static Next<bool (*)(void*, void*, DeadlineTimer)> real("_ZN14QWaitCondition4waitEP14QReadWriteLock14QDeadlineTimer");
  const bool read = TakeReadLock(lock);
  __tsan_release(read ? ReadersSync(lock) : lock);
  const bool woken = real.get()(condition, lock, deadline);
  if (read) ReadLocked(lock); else WriteLocked(lock);
  __tsan_acquire(condition);
  return woken;
}

KV_HOOK(void, _ZN14QWaitCondition7wakeOneEv, (void* condition)) {
  static Next<void (*)(void*)> real("_ZN14QWaitCondition7wakeOneEv");
  __tsan_release(condition);
  real.get()(condition);
}

KV_HOOK(void, _ZN14QWaitCondition7wakeAllEv, (void* condition)) {
  static Next<void (*)(void*)> real("_ZN14QWaitCondition7wakeAllEv");
  __tsan_release(condition);
  real.get()(condition);
}

// Threads: one our code starts releases itself as it finishes (its
// finished() signal), which a wait that saw it finish acquires.
KV_HOOK(void, _ZN7QThread5startENS_8PriorityE, (void* thread, int priority)) {
  static Next<void (*)(void*, int)> real("_ZN7QThread5startENS_8PriorityE");
  if (!g_threads.Contains(thread)) g_threads.Insert(thread, Self());
  real.get()(thread, priority);
}

KV_HOOK(bool, _ZN7QThread4waitEm, (void* thread, unsigned long time)) {
  static Next<bool (*)(void*, unsigned long)> real("_ZN7QThread4waitEm");
  const bool finished = real.get()(thread, time);
  if (finished) __tsan_acquire(ThreadSync(thread));
  return finished;
}

KV_HOOK(bool, _ZN7QThread4waitE14QDeadlineTimer, (void* thread, DeadlineTimer deadline)) {
  static Next<bool (*)(void*, DeadlineTimer)> real("_ZN7QThread4waitE14QDeadlineTimer");
  const bool finished = real.get()(thread, deadline);
  if (finished) __tsan_acquire(ThreadSync(thread));
  return finished;
}

// A function given to a thread pool acquires what its starter did before
// (Qt's queue of the pool, under its lock), on its own address (its
// captures are not read before that), and releases the pool when it
// returns; waitForDone() acquires it once every function has.
namespace {
void* PoolSync(void* pool) { return Offset(pool, 1); }

struct PoolFunction {
  void* pool;
  std::function<void()> function;
  void operator()() {
    __tsan_acquire(this);
    function();
    __tsan_release(PoolSync(pool));
  }
};

std::function<void()> Releasing(void* pool, std::function<void()> function) {
  std::function<void()> wrapped = PoolFunction{pool, std::move(function)};
  __tsan_release(wrapped.target<PoolFunction>());  // too large for the object: on the heap, where it stays
  return wrapped;
}
}  // namespace

KV_HOOK(void, _ZN11QThreadPool5startESt8functionIFvvEEi, (void* pool, std::function<void()> function, int priority)) {
  static Next<void (*)(void*, std::function<void()>, int)> real("_ZN11QThreadPool5startESt8functionIFvvEEi");
  real.get()(pool, Releasing(pool, std::move(function)), priority);
}

KV_HOOK(bool, _ZN11QThreadPool8tryStartESt8functionIFvvEE, (void* pool, std::function<void()> function)) {
  static Next<bool (*)(void*, std::function<void()>)> real("_ZN11QThreadPool8tryStartESt8functionIFvvEE");
  return real.get()(pool, Releasing(pool, std::move(function)));
}

KV_HOOK(bool, _ZN11QThreadPool11waitForDoneEi, (void* pool, int timeout)) {
  static Next<bool (*)(void*, int)> real("_ZN11QThreadPool11waitForDoneEi");
  const bool done = real.get()(pool, timeout);
  if (done) __tsan_acquire(PoolSync(pool));
  return done;
}

// A native event filter gets the X event the plugin read on its own thread.
KV_HOOK(bool, _ZN24QAbstractEventDispatcher17filterNativeEventERK10QByteArrayPvPl,
        (void* dispatcher, const void* type, void* message, long* result)) {
  static Next<bool (*)(void*, const void*, void*, long*)> real(
      "_ZN24QAbstractEventDispatcher17filterNativeEventERK10QByteArrayPvPl");
  if (message) __tsan_acquire(XcbSync(message));
  return real.get()(dispatcher, type, message, result);
}

namespace {

using EventFn = void* (*)(void*);

// libxcb comes with the xcb plugin, in the plugin's own scope: looked up
// there once the plugin calls.
EventFn Xcb(const char* name) {
  void* lib = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
  void* fn = lib ? dlsym(lib, name) : nullptr;
  if (lib) dlclose(lib);
  return reinterpret_cast<EventFn>(fn);
}

// Each X event is released on the thread that read it, for a native event
// filter's call and for its free; so is what that thread makes before its
// next call (above).
void Reading() { t_read_x_event = false; }

void* Released(void* event) {
  if (event) __tsan_release(XcbSync(event));
  t_read_x_event = event != nullptr;
  return event;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* xcb_wait_for_event(void* connection) {
  static const EventFn real = Xcb("xcb_wait_for_event");
  Reading();
  return Released(real(connection));
}

extern "C" __attribute__((visibility("default"))) void* xcb_poll_for_event(void* connection) {
  static const EventFn real = Xcb("xcb_poll_for_event");
  Reading();
  return Released(real(connection));
}

extern "C" __attribute__((visibility("default"))) void* xcb_poll_for_queued_event(void* connection) {
  static const EventFn real = Xcb("xcb_poll_for_queued_event");
  Reading();
  return Released(real(connection));
}

namespace {

using FdopendirFn = DIR* (*)(int);

DIR* RealFdopendir(int fd) {
  static const auto real = reinterpret_cast<FdopendirFn>(dlsym(RTLD_NEXT, "fdopendir"));
  return real(fd);
}

// A directory stream on a descriptor the run-time saw made (`fd` is its own).
DIR* StreamOn(int fd) {
  DIR* dir = RealFdopendir(fd);
  if (!dir) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return dir;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) DIR* opendir(const char* name) {
  // The flags glibc's own opendir() opens with.
  const int fd = open(name, O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return StreamOn(fd);
}

// The caller's descriptor was made unseen: the stream gets a new one, opened
// through the run-time, and the caller's is closed past the run-time (whose
// view of it is stale), as fdopendir() would close it with the stream.
extern "C" __attribute__((visibility("default"))) DIR* fdopendir(int fd) {
  char path[40];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  const int fresh = open(path, O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC);
  if (fresh < 0) return RealFdopendir(fd);  // not a directory, or no /proc: as glibc
  DIR* dir = StreamOn(fresh);
  if (dir) syscall(SYS_close, fd);
  return dir;
}

namespace {

// The file just made on an unseen descriptor, opened again through the
// run-time (same access, a new open file description at offset 0, which a
// new file loses nothing by); the unseen one is closed past the run-time.
int Reopened(int fd, int flags) {
  if (fd < 0) return fd;
  char path[40];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  const int fresh = open(path, O_RDWR | (flags & (O_APPEND | O_CLOEXEC | O_SYNC | O_DSYNC)));
  if (fresh < 0) return fd;  // no /proc: glibc's descriptor, as before
  syscall(SYS_close, fd);
  return fresh;
}

using MkostempFn = int (*)(char*, int);

int RealMkostemp(char* tmpl, int flags) {
  static const auto real = reinterpret_cast<MkostempFn>(dlsym(RTLD_NEXT, "mkostemp"));
  return real(tmpl, flags);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int mkostemp(char* tmpl, int flags) {
  return Reopened(RealMkostemp(tmpl, flags), flags);
}

extern "C" __attribute__((visibility("default"))) int mkstemp(char* tmpl) {
  return Reopened(RealMkostemp(tmpl, 0), 0);
}
