// Faults the sanitizers must report in code that Qt runs, under QApplication
// (offscreen): `canary_qt <case> [clean]`. Cases: timer-leak, thread-leak,
// thread-race, signal-race, and the handlers of events a worker thread posts
// to the main thread: queued-slot-race, invoke-race, timer-event-race,
// delete-later-race; and copy-race <std|qt>, our buffer written by a worker
// while the main thread copies it, with std::string or with QByteArray (Qt
// Core's own copy, which the suppression file's called_from_lib: entry for
// Qt Core leaves unseen). With "clean" the same code runs without its fault and
// the program must end without any report; for the posted events that is the
// hand-over itself (the worker writes, then posts), the fault the worker's
// writing after it posted.
//
// Orderings Qt does not make must not be made for it either (thread builds):
// unrelated-emit (a worker's emit of a signal nobody receives orders nothing
// for another worker's functor; clean: the signal is received), later-free
// <slot|functor> (a worker reads what a queued handler wrote, after a free of
// its own; clean: the handler hands it back), and those Qt makes must be seen:
// busy-post (our own event posted while another thread keeps the main thread
// delivering), queued-argument and invoke-argument (a struct argument of a
// queued signal, or of invokeMethod by name, 300 rounds on a busy main
// thread; the fault another worker writing the struct while our copy
// constructor copies it), disconnect-destructor (our captured
// object's destructor, run by disconnect after another thread's call of the
// functor; the fault that thread writing after its call), lock <kind> (a
// counter of two threads under QMutexLocker, QMutex, QBasicMutex,
// QReadWriteLock; the fault the lock taken away), wait-condition (a result
// handed over under a QMutex and QWaitCondition), thread-wait (a QThread's
// result read after wait()) and pool-wait (a QThreadPool function's result
// read after waitForDone()); the faults read before the wait. Deliveries
// that order nothing but their own event: std-thread-send and timer-send (a
// child made on a std::thread, or in the main thread's timer handler, after
// another thread wrote and posted to the main thread: the fault reads what
// it wrote, clean it hands the write over itself), thread-object-emit
// (another thread's emit of a started QThread's unconnected signal before
// QThread::wait(); clean: that thread joined), loopless-post and
// loopless-emit (an event posted, a signal emitted to a std::thread that
// delivers them itself; the fault the poster writing after it posted), and
// shared-argument <string|bytes|variant> <idle|busy> (a queued argument
// whose emitter's copy lets its shared data go last; the fault the emitter
// writing the data after its emit).
#include <QApplication>
#include <QBasicMutex>
#include <QByteArray>
#include <QEvent>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QReadWriteLock>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QTimerEvent>
#include <QVariant>
#include <QWaitCondition>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

bool g_clean = false;
std::mutex g_mutex;
int g_shared = 0;  // written by two threads; the fault skips the mutex
// Set by the other thread before it touches g_shared: the main thread's
// writes then overlap the other thread's, whatever the timing.
std::atomic<bool> g_other_started{false};

// Allocations whose last pointer is dropped: some registers or stack slots
// may still hold one of them at exit, so several are made.
__attribute__((noinline)) void LeakBlocks(const char* where) {
  for (int i = 0; i < 16; ++i) {
    char* block = new char[4096];
    std::memset(block, i, 4096);
    std::fprintf(stderr, "%s: block %d at %p\n", where, i, static_cast<void*>(block));
    if (g_clean) delete[] block;
  }
}

__attribute__((noinline)) void TouchShared() {
  for (int i = 0; i < 10000; ++i) {
    if (g_clean) {
      std::lock_guard<std::mutex> lock(g_mutex);
      ++g_shared;
    } else {
      ++g_shared;
    }
  }
}

class LeakingThread : public QThread {
  void run() override { LeakBlocks("QThread::run"); }
};

class RacingThread : public QThread {
  void run() override {
    g_other_started = true;
    TouchShared();
  }
};

void TouchSharedOnceOtherStarted() {
  while (!g_other_started) QThread::yieldCurrentThread();
  TouchShared();
}

// Its slot runs on the thread that emits the signal.
class Receiver : public QObject {
  Q_OBJECT
 public slots:
  void OnPing() {
    g_other_started = true;
    TouchShared();
  }
};

class Sender : public QObject {
  Q_OBJECT
 signals:
  void Ping();
};

