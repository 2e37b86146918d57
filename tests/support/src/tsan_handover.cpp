// Compiled into each test binary and each program the tests run of a
// thread-sanitizer build: makes Qt's hand-over of a posted event (a queued
// signal, a functor given to QMetaObject::invokeMethod, deleteLater, a
// postEvent) visible to ThreadSanitizer. Qt appends the event to the
// receiving thread's list under its own futex-based lock, which the
// sanitizer cannot see; then it wakes that thread's dispatcher, whose GLib
// context g_main_context_wakeup() wakes, on the posting thread. That call
// (which libQt5Core makes through its PLT, so the definition below takes it)
// releases the context, and every event Qt delivers on a thread (its notify
// callback, before the receiver's handler) acquires that thread's context:
// what the poster wrote before posting is ordered before the handler, and
// what it writes after is not. Timers are delivered on the thread that
// started them, so they need no hand-over.
//
// Qt's xcb plugin reads X events on a thread of its own (libxcb allocates and
// fills each), queues them through its own atomics and frees them on the main
// thread after handling. The plugin's calls of libxcb's event functions (made
// through its PLT) come here: each event is released on its reader thread
// before the plugin queues it, and acquired where it is freed (a free hook),
// so the plugin's frees are ordered after libxcb's writes while a thread of
// ours that keeps the event and reads it after the free is still reported.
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
#include <unistd.h>

#include <pthread.h>
#include <sys/syscall.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>

extern "C" {
void __tsan_acquire(void* addr);
void __tsan_release(void* addr);
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
}

namespace {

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

// The context the calling thread's dispatcher runs (Qt's main thread runs
// GLib's default one, its other threads one of their own each).
void* ThreadContext() {
  const Glib& g = Functions();
  if (!g.thread_default || !g.global_default) return nullptr;
  void* context = g.thread_default();
  return context ? context : g.global_default();
}

// Every signal emitted and every functor given to invokeMethod releases this
// before Qt posts its queued calls, and every queued call (a QMetaCallEvent)
// acquires it before it runs: a call Qt
// took from the list before its poster woke the receiving thread is still
// ordered after what the poster wrote before emitting.
char g_emits;

// QEvent::type() of Qt 5's QEvent (a pointer to its virtual table and to its
// private part, then the type), without Qt's headers: the binary need not
// see them.
constexpr unsigned short kMetaCallEvent = 43;  // QEvent::MetaCall
unsigned short EventType(const void* event) {
  return *reinterpret_cast<const unsigned short*>(static_cast<const char*>(event) + 2 * sizeof(void*));
}

// The other way: a functor given to QMetaObject::invokeMethod is freed by
// whichever of the poster and the receiving thread lets go of it last
// (Qt's own reference count). The queued call being delivered on this
// thread: once Qt frees its event (after the call), the thread's context
// releases its "calls done" object, which a poster acquires in the frees it
// makes right after it woke the thread (where it lets go of the functor).
thread_local const void* t_call = nullptr;
thread_local void* t_call_context = nullptr;
thread_local void* t_woken = nullptr;
thread_local int t_frees_after_wakeup = 0;
constexpr int kFreesAfterWakeup = 16;

void* CallsDone(void* context) { return static_cast<char*>(context) + 1; }

bool BeforeDelivery(void** data) {
  void* context = ThreadContext();
  if (context) __tsan_acquire(context);
  if (data[1] && EventType(data[1]) == kMetaCallEvent) {
    __tsan_acquire(&g_emits);
    t_call = data[1];
    t_call_context = context;
  }
  return false;  // Qt goes on delivering the event
}

void BeforeEmit(void*, int, void**) { __tsan_release(&g_emits); }

// Qt's QSignalSpyCallbackSet.
struct SignalSpyCallbacks {
  void (*signal_begin)(void*, int, void**);
  void (*slot_begin)(void*, int, void**);
  void (*signal_end)(void*, int);
  void (*slot_end)(void*, int);
};
SignalSpyCallbacks g_spy{&BeforeEmit, nullptr, nullptr, nullptr};

// An event's own synchronisation object: one byte in, so that no lock or
// atomic at the event's address is acquired with it.
void* EventSync(const volatile void* event) {
  return const_cast<char*>(static_cast<const volatile char*>(event)) + 1;
}

// Released by the plugin's reader thread whenever it calls libxcb again,
// after it queued what it read before (its queue's nodes included), and
// acquired by the main thread's frees, where the plugin frees them.
char g_xcb_reader;
std::atomic<bool> g_xcb_read{false};
pthread_t g_main_thread = pthread_self();

void BeforeFree(const volatile void* block) {
  if (!block) return;
  if (block == t_call) {
    t_call = nullptr;
    if (t_call_context) __tsan_release(CallsDone(t_call_context));
  }
  if (t_frees_after_wakeup > 0) {
    --t_frees_after_wakeup;
    __tsan_acquire(CallsDone(t_woken));
  }
  __tsan_acquire(EventSync(block));
  if (g_xcb_read.load(std::memory_order_relaxed) && pthread_equal(pthread_self(), g_main_thread))
    __tsan_acquire(&g_xcb_reader);
}

void AfterMalloc(const volatile void*, size_t) {}  // the run-time takes both hooks or none

struct Install {
  Install() {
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

}  // namespace

// QMetaObject::invokeMethod with a functor (a template of Qt's headers, so
// called from our code through the PLT): released like an emit, before Qt
// posts the call.
#define KV_INVOKE_METHOD_IMPL "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv"
extern "C" __attribute__((visibility("default"))) bool KvInvokeMethodImpl(void* object, void* slot, int type,
                                                                         void* ret) __asm__(KV_INVOKE_METHOD_IMPL);
extern "C" bool KvInvokeMethodImpl(void* object, void* slot, int type, void* ret) {
  using Fn = bool (*)(void*, void*, int, void*);
  static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, KV_INVOKE_METHOD_IMPL));
  __tsan_release(&g_emits);
  return real(object, slot, type, ret);
}

extern "C" __attribute__((visibility("default"))) void g_main_context_wakeup(void* context) {
  const Glib& g = Functions();
  void* target = context ? context : (g.global_default ? g.global_default() : nullptr);
  if (target) __tsan_release(target);
  if (g.wakeup) g.wakeup(context);
  if (target) {
    t_woken = target;
    t_frees_after_wakeup = kFreesAfterWakeup;
  }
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

void Reading() {
  __tsan_release(&g_xcb_reader);
  g_xcb_read.store(true, std::memory_order_relaxed);
}

void* Released(void* event) {
  if (event) __tsan_release(EventSync(event));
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
