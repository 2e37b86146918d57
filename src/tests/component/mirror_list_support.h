// The mirror source list under a private Xvfb with two 1920x1080 monitors
// (left primary) and room on the right for the virtual display: windows of
// child processes made with x11rig, the model's signals counted on the main
// thread, waits that keep the Qt event loop turning.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QImage>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "component/mirror_menu/mirror_list/mirror_list_data.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "x11rig/test_client.h"

namespace mirrorlisttest {

constexpr uint32_t kRed = 0xff0000;
constexpr uint32_t kGreen = 0x00ff00;
constexpr uint32_t kBlue = 0x0000ff;

// A child process that only waits; ended by its pid.
class Sleeper {
 public:
  Sleeper() {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execlp("sleep", "sleep", "600", static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Sleeper() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Sleeper(const Sleeper&) = delete;
  Sleeper& operator=(const Sleeper&) = delete;
  uint32_t pid() const { return static_cast<uint32_t>(pid_); }

 private:
  pid_t pid_ = -1;
};

// Waits for the condition while the main thread's events are delivered.
template <typename Pred>
bool Pump(Pred&& pred, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  return testsupport::WaitFor(
      [&] {
        QCoreApplication::processEvents();
        return pred();
      },
      limit);
}

inline size_t LogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

// Delivers what is queued for the main thread now.
inline void Drain() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

// The model with its signals counted on the main thread.
struct Watched {
  explicit Watched(MirrorListData::TestHooks hooks = {}) : model(std::make_unique<MirrorListData>(std::move(hooks))) {
    QObject::connect(model.get(), &MirrorListData::SourceListChanged, &context, [this] {
      if (QThread::currentThread() != QCoreApplication::instance()->thread()) off_main = true;
      ++changed;
    });
    QObject::connect(model.get(), &MirrorListData::VirtualScreenStatusChange, &context, [this] { ++status_changed; });
  }

  // One rebuild asked for and its list received.
  bool Update() {
    const int before = changed;
    const size_t rebuilds = LogCount("get list use time: ");
    model->AsyncUpdateSource();
    return Pump([&] { return LogCount("get list use time: ") > rebuilds; }, std::chrono::seconds(60)) && (Drain(), true) && changed >= before;
  }

  std::shared_ptr<DataItem> Find(const QString& name) {
    for (const auto& item : model->GetSourceList()) {
      if (item->GetName() == name) return item;
    }
    return nullptr;
  }

  QStringList SelectedNames() {
    QStringList names;
    for (const auto& item : model->GetSelectedList()) names << item->GetName();
    return names;
  }

  QObject context;
  std::unique_ptr<MirrorListData> model;
  int changed = 0;
  int status_changed = 0;
  bool off_main = false;
};

}  // namespace mirrorlisttest