int TimerLeak(QApplication& app) {
  QTimer::singleShot(0, &app, [&app] {
    LeakBlocks("QTimer slot");
    app.quit();
  });
  return app.exec();
}

int ThreadLeak(QApplication& app) {
  LeakingThread thread;
  QObject::connect(&thread, &QThread::finished, &app, &QApplication::quit);
  QTimer::singleShot(0, &thread, [&thread] { thread.start(); });
  app.exec();
  thread.wait();
  return 0;
}

int ThreadRace() {
  RacingThread thread;
  thread.start();
  TouchSharedOnceOtherStarted();
  thread.wait();
  return 0;
}

// Handled on the emitting thread (a direct connection).
class EmittingThread : public QThread {
 public:
  explicit EmittingThread(Sender* sender) : sender_(sender) {}
  void run() override { emit sender_->Ping(); }

 private:
  Sender* sender_;
};

int SignalRace() {
  // Objects both threads use stay to the process end: Qt hands a finished
  // thread over to QThread::wait() through its own futex-based lock, which
  // ThreadSanitizer cannot see, so destroying them after wait() would look
  // like a race of its own.
  auto* sender = new Sender;
  auto* receiver = new Receiver;
  QObject::connect(sender, &Sender::Ping, receiver, &Receiver::OnPing, Qt::DirectConnection);
  EmittingThread thread(sender);
  thread.start();
  TouchSharedOnceOtherStarted();
  thread.wait();
  return 0;
}

// The shared counter, unguarded: ordered with the handler by the post alone.
__attribute__((noinline)) void TouchSharedUnguarded() {
  for (int i = 0; i < 10000; ++i) ++g_shared;
}

// A worker thread that touches the shared counter before it posts (clean)
// or after (the fault: nothing orders those writes with the handler's, which
// waits until they began, so that the handler cannot end first either).
template <typename Post>
std::thread PostFromWorker(Post post) {
  return std::thread([post] {
    if (g_clean) {
      TouchSharedUnguarded();
      post();
    } else {
      post();
      g_other_started = true;
      TouchSharedUnguarded();
    }
  });
}

// The main thread's handler of the posted event.
void HandleOnMainThread() {
  if (!g_clean) {
    while (!g_other_started) QThread::yieldCurrentThread();
  }
  TouchSharedUnguarded();
  QCoreApplication::quit();
}

// A slot of an object on the main thread, its signal emitted by the worker
// with the default connection (queued: the receiver is on another thread).
class QueuedReceiver : public QObject {
  Q_OBJECT
 public slots:
  void OnValue(int) { HandleOnMainThread(); }
};

class QueuedSender : public QObject {
  Q_OBJECT
 signals:
  void Value(int);
};

int QueuedSlotRace(QApplication& app) {
  QueuedSender sender;
  QueuedReceiver receiver;
  QObject::connect(&sender, &QueuedSender::Value, &receiver, &QueuedReceiver::OnValue);
  std::thread worker = PostFromWorker([&sender] { emit sender.Value(1); });
  app.exec();
  worker.join();
  return 0;
}

int InvokeRace(QApplication& app) {
  QObject target;
  // The functor owns a copy made on the worker (freed on the main thread).
  std::thread worker = PostFromWorker([&target] {
    const std::string label(64, 'x');
    QMetaObject::invokeMethod(&target, [label] {
      if (label.size() == 64) HandleOnMainThread();
    });
  });
  app.exec();
  worker.join();
  return 0;
}

// Its timer is started on the main thread once the worker asks for it.
class TimerTarget : public QObject {
 protected:
  void timerEvent(QTimerEvent* event) override {
    killTimer(event->timerId());
    HandleOnMainThread();
  }
};

int TimerEventRace(QApplication& app) {
  TimerTarget target;
  std::thread worker = PostFromWorker([&target] {
    QMetaObject::invokeMethod(&target, [&target] { target.startTimer(0); });
  });
  app.exec();
  worker.join();
  return 0;
}

class DeletedLater : public QObject {
 public:
  ~DeletedLater() override { HandleOnMainThread(); }
};

int DeleteLaterRace(QApplication& app) {
  auto* doomed = new DeletedLater;
  std::thread worker = PostFromWorker([doomed] { doomed->deleteLater(); });
  app.exec();
  worker.join();
  return 0;
}

// --- Orderings Qt does not make ---

int g_value = 0;  // written by one worker, read on the main thread
std::atomic<bool> g_written{false};

