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
#include <QApplication>
#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>

#include <atomic>
#include <cstdio>
#include <cstring>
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
                 "timer-event-race|delete-later-race [clean], or copy-race std|qt [clean]\n",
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
  if (which == "copy-race" && argc > 2) {
    g_clean = argc > 3 && std::string(argv[3]) == "clean";
    return CopyRace(std::string(argv[2]) == "qt");
  }
  std::fprintf(stderr, "unknown case %s\n", which.c_str());
  return 2;
}

#include "canary_qt.moc"
