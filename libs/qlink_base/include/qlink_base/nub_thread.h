// Threads, locks, atomics, clocks and error texts of the foundation layer.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <exception>
#include <string>

namespace nub {

// Atomic read-modify-write on a machine word (the whole long, despite the names).
class Atomic {
 public:
  // Compare-and-swap: true when *word held expected and now holds value.
  static bool exchange32(volatile long* word, long expected, long value);
  static long increment32(volatile long* word, long amount);
  static long increment32(volatile long* word);
  static long decrement32(volatile long* word);
};

// C-style wrappers of the system primitives; results are the system's.
void* createMutex();
void destoryMutex(void* mutex);
int waitMutex(void* mutex);
int releaseMutex(void* mutex);
void* createEvent();
void destoryEvent(void* event);
// timeoutMs < 0 waits without limit; otherwise until now + timeoutMs (wall clock).
int waitEvent(void* event, void* mutex, int timeoutMs);
int setEvent(void* event);
unsigned long createThreadKey();
int destoryThreadKey(unsigned long key);
int setThreadKeyValue(unsigned long key, void* value);
void* getTreadKeyValue(unsigned long key);
// Has end(arg) run when the calling thread ends (a Thread's before it stops
// counting as live), after the ends of lower stages. What the ends register
// meanwhile runs too.
void atThreadEnd(int stage, void (*end)(void*), void* arg);

void sleepMs(int ms);
// Wall clock, milliseconds since the epoch.
int64_t nowMs();
// Monotonic milliseconds.
int64_t clock();
// Kernel thread number of the calling thread.
uint32_t getThreadId();
int getProcessors();
int getLastError();
std::string getErrorStr(int error);

class Exception : public std::exception {
 public:
  // An empty message becomes the system's text for the code.
  Exception(int code, const std::string& message);
  ~Exception() override;
  const char* what() const noexcept override;
  int getCode() const { return code_; }
  const std::string& getMessage() const { return message_; }

 private:
  int code_;
  std::string message_;
};

class Mutex {
 public:
  Mutex();
  virtual ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;
  void lock();
  void unlock();

 protected:
  void* mutex_;
};

class Condition : public Mutex {
 public:
  Condition();
  ~Condition() override;
  // The caller holds the lock; returns the system result (0 woken).
  int wait(int timeoutMs);
  int signal();

 private:
  void* event_;
};

// Busy-waiting lock for short sections; not re-entrant.
class SpinLock {
 public:
  SpinLock() = default;
  virtual ~SpinLock();
  SpinLock(const SpinLock&) = delete;
  SpinLock& operator=(const SpinLock&) = delete;
  void lock();
  void unlock();

 private:
  volatile long word_ = 0;
};

template <typename L>
class ScopLock {
 public:
  explicit ScopLock(L& lock) : lock_(&lock) { lock_->lock(); }
  virtual ~ScopLock() { lock_->unlock(); }
  ScopLock(const ScopLock&) = delete;
  ScopLock& operator=(const ScopLock&) = delete;

 private:
  L* lock_;
};

// Base of the library's worker threads. The thread runs run(), then calls
// release(), which by default deletes the object. Threads are never joined.
class Thread {
 public:
  Thread();
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  virtual void run() = 0;
  virtual void release();

  // Throws Exception(-1, "pthread_create") when the system refuses.
  void start();

  // Waits until the live-thread count is 0, at most 30 sleeps of 100 ms.
  static void waitForAllQuit();
  // The same with the sleep supplied (called with 100 each round).
  static void waitForAllQuit(void (*sleep)(int ms));

  uint32_t getId() const { return id_; }
  pthread_t getHandle() const { return handle_; }

 private:
  static void* routine(void* self);

  uint32_t id_ = 0;
  pthread_t handle_ = 0;
};

}  // namespace nub