__attribute__((noinline)) void WriteValue() {
  for (int i = 0; i < 1000; ++i) g_value += i;
}

__attribute__((noinline)) int ReadValue() {
  int sum = 0;
  for (int i = 0; i < 1000; ++i) sum += g_value;
  return sum;
}

class Announcer : public QObject {
  Q_OBJECT
 signals:
  void Written();
};

class ValueReader : public QObject {
  Q_OBJECT
 public slots:
  void OnWritten() {
    std::fprintf(stderr, "value read: %d\n", ReadValue());
    QCoreApplication::quit();
  }
};

// Worker A writes and emits (received on the main thread only in the clean
// run); in the fault, worker B's functor reads on the main thread once A is
// done, ordered with A by nothing Qt does.
int UnrelatedEmit(QApplication& app) {
  Announcer announcer;
  ValueReader reader;
  if (g_clean) QObject::connect(&announcer, &Announcer::Written, &reader, &ValueReader::OnWritten);
  std::thread a([&announcer] {
    WriteValue();
    emit announcer.Written();
    g_written.store(true, std::memory_order_relaxed);
  });
  std::thread b;
  if (!g_clean) {
    b = std::thread([&reader] {
      while (!g_written.load(std::memory_order_relaxed)) std::this_thread::yield();
      QMetaObject::invokeMethod(&reader, [&reader] { reader.OnWritten(); });
    });
  }
  app.exec();
  a.join();
  if (b.joinable()) b.join();
  return 0;
}

// The handler on the main thread writes; the worker reads once it wrote,
// after freeing a string of its own. Clean: the handler hands its write back
// (a release the worker acquires). The handler runs once the worker's post
// has returned: a functor whose poster lets go of it last (after the call)
// would order the call before the poster's later code, as Qt's reference
// count does.
std::atomic<bool> g_handled{false};
std::atomic<bool> g_posted{false};

__attribute__((noinline)) void ReadAfterHandler() {
  std::fprintf(stderr, "handler wrote %d\n", g_shared);
}

void HandlerWrites() {
  while (!g_posted.load(std::memory_order_relaxed)) std::this_thread::yield();
  TouchSharedUnguarded();
  g_handled.store(true, g_clean ? std::memory_order_release : std::memory_order_relaxed);
}

void WaitForHandlerThenFreeAndRead() {
  auto label = std::make_unique<std::string>(64, 'y');
  while (!g_handled.load(g_clean ? std::memory_order_acquire : std::memory_order_relaxed))
    std::this_thread::yield();
  label.reset();
  ReadAfterHandler();
}

class HandlerReceiver : public QObject {
  Q_OBJECT
 public slots:
  void OnPing() { HandlerWrites(); }
};

int LaterFree(QApplication& app, bool functor) {
  Sender sender;
  HandlerReceiver receiver;
  QObject::connect(&sender, &Sender::Ping, &receiver, &HandlerReceiver::OnPing);
  std::thread worker([&] {
    if (functor) {
      QMetaObject::invokeMethod(&receiver, [] { HandlerWrites(); });
    } else {
      emit sender.Ping();
    }
    g_posted.store(true, std::memory_order_relaxed);
    WaitForHandlerThenFreeAndRead();
    QMetaObject::invokeMethod(&receiver, [] { QCoreApplication::quit(); });
  });
  app.exec();
  worker.join();
  return 0;
}

// --- Orderings Qt makes ---

// Keeps the main thread delivering posted calls (a few dozen waiting at
// any time) until told to stop.
class Flood {
 public:
  explicit Flood(QObject* target)
      : thread_([this, target] {
          while (!stop_.load(std::memory_order_relaxed)) {
            if (waiting_.load(std::memory_order_relaxed) > 32) {
              std::this_thread::yield();
              continue;
            }
            waiting_.fetch_add(1, std::memory_order_relaxed);
            QMetaObject::invokeMethod(target, [this] { waiting_.fetch_sub(1, std::memory_order_relaxed); });
          }
        }) {}
  ~Flood() {
    stop_.store(true, std::memory_order_relaxed);
    thread_.join();
  }
  Flood(const Flood&) = delete;
  Flood& operator=(const Flood&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> waiting_{0};
  std::thread thread_;
};

constexpr int kRounds = 300;

class PayloadEvent : public QEvent {
 public:
  static constexpr Type kType = static_cast<Type>(QEvent::User + 7);
  PayloadEvent() : QEvent(kType) {}
  int values[8] = {};
};

__attribute__((noinline)) int ReadPayload(const int* values) {
  int sum = 0;
  for (int i = 0; i < 8; ++i) sum += values[i];
  return sum;
}

class EventReceiver : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() != PayloadEvent::kType) return QObject::event(e);
    ReadPayload(static_cast<PayloadEvent*>(e)->values);
    if (++received_ == kRounds) HandleOnMainThread();
    return true;
  }

 private:
  int received_ = 0;
};

