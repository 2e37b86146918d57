#include "qlink_base/nub_thread.h"

#include <sched.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/deps/log/nub_log.h"

namespace nub {

namespace {
// Threads of nub::Thread whose run() has not yet ended.
volatile long thread_size = 0;

struct ThreadEnd {
  int stage;
  void (*end)(void*);
  void* arg;
};
typedef std::vector<ThreadEnd> ThreadEnds;

void RunThreadEnds(void* value);

// Never deleted: threads may still end while the process's statics go.
pthread_key_t EndsKey() {
  static const pthread_key_t key = [] {
    pthread_key_t k = 0;
    pthread_key_create(&k, &RunThreadEnds);
    return k;
  }();
  return key;
}

// Also the key's destructor, which the system calls with the key cleared.
// An end that registers again (a destructor asking for its thread's value
// anew) is run in a later pass; what is left after a few goes back to the
// key, for the system's next round.
void RunThreadEnds(void* value) {
  for (int pass = 0; value && pass < 4; ++pass) {
    std::unique_ptr<ThreadEnds> ends(static_cast<ThreadEnds*>(value));
    std::stable_sort(ends->begin(), ends->end(),
                     [](const ThreadEnd& a, const ThreadEnd& b) { return a.stage < b.stage; });
    for (const ThreadEnd& e : *ends) e.end(e.arg);
    value = pthread_getspecific(EndsKey());
    pthread_setspecific(EndsKey(), nullptr);
  }
  if (value) pthread_setspecific(EndsKey(), value);
}

void RunOwnThreadEnds() {
  void* value = pthread_getspecific(EndsKey());
  if (!value) return;
  pthread_setspecific(EndsKey(), nullptr);
  RunThreadEnds(value);
}

const unsigned kSpinsBeforeYield = 64;

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield" ::: "memory");
#else
  asm volatile("" ::: "memory");
#endif
}
}  // namespace

