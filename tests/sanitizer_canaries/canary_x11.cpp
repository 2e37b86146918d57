// Faults ThreadSanitizer must report in code that Qt's xcb platform calls, on
// the X server DISPLAY names: `canary_x11 <case> [clean]`. Cases:
// paint-race (a widget's paintEvent, delivered from the X server's expose,
// against a worker thread), filter-race (a native event filter, which Qt's
// xcb plugin calls, against a worker thread) and filter-keeps-event (a native
// event filter that keeps the xcb event's pointer for a worker thread, which
// reads it after the call: the event is libxcb's, written on the plugin's
// reader thread and freed by the plugin), and xlib-thread-race (a worker
// reads X events through libX11 on a display of its own, which orders
// nothing for the main thread's free; without Qt). With "clean" the same
// code runs without its fault (the filter reads the event during the call,
// as the program's mouse tracking does; the worker hands its write over)
// and the program must end without any report.
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QPaintEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// After Qt's headers, whose names its macros would take.
#include <X11/Xlib.h>

namespace {

bool g_clean = false;
std::mutex g_mutex;
int g_shared = 0;
std::atomic<bool> g_other_started{false};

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

class PaintedWidget : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    if (painted_) return;
    painted_ = true;
    while (!g_other_started) QThread::yieldCurrentThread();
    TouchShared();
    QCoreApplication::quit();
  }

 private:
  bool painted_ = false;
};

int PaintRace(QApplication& app) {
  std::thread worker([] {
    g_other_started = true;
    TouchShared();
  });
  PaintedWidget widget;
  widget.resize(200, 120);
  widget.show();
  app.exec();
  worker.join();
  return 0;
}

// Touches the shared counter for the first xcb event, while a worker does.
class RacingFilter : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, long*) override {
    if (type != "xcb_generic_event_t" || !message || seen_) return false;
    seen_ = true;
    while (!g_other_started) QThread::yieldCurrentThread();
    TouchShared();
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    return false;
  }

 private:
  bool seen_ = false;
};

int FilterRace(QApplication& app) {
  std::thread worker([] {
    g_other_started = true;
    TouchShared();
  });
  RacingFilter filter;
  app.installNativeEventFilter(&filter);
  QWidget widget;
  widget.resize(200, 120);
  widget.show();
  app.exec();
  worker.join();
  app.removeNativeEventFilter(&filter);
  return 0;
}

// The first xcb event the filter sees, for the worker: its pointer (the
// fault, passed on without any ordering) or a copy made during the call.
std::atomic<const void*> g_kept{nullptr};
// Set by the main thread once the event loop went on (the plugin has freed
// the kept event), again without ordering.
std::atomic<bool> g_moved_on{false};
xcb_generic_event_t g_copy{};
std::atomic<bool> g_copied{false};

__attribute__((noinline)) unsigned ReadKeptEvent(const void* event) {
  unsigned char bytes[32];
  std::memcpy(bytes, event, sizeof bytes);
  unsigned sum = 0;
  for (unsigned char b : bytes) sum += b;
  return sum;
}

class KeepingFilter : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, long*) override {
    if (type != "xcb_generic_event_t" || !message || seen_) return false;
    seen_ = true;
    if (g_clean) {
      // Read during the call, as the program's mouse tracking does.
      std::memcpy(&g_copy, message, offsetof(xcb_generic_event_t, full_sequence));
      g_copied = true;
    } else {
      g_kept.store(message, std::memory_order_relaxed);
    }
    return false;
  }

 private:
  bool seen_ = false;
};

int FilterKeepsEvent(QApplication& app) {
  KeepingFilter filter;
  app.installNativeEventFilter(&filter);
  std::atomic<bool> done{false};
  std::thread worker([&done] {
    unsigned sum = 0;
    if (g_clean) {
      while (!g_copied) std::this_thread::yield();
      sum = ReadKeptEvent(&g_copy);
    } else {
      while (!g_moved_on.load(std::memory_order_relaxed)) std::this_thread::yield();
      sum = ReadKeptEvent(g_kept.load(std::memory_order_relaxed));
    }
    std::fprintf(stderr, "event bytes sum to %u\n", sum);
    done = true;
  });
  QWidget widget;
  widget.resize(200, 120);
  widget.show();
  // Ticks on the main thread: the first after the filter kept an event lets
  // the worker read it; the program ends once the worker has.
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&done] {
    if (g_kept.load(std::memory_order_relaxed) || g_copied) g_moved_on.store(true, std::memory_order_relaxed);
    if (done) QCoreApplication::quit();
  });
  tick.start(20);
  app.exec();
  worker.join();
  app.removeNativeEventFilter(&filter);
  return 0;
}

// A worker that opens a display of its own, writes and asks libX11 for
// events (XPending reads through libxcb's event functions) orders nothing
// for the main thread, which frees a block of its own and then reads what
// the worker wrote. Clean: the worker hands its write over itself.
int g_value = 0;
std::atomic<bool> g_written{false};

__attribute__((noinline)) void WriteValue() {
  for (int i = 0; i < 1000; ++i) g_value += i;
}

__attribute__((noinline)) int ReadValue() {
  int sum = 0;
  for (int i = 0; i < 1000; ++i) sum += g_value;
  return sum;
}

int XlibThreadRace() {
  std::atomic<bool> opened{true};
  std::atomic<bool> read{false};
  std::thread worker([&] {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
      opened = false;
    } else {
      WriteValue();
      XPending(display);
    }
    g_written.store(true, g_clean ? std::memory_order_release : std::memory_order_relaxed);
    while (!read) std::this_thread::yield();
    if (display) XCloseDisplay(display);
  });
  auto block = std::make_unique<std::string>(64, 'x');
  while (!g_written.load(g_clean ? std::memory_order_acquire : std::memory_order_relaxed)) std::this_thread::yield();
  block.reset();
  std::fprintf(stderr, "value read: %d\n", ReadValue());
  read = true;
  worker.join();
  return opened ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s paint-race|filter-race|filter-keeps-event|xlib-thread-race [clean]\n", argv[0]);
    return 2;
  }
  const std::string which = argv[1];
  g_clean = argc > 2 && std::string(argv[2]) == "clean";
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::fprintf(stderr, "no DISPLAY\n");
    return 3;
  }
  if (which == "xlib-thread-race") return XlibThreadRace();
  qputenv("QT_QPA_PLATFORM", "xcb");
  int qt_argc = 1;
  QApplication app(qt_argc, argv);
  if (which == "paint-race") return PaintRace(app);
  if (which == "filter-race") return FilterRace(app);
  if (which == "filter-keeps-event") return FilterKeepsEvent(app);
  std::fprintf(stderr, "unknown case %s\n", which.c_str());
  return 2;
}