// Our own events posted while another thread keeps the main thread busy, so
// that Qt may deliver one before the poster's wake-up: each event, and what
// the worker wrote before posting the last, is handed over with it. The
// fault: the worker writes the counter after its last post.
int BusyPost(QApplication& app) {
  EventReceiver receiver;
  Flood flood(&receiver);
  std::thread worker = PostFromWorker([&receiver] {
    for (int round = 0; round < kRounds; ++round) {
      auto* event = new PayloadEvent;
      for (int i = 0; i < 8; ++i) event->values[i] = round + i;
      QCoreApplication::postEvent(&receiver, event);
    }
  });
  app.exec();
  worker.join();
  return 0;
}

// A queued signal's argument, copied by Qt on the emitting thread with our
// copy constructor.
struct Payload {
  Payload() = default;
  Payload(const Payload& other) { CopyPayload(other); }
  Payload& operator=(const Payload& other) {
    CopyPayload(other);
    return *this;
  }
  __attribute__((noinline)) void CopyPayload(const Payload& other) {
    for (int i = 0; i < 8; ++i) values[i] = other.values[i];
  }
  int values[8] = {};
};

}  // namespace
Q_DECLARE_METATYPE(Payload)
namespace {

class PayloadSender : public QObject {
  Q_OBJECT
 signals:
  void Sent(const Payload& payload);
};

class PayloadReceiver : public QObject {
  Q_OBJECT
 public slots:
  void OnSent(const Payload& payload) {
    ReadPayload(payload.values);
    if (++received_ == kRounds) QCoreApplication::quit();
  }