bool Atomic::exchange32(volatile long* word, long expected, long value) {
  return __atomic_compare_exchange_n(word, &expected, value, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

long Atomic::increment32(volatile long* word, long amount) {
  long old = __atomic_load_n(word, __ATOMIC_SEQ_CST);
  while (!__atomic_compare_exchange_n(word, &old, old + amount, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST)) {
  }
  return old + amount;
}

long Atomic::increment32(volatile long* word) { return increment32(word, 1); }

long Atomic::decrement32(volatile long* word) { return increment32(word, -1); }

void* createMutex() {
  auto* m = new pthread_mutex_t;
  pthread_mutex_init(m, nullptr);
  return m;
}

void destoryMutex(void* mutex) {
  auto* m = static_cast<pthread_mutex_t*>(mutex);
  if (!m) return;
  pthread_mutex_destroy(m);
  delete m;
}

int waitMutex(void* mutex) { return pthread_mutex_lock(static_cast<pthread_mutex_t*>(mutex)); }

int releaseMutex(void* mutex) { return pthread_mutex_unlock(static_cast<pthread_mutex_t*>(mutex)); }

void* createEvent() {
  auto* c = new pthread_cond_t;
  pthread_cond_init(c, nullptr);
  return c;
}

void destoryEvent(void* event) {
  auto* c = static_cast<pthread_cond_t*>(event);
  if (!c) return;
  pthread_cond_destroy(c);
  delete c;
}

int waitEvent(void* event, void* mutex, int timeoutMs) {
  auto* c = static_cast<pthread_cond_t*>(event);
  auto* m = static_cast<pthread_mutex_t*>(mutex);
  if (timeoutMs < 0) return pthread_cond_wait(c, m);
  timeval now{};
  gettimeofday(&now, nullptr);
  timespec deadline{};
  deadline.tv_sec = now.tv_sec + timeoutMs / 1000;
  long nsec = now.tv_usec * 1000L + (timeoutMs % 1000) * 1000000L;
  deadline.tv_sec += nsec / 1000000000L;
  deadline.tv_nsec = nsec % 1000000000L;
  return pthread_cond_timedwait(c, m, &deadline);
}

int setEvent(void* event) { return pthread_cond_signal(static_cast<pthread_cond_t*>(event)); }

unsigned long createThreadKey() {
  pthread_key_t key = 0;
  pthread_key_create(&key, nullptr);
  return key;
}

int destoryThreadKey(unsigned long key) { return pthread_key_delete(static_cast<pthread_key_t>(key)); }

int setThreadKeyValue(unsigned long key, void* value) {
  return pthread_setspecific(static_cast<pthread_key_t>(key), value);
}

void* getTreadKeyValue(unsigned long key) { return pthread_getspecific(static_cast<pthread_key_t>(key)); }

void atThreadEnd(int stage, void (*end)(void*), void* arg) {
  auto* ends = static_cast<ThreadEnds*>(pthread_getspecific(EndsKey()));
  if (!ends) {
    ends = new ThreadEnds();
    pthread_setspecific(EndsKey(), ends);
  }
  ends->push_back(ThreadEnd{stage, end, arg});
}

void sleepMs(int ms) {
  if (ms <= 0) return;
  timespec left{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

int64_t nowMs() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  return static_cast<int64_t>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

int64_t clock() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

uint32_t getThreadId() { return static_cast<uint32_t>(::syscall(SYS_gettid)); }

int getProcessors() { return 1; }

int getLastError() { return errno; }

std::string getErrorStr(int error) {
  char buf[256];
  // GNU strerror_r: the text may be the buffer or a static string.
  const char* text = strerror_r(error, buf, sizeof buf);
  return text ? std::string(text) : std::string();
}

Exception::Exception(int code, const std::string& message)
    : code_(code), message_(message.empty() ? getErrorStr(code) : message) {}

Exception::~Exception() = default;

const char* Exception::what() const noexcept { return message_.c_str(); }

Mutex::Mutex() : mutex_(createMutex()) {}

Mutex::~Mutex() { destoryMutex(mutex_); }

void Mutex::lock() { waitMutex(mutex_); }

void Mutex::unlock() { releaseMutex(mutex_); }

Condition::Condition() : event_(createEvent()) {}

Condition::~Condition() { destoryEvent(event_); }

int Condition::wait(int timeoutMs) { return waitEvent(event_, mutex_, timeoutMs); }

int Condition::signal() { return setEvent(event_); }

SpinLock::~SpinLock() = default;

// Spins on a plain load with a pause, then yields the CPU: a holder that was
// preempted gets to run and release the lock.
void SpinLock::lock() {
  for (unsigned spins = 0;; ++spins) {
    if (__atomic_load_n(&word_, __ATOMIC_RELAXED) == 0 && Atomic::exchange32(&word_, 0, 1)) return;
    if (spins < kSpinsBeforeYield) {
      CpuRelax();
    } else {
      sched_yield();
    }
  }
}

void SpinLock::unlock() { __atomic_store_n(&word_, 0, __ATOMIC_RELEASE); }

Thread::Thread() = default;

Thread::~Thread() = default;

void Thread::release() { delete this; }

void Thread::start() {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // Nothing joins the library's threads: they free their resources on exit.
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t handle = 0;
  // Counted before it is created: a thread not yet scheduled must still hold
  // up waitForAllQuit, or it would run after the process's statics are gone.
  Atomic::increment32(&thread_size);
  // The new thread may end and release this object before pthread_create
  // returns, so it records its own handle.
  const int rc = pthread_create(&handle, &attr, &Thread::routine, this);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    Atomic::decrement32(&thread_size);
    throw Exception(-1, "pthread_create");
  }
}

void* Thread::routine(void* arg) {
  auto* self = static_cast<Thread*>(arg);
  self->handle_ = pthread_self();
  self->id_ = static_cast<uint32_t>(self->handle_);
  try {
    self->run();
  } catch (const std::exception& e) {
    NUB_LOG_INFO << "thread routine happen error: " << e.what();
  } catch (...) {
    NUB_LOG_INFO << "thread routine happen unknown error";
  }
  // While the thread still counts as live: waiting for all to quit also
  // waits for what its thread keeps.
  RunOwnThreadEnds();
  Atomic::decrement32(&thread_size);
  self->release();
  return nullptr;
}

void Thread::waitForAllQuit() { waitForAllQuit(&sleepMs); }

void Thread::waitForAllQuit(void (*sleep)(int ms)) {
  NUB_LOG_INFO << "thread size: " << __atomic_load_n(&thread_size, __ATOMIC_SEQ_CST);
  for (int i = 0; i < 30; ++i) {
    if (__atomic_load_n(&thread_size, __ATOMIC_SEQ_CST) == 0) break;
    sleep(100);
  }
  NUB_LOG_INFO << "thread size: " << __atomic_load_n(&thread_size, __ATOMIC_SEQ_CST);
}

}  // namespace nub