 private:
  int received_ = 0;
};

__attribute__((noinline)) void WritePayload(Payload& payload) {
  for (int round = 0; round < 2000; ++round)
    for (int i = 0; i < 8; ++i) payload.values[i] = round + i;
}

// Clean: 300 emits (or invokeMethod calls by name) of a fresh struct on a
// busy main thread. The fault: a second worker writes the struct the
// emitter passes while Qt copies it.
int QueuedArgument(QApplication& app, bool by_name) {
  qRegisterMetaType<Payload>();
  PayloadSender sender;
  PayloadReceiver receiver;
  QObject::connect(&sender, &PayloadSender::Sent, &receiver, &PayloadReceiver::OnSent);
  Flood flood(&receiver);
  Payload shared;
  std::atomic<bool> writing{false};
  std::thread writer;
  if (!g_clean) {
    writer = std::thread([&shared, &writing] {
      writing = true;
      WritePayload(shared);
    });
  }
  auto send = [&](const Payload& payload) {
    if (by_name) {
      QMetaObject::invokeMethod(&receiver, "OnSent", Qt::QueuedConnection, Q_ARG(Payload, payload));
    } else {
      emit sender.Sent(payload);
    }
  };
  std::thread emitter([&] {
    if (!g_clean) {
      while (!writing) std::this_thread::yield();
      for (int round = 0; round < kRounds; ++round) send(shared);
      return;
    }
    for (int round = 0; round < kRounds; ++round) {
      Payload payload;
      for (int i = 0; i < 8; ++i) payload.values[i] = round * i;
      send(payload);
    }
  });
  app.exec();
  emitter.join();
  if (writer.joinable()) writer.join();
  return 0;
}

// Captured by a functor connected to a signal another thread emits; its
// destructor, run by Qt once disconnect has let the connection go, writes
// what the functor's calls read and wrote.
struct Guard {
  Guard() = default;
  Guard(const Guard&) = default;
  ~Guard() {
    if (armed) DestroyGuard();
  }
  __attribute__((noinline)) void DestroyGuard() { TouchSharedUnguarded(); }
  void Touch() const { ++g_shared; }
  bool armed = false;
};

// The worker emits (the functor runs on it: a direct connection), then
// (the fault) goes on writing; the main thread disconnects once it emitted.
int DisconnectDestructor() {
  Sender sender;
  QObject context;
  Guard guard;
  guard.armed = true;
  const auto connection =
      QObject::connect(&sender, &Sender::Ping, &context, [guard] { guard.Touch(); }, Qt::DirectConnection);
  guard.armed = false;
  std::atomic<bool> emitted{false};
  std::thread worker([&] {
    emit sender.Ping();
    emitted.store(true, std::memory_order_relaxed);
    if (!g_clean) TouchSharedUnguarded();
  });
  while (!emitted.load(std::memory_order_relaxed)) std::this_thread::yield();
  QObject::disconnect(connection);
  worker.join();
  return 0;
}

// A counter two threads increment under one of Qt's locks (the fault: none).
enum class LockKind { kMutexLocker, kMutex, kBasicMutex, kReadWriteLock };

QMutex g_qmutex;
QBasicMutex g_basic_mutex;
QReadWriteLock g_rwlock;

__attribute__((noinline)) void CountUnderLock(LockKind kind) {
  for (int i = 0; i < 20000; ++i) {
    if (!g_clean) {
      ++g_shared;
      continue;
    }
    switch (kind) {
      case LockKind::kMutexLocker: {
        QMutexLocker lock(&g_qmutex);
        ++g_shared;
        break;
      }
      case LockKind::kMutex:
        g_qmutex.lock();
        ++g_shared;
        g_qmutex.unlock();
        break;
      case LockKind::kBasicMutex:
        g_basic_mutex.lock();
        ++g_shared;
        g_basic_mutex.unlock();
        break;
      case LockKind::kReadWriteLock:
        if (i % 4 == 0) {
          g_rwlock.lockForWrite();
          ++g_shared;
        } else {
          g_rwlock.lockForRead();
          if (g_shared < 0) std::abort();
        }
        g_rwlock.unlock();
        break;
    }
  }
}

int Lock(LockKind kind) {
  std::thread other([kind] { CountUnderLock(kind); });
  CountUnderLock(kind);
  other.join();
  std::fprintf(stderr, "counted %d\n", g_shared);
  return 0;
}

// The writer of a result to be waited for: in the fault, what ends it (and
// would hand the result over) waits until the main thread has read early.
std::atomic<bool> g_read_early{false};

void WriteResult() {
  g_other_started = true;
  TouchSharedUnguarded();
  if (!g_clean) {
    while (!g_read_early.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
}

void ReadEarly() {
  while (!g_other_started) std::this_thread::yield();
  ReadAfterHandler();
  g_read_early.store(true, std::memory_order_relaxed);
}

// A result handed over under a QMutex and a QWaitCondition (the fault: read
// before the wait, once the other thread began writing).
int WaitCondition() {
  QWaitCondition ready;
  bool done = false;
  std::thread producer([&] {
    WriteResult();
    QMutexLocker lock(&g_qmutex);
    done = true;
    ready.wakeAll();
  });
  if (g_clean) {
    {
      QMutexLocker lock(&g_qmutex);
      while (!done) ready.wait(&g_qmutex);
    }
    ReadAfterHandler();
  } else {
    ReadEarly();
  }
  producer.join();
  return 0;
}

class WritingThread : public QThread {
  void run() override { WriteResult(); }
};

int ThreadWait() {
  WritingThread thread;
  thread.start();
  if (g_clean) {
    thread.wait();
    ReadAfterHandler();
  } else {
    ReadEarly();
  }
  thread.wait();
  return 0;
}

// The pool's thread is made by a first function and kept (waitForDone()
// would end it), so that the second runs on a thread that was not started
// after what the main thread wrote before starting it.
int PoolWait() {
  std::atomic<bool> first_done{false};
  QThreadPool::globalInstance()->start([&first_done] { first_done.store(true, std::memory_order_release); });
  while (!first_done.load(std::memory_order_acquire)) std::this_thread::yield();
  while (QThreadPool::globalInstance()->activeThreadCount() != 0) std::this_thread::yield();
  TouchSharedUnguarded();
  QThreadPool::globalInstance()->start([] { WriteResult(); });
  if (g_clean) {
    QThreadPool::globalInstance()->waitForDone();
    ReadAfterHandler();
  } else {
    ReadEarly();
  }
  QThreadPool::globalInstance()->waitForDone();
  return 0;
}

// --- Deliveries that order nothing but their own event ---

// Worker A writes and posts to the main thread; a std::thread B then makes a
// child object (Qt sends its parent a ChildAdded event on B) and reads what
// A wrote. Nothing orders B after A's post: B has no queue of its own, and
// a sent event is not a posted one. Clean: A hands its write over itself.
int StdThreadSend(QApplication& app) {
  QObject target;
  std::thread a([&target] {
    WriteValue();
    QMetaObject::invokeMethod(&target, [] {});
    g_written.store(true, g_clean ? std::memory_order_release : std::memory_order_relaxed);
  });
  std::thread b([&app] {
    while (!g_written.load(g_clean ? std::memory_order_acquire : std::memory_order_relaxed)) std::this_thread::yield();
    QObject parent;
    new QObject(&parent);
    std::fprintf(stderr, "value read: %d\n", ReadValue());
    QMetaObject::invokeMethod(&app, [] { QCoreApplication::quit(); });
  });
  app.exec();
  a.join();
  b.join();
  return 0;
}

// The same on the main thread, inside a timer's handler: A posts to the
// main thread while the handler runs (its event waits in the queue), and
// the handler's ChildAdded delivery takes nothing from that queue.
int TimerHandlerSend(QApplication& app) {
  QObject target;
  std::atomic<bool> go{false};
  std::thread a([&] {
    while (!go.load(std::memory_order_relaxed)) std::this_thread::yield();
    WriteValue();
    QMetaObject::invokeMethod(&target, [] {});
    g_written.store(true, g_clean ? std::memory_order_release : std::memory_order_relaxed);
  });
  QTimer::singleShot(5, &target, [&go] {
    go.store(true, std::memory_order_relaxed);
    while (!g_written.load(g_clean ? std::memory_order_acquire : std::memory_order_relaxed)) std::this_thread::yield();
    QObject parent;
    new QObject(&parent);
    std::fprintf(stderr, "value read: %d\n", ReadValue());
    QCoreApplication::quit();
  });
  app.exec();
  a.join();
  return 0;
}

// A started QThread object's signal, emitted by another thread with nothing
// connected, orders nothing for QThread::wait(): the main thread reads what
// that thread wrote once the QThread has finished. Clean: it joins the
// writer first.
class NoteThread : public QThread {
  Q_OBJECT
 signals:
  void Note();

 protected:
  void run() override {
    while (!g_written.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
};

int ThreadObjectEmit() {
  NoteThread thread;
  thread.start();
  std::thread writer([&thread] {
    WriteValue();
    emit thread.Note();
    g_written.store(true, std::memory_order_relaxed);
  });
  thread.wait();
  if (g_clean) writer.join();
  std::fprintf(stderr, "value read: %d\n", ReadValue());
  if (writer.joinable()) writer.join();
  return 0;
}

// A queued argument whose shared data the emitter's copy lets go last: the
// emitter waits until Qt's copy is gone (after the slot), so that its own
// copy frees the data the slot read. Qt's reference count orders that.
// The fault: the emitter writes the shared characters after its emit.
enum class SharedKind { kString, kBytes, kVariant };

__attribute__((noinline)) int ReadText(const char16_t* text, int size) {
  int sum = 0;
  for (int i = 0; i < size; ++i) sum += text[i];
  return sum;
}

__attribute__((noinline)) void WriteText(char16_t* text, int size) {
  for (int round = 0; round < 50; ++round)
    for (int i = 0; i < size; ++i) text[i] = static_cast<char16_t>('a' + (round + i) % 26);
}

class SharedSender : public QObject {
  Q_OBJECT
 signals:
  void Text(const QString& text);
  void Bytes(const QByteArray& bytes);
  void Variant(const QVariant& value);
};

class SharedReceiver : public QObject {
  Q_OBJECT
 public slots:
  void OnText(const QString& text) { Received(ReadText(reinterpret_cast<const char16_t*>(text.constData()), text.size())); }
  void OnBytes(const QByteArray& bytes) { Received(ReadText(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)); }
  void OnVariant(const QVariant& value) {
    const auto* text = static_cast<const QString*>(value.constData());
    Received(ReadText(reinterpret_cast<const char16_t*>(text->constData()), text->size()));
  }

 private:
  void Received(int sum) {
    sum_ += sum;
    if (++received_ == kSharedRounds) QCoreApplication::quit();
  }
  int received_ = 0;
  int sum_ = 0;

 public:
  static constexpr int kSharedRounds = 50;
};

// One round: the argument made, emitted, our copy written (the fault), and
// let go once Qt's is.
template <typename Value, typename Emit>
void EmitShared(const Value& value, char16_t* text, int size, const QArrayData* data, Emit emit_value) {
  emit_value(value);
  if (!g_clean) WriteText(text, size);
  while (data->ref.isShared()) std::this_thread::yield();
}

int SharedArgument(QApplication& app, SharedKind kind, bool busy) {
  SharedSender sender;
  SharedReceiver receiver;
  QObject::connect(&sender, &SharedSender::Text, &receiver, &SharedReceiver::OnText);
  QObject::connect(&sender, &SharedSender::Bytes, &receiver, &SharedReceiver::OnBytes);
  QObject::connect(&sender, &SharedSender::Variant, &receiver, &SharedReceiver::OnVariant);
  std::unique_ptr<Flood> flood;
  if (busy) flood = std::make_unique<Flood>(&receiver);
  std::thread emitter([&] {
    for (int round = 0; round < SharedReceiver::kSharedRounds; ++round) {
      switch (kind) {
        case SharedKind::kString: {
          QString text(200, 'z');
          auto* chars = reinterpret_cast<char16_t*>(const_cast<QChar*>(text.constData()));
          EmitShared(text, chars, 200, text.data_ptr(), [&](const QString& v) { emit sender.Text(v); });
          break;
        }
        case SharedKind::kBytes: {
          QByteArray bytes(400, 'z');
          auto* chars = reinterpret_cast<char16_t*>(const_cast<char*>(bytes.constData()));
          EmitShared(bytes, chars, 200, bytes.data_ptr(), [&](const QByteArray& v) { emit sender.Bytes(v); });
          break;
        }
        case SharedKind::kVariant: {
          QVariant value(QString(200, 'z'));
          const auto* text = static_cast<const QString*>(value.constData());
          auto* chars = reinterpret_cast<char16_t*>(const_cast<QChar*>(text->constData()));
          EmitShared(value, chars, 200, const_cast<QString*>(text)->data_ptr(), [&](const QVariant& v) { emit sender.Variant(v); });
          break;
        }
      }
    }
  });
  app.exec();
  emitter.join();
  return 0;
}

// A receiver on a std::thread, which has no event loop (no wake-up, no queue
// the sanitizer is shown): it delivers its posted events itself, and only the
// hand-over of each event orders the poster's writes before its handler.
class LooplessReceiver : public QObject {
  Q_OBJECT
 public:
  bool event(QEvent* e) override {
    if (e->type() != PayloadEvent::kType) return QObject::event(e);
    ReadPayload(static_cast<PayloadEvent*>(e)->values);
    Handle();
    return true;
  }
  std::atomic<bool> handled{false};

 public slots:
  void OnValue(int) { Handle(); }

 private:
  void Handle() {
    if (!g_clean) {
      while (!g_other_started) std::this_thread::yield();
    }
    TouchSharedUnguarded();
    handled.store(true, std::memory_order_relaxed);
  }
};

// The worker posts an event (or emits a queued signal) to it, having written
// before (clean) or writing after (the fault).
int LooplessDelivery(bool by_emit) {
  QueuedSender sender;
  std::atomic<LooplessReceiver*> receiver{nullptr};
  std::thread delivering([&] {
    LooplessReceiver own;
    QObject::connect(&sender, &QueuedSender::Value, &own, &LooplessReceiver::OnValue);
    receiver.store(&own, std::memory_order_release);
    while (!own.handled.load(std::memory_order_relaxed)) {
      QCoreApplication::sendPostedEvents(&own);
      std::this_thread::yield();
    }
  });
  while (!receiver.load(std::memory_order_acquire)) std::this_thread::yield();
  LooplessReceiver* target = receiver.load(std::memory_order_acquire);
  std::thread worker = PostFromWorker([&sender, target, by_emit] {
    if (by_emit) {
      emit sender.Value(1);
    } else {
      auto* event = new PayloadEvent;
      for (int i = 0; i < 8; ++i) event->values[i] = i;
      QCoreApplication::postEvent(target, event);
    }
  });
  worker.join();
  delivering.join();
  return 0;
}

char g_buffer[256];

__attribute__((noinline)) void WriteBuffer() {
  for (int round = 0; round < 200; ++round)
    for (size_t i = 0; i < sizeof g_buffer; ++i) g_buffer[i] = static_cast<char>(round + i);
}

// The worker writes the buffer while the copies are made (the fault) or
// ends before them.
int CopyRace(bool through_qt) {
  std::thread writer([] {
    g_other_started = true;
    WriteBuffer();
  });
  if (g_clean) writer.join();
  while (!g_other_started) QThread::yieldCurrentThread();
  size_t copied = 0;
  for (int round = 0; round < 200; ++round) {
    if (through_qt) {
      const QByteArray copy(g_buffer, sizeof g_buffer);
      copied += static_cast<size_t>(copy.size());
    } else {
      const std::string copy(g_buffer, sizeof g_buffer);
      copied += copy.size();
    }
  }
  if (writer.joinable()) writer.join();
  std::fprintf(stderr, "%zu bytes copied\n", copied);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: %s timer-leak|thread-leak|thread-race|signal-race|queued-slot-race|invoke-race|"
                 "timer-event-race|delete-later-race|unrelated-emit|busy-post|queued-argument|invoke-argument|"
                 "disconnect-destructor|wait-condition|thread-wait|pool-wait [clean], or copy-race std|qt, "
                 "later-free slot|functor, lock mutex-locker|mutex|basic-mutex|read-write-lock [clean]\n",
                 argv[0]);
    return 2;
  }
  const std::string which = argv[1];
  g_clean = argc > 2 && std::string(argv[2]) == "clean";
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QApplication app(qt_argc, argv);
  if (which == "timer-leak") return TimerLeak(app);
  if (which == "thread-leak") return ThreadLeak(app);
  if (which == "thread-race") return ThreadRace();
  if (which == "signal-race") return SignalRace();
  if (which == "queued-slot-race") return QueuedSlotRace(app);
  if (which == "invoke-race") return InvokeRace(app);
  if (which == "timer-event-race") return TimerEventRace(app);
  if (which == "delete-later-race") return DeleteLaterRace(app);
  if (which == "unrelated-emit") return UnrelatedEmit(app);
  if (which == "later-free" && argc > 2) {
    g_clean = argc > 3 && std::string(argv[3]) == "clean";
    return LaterFree(app, std::string(argv[2]) == "functor");
  }
  if (which == "busy-post") return BusyPost(app);
  if (which == "queued-argument") return QueuedArgument(app, false);
  if (which == "invoke-argument") return QueuedArgument(app, true);
  if (which == "disconnect-destructor") return DisconnectDestructor();
  if (which == "lock" && argc > 2) {
    g_clean = argc > 3 && std::string(argv[3]) == "clean";
    const std::string kind = argv[2];
    if (kind == "mutex-locker") return Lock(LockKind::kMutexLocker);
    if (kind == "mutex") return Lock(LockKind::kMutex);
    if (kind == "basic-mutex") return Lock(LockKind::kBasicMutex);
    if (kind == "read-write-lock") return Lock(LockKind::kReadWriteLock);
  }
  if (which == "wait-condition") return WaitCondition();
  if (which == "thread-wait") return ThreadWait();
  if (which == "pool-wait") return PoolWait();
  if (which == "std-thread-send") return StdThreadSend(app);
  if (which == "timer-send") return TimerHandlerSend(app);
  if (which == "thread-object-emit") return ThreadObjectEmit();
  if (which == "loopless-post") return LooplessDelivery(false);
  if (which == "loopless-emit") return LooplessDelivery(true);
  if (which == "shared-argument" && argc > 3) {
    g_clean = argc > 4 && std::string(argv[4]) == "clean";
    const std::string kind = argv[2];
    const bool busy = std::string(argv[3]) == "busy";
    if (kind == "string") return SharedArgument(app, SharedKind::kString, busy);
    if (kind == "bytes") return SharedArgument(app, SharedKind::kBytes, busy);
    if (kind == "variant") return SharedArgument(app, SharedKind::kVariant, busy);
  }
  if (which == "copy-race" && argc > 2) {
    g_clean = argc > 3 && std::string(argv[3]) == "clean";
    return CopyRace(std::string(argv[2]) == "qt");
  }
  std::fprintf(stderr, "unknown case %s\n", which.c_str());
  return 2;
}

#include "canary_qt.moc"
