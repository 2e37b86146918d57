// Runs the canary programs of a sanitizer build with the suite's sanitizer
// options and suppression files: each fault must be reported (the report on
// standard error, naming the canary's own function, and a failing exit), and
// each run without its fault must end clean. A suppression that matches our
// own code makes the first kind fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pulse_daemon/pulse_daemon.h"
#include "testsupport/child_process.h"
#include "x11rig/xvfb_environment.h"

namespace {

struct Canary {
  const char* name;
  const char* program;
  std::vector<std::string> args;
  bool needs_pulse;
  const char* report;    // the sanitizer's report line
  const char* function;  // the canary's function the report's stack must name
  bool NeedsDisplay() const { return std::string(program) == KV_CANARY_X11; }
};

void PrintTo(const Canary& c, std::ostream* os) { *os << c.name; }

constexpr const char* kLeak = "ERROR: LeakSanitizer: detected memory leaks";
constexpr const char* kRace = "WARNING: ThreadSanitizer: data race";
constexpr const char* kUseAfterFree = "WARNING: ThreadSanitizer: heap-use-after-free";

std::vector<Canary> Canaries() {
#if KV_CANARY_LEAKS
  return {
      {"LeakInQTimerSlot", KV_CANARY_QT, {"timer-leak"}, false, kLeak, "LeakBlocks"},
      {"LeakInQThreadRun", KV_CANARY_QT, {"thread-leak"}, false, kLeak, "LeakBlocks"},
      {"LeakInPulseStreamCallback", KV_CANARY_PULSE, {"leak"}, true, kLeak, "LeakBlocks"},
      {"LeakInStaticInitialiserOfSharedLibrary", KV_CANARY_LOAD, {}, false, kLeak, "LeakBlocksAtLoad"},
  };
#else
  return {
      {"RaceOfQThreadRunAndMainThread", KV_CANARY_QT, {"thread-race"}, false, kRace, "TouchShared"},
      {"RaceOfSlotOnOtherThreadAndMainThread", KV_CANARY_QT, {"signal-race"}, false, kRace, "TouchShared"},
      // Handlers of events posted by a worker: the clean runs hand the
      // worker's writes over through the post.
      {"RaceInQueuedSlot", KV_CANARY_QT, {"queued-slot-race"}, false, kRace, "TouchShared"},
      {"RaceInInvokeMethodFunctor", KV_CANARY_QT, {"invoke-race"}, false, kRace, "TouchShared"},
      {"RaceInTimerEvent", KV_CANARY_QT, {"timer-event-race"}, false, kRace, "TouchShared"},
      {"RaceInDeleteLaterDestructor", KV_CANARY_QT, {"delete-later-race"}, false, kRace, "TouchShared"},
      // Orderings Qt does not make: an emit nobody receives, and a poster's
      // free after a handler it did not wait for (clean: the handler is
      // received, or hands its write back).
      {"RaceOrderedOnlyByAnUnrelatedEmit", KV_CANARY_QT, {"unrelated-emit"}, false, kRace, "ReadValue"},
      // Neither a sent event (a child's ChildAdded, on a std::thread or in
      // the main thread's timer handler) takes anything from a queue another
      // thread posted to, nor does an emit of a started QThread's signal by
      // another thread order anything for QThread::wait(), nor libX11's
      // reading of X events on a thread of ours for the main thread's frees.
      {"RaceOrderedOnlyByAStdThreadsSentEvent", KV_CANARY_QT, {"std-thread-send"}, false, kRace, "ReadValue"},
      {"RaceOrderedOnlyByASentEventInTimerHandler", KV_CANARY_QT, {"timer-send"}, false, kRace, "ReadValue"},
      {"RaceOrderedOnlyByAnUnconnectedEmitOfQThread", KV_CANARY_QT, {"thread-object-emit"}, false, kRace,
       "ReadValue"},
      {"RaceOrderedOnlyByXlibThreadAndMainThreadsFree", KV_CANARY_X11, {"xlib-thread-race"}, false, kRace,
       "ReadValue"},
      {"RaceAfterQueuedSlotAndPostersFree", KV_CANARY_QT, {"later-free", "slot"}, false, kRace, "ReadAfterHandler"},
      {"RaceAfterInvokeMethodFunctorAndPostersFree", KV_CANARY_QT, {"later-free", "functor"}, false, kRace,
       "ReadAfterHandler"},
      // Orderings Qt makes (clean: no report): our event delivered by a busy
      // thread, perhaps before its poster's wake-up; a queued struct
      // argument; a captured object destroyed through disconnect after
      // another thread's call; Qt's locks and waits.
      {"RaceInHandlerOfEventPostedToBusyThread", KV_CANARY_QT, {"busy-post"}, false, kRace, "TouchShared"},
      // Handlers on a std::thread that delivers its posted events itself (no
      // queue of its own for the sanitizer): each event's own hand-over
      // alone, of a postEvent and of an emit.
      {"RaceInHandlerOfEventPostedToThreadWithoutLoop", KV_CANARY_QT, {"loopless-post"}, false, kRace, "TouchShared"},
      {"RaceInQueuedSlotOnThreadWithoutLoop", KV_CANARY_QT, {"loopless-emit"}, false, kRace, "TouchShared"},
      // A queued QString, QByteArray or QVariant whose shared data the
      // emitter's copy lets go last, after the slot read it, on an idle and
      // a busy main thread (the fault: the emitter writes the data after its
      // emit).
      {"RaceOnQueuedQStringsData", KV_CANARY_QT, {"shared-argument", "string", "idle"}, false, kRace, "ReadText"},
      {"RaceOnQueuedQStringsDataBusy", KV_CANARY_QT, {"shared-argument", "string", "busy"}, false, kRace, "ReadText"},
      {"RaceOnQueuedQByteArraysData", KV_CANARY_QT, {"shared-argument", "bytes", "idle"}, false, kRace, "ReadText"},
      {"RaceOnQueuedQByteArraysDataBusy", KV_CANARY_QT, {"shared-argument", "bytes", "busy"}, false, kRace,
       "ReadText"},
      {"RaceOnQueuedQVariantsData", KV_CANARY_QT, {"shared-argument", "variant", "idle"}, false, kRace, "ReadText"},
      {"RaceOnQueuedQVariantsDataBusy", KV_CANARY_QT, {"shared-argument", "variant", "busy"}, false, kRace,
       "ReadText"},
      {"RaceInOurCopyOfQueuedArgument", KV_CANARY_QT, {"queued-argument"}, false, kRace, "CopyPayload"},
      {"RaceInOurCopyOfInvokeMethodArgument", KV_CANARY_QT, {"invoke-argument"}, false, kRace, "CopyPayload"},
      {"RaceInOurDestructorRunByDisconnect", KV_CANARY_QT, {"disconnect-destructor"}, false, kRace, "DestroyGuard"},
      {"CounterRaceWithoutQMutexLocker", KV_CANARY_QT, {"lock", "mutex-locker"}, false, kRace, "CountUnderLock"},
      {"CounterRaceWithoutQMutex", KV_CANARY_QT, {"lock", "mutex"}, false, kRace, "CountUnderLock"},
      {"CounterRaceWithoutQBasicMutex", KV_CANARY_QT, {"lock", "basic-mutex"}, false, kRace, "CountUnderLock"},
      {"CounterRaceWithoutQReadWriteLock", KV_CANARY_QT, {"lock", "read-write-lock"}, false, kRace,
       "CountUnderLock"},
      {"RaceWithoutQWaitCondition", KV_CANARY_QT, {"wait-condition"}, false, kRace, "ReadAfterHandler"},
      {"RaceWithoutQThreadWait", KV_CANARY_QT, {"thread-wait"}, false, kRace, "ReadAfterHandler"},
      {"RaceWithoutQThreadPoolWaitForDone", KV_CANARY_QT, {"pool-wait"}, false, kRace, "ReadAfterHandler"},
      // Under the xcb platform: a paint handler the X server's expose
      // drives, and an xcb event a native event filter kept for a worker,
      // read after Qt's plugin freed it.
      {"RaceInPaintEventOnXcb", KV_CANARY_X11, {"paint-race"}, false, kRace, "TouchShared"},
      // Called by the plugin itself: an entry naming the plugin's module
      // hides it.
      {"RaceInNativeEventFilterOnXcb", KV_CANARY_X11, {"filter-race"}, false, kRace, "TouchShared"},
      {"NativeEventFilterKeepsXcbEvent", KV_CANARY_X11, {"filter-keeps-event"}, false, kUseAfterFree,
       "ReadKeptEvent"},
      // Our buffer copied by our own code while a worker writes it.
      {"RaceOfOurWriteAndOurCopy", KV_CANARY_QT, {"copy-race", "std"}, false, kRace, "WriteBuffer"},
      {"RaceOfTwoProducersOfOneQueue", KV_CANARY_QUEUE, {}, false, kRace, "moodycamel::ReaderWriterQueue"},
      {"RaceOfTwoThreadsOnOneDirectoryStream", KV_CANARY_DIR, {}, false, kRace, "CloseStream"},
      // Also on a temporary file's descriptor, whose number another thread
      // used before it was closed unseen: the clean run takes that for no race.
      {"RaceOfTwoThreadsOnOneTemporaryFile", KV_CANARY_DIR, {"temp-file"}, false, kRace, "CloseFile"},
      {"RaceInPulseStreamCallback", KV_CANARY_PULSE, {"race"}, true, kRace, "TouchShared"},
  };
#endif
}

class SanitizerCanary : public ::testing::TestWithParam<Canary> {
 protected:
  void SetUp() override {
    // The suite's sanitizer options, when the test runs outside CTest.
    const std::string env = KV_CANARY_SANITIZER_ENV;
    const auto eq = env.find('=');
    if (eq != std::string::npos) setenv(env.substr(0, eq).c_str(), env.substr(eq + 1).c_str(), 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("PULSE_SOURCE", (std::string(pulsetest::kSinkName) + ".monitor").c_str(), 1);
  }

  static testsupport::ChildResult Run(const Canary& c, bool clean) {
    std::vector<std::string> argv{c.program};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    if (clean) argv.push_back("clean");
    return testsupport::ChildProcess::Spawn(argv)->Wait();
  }
};

// The tests' private PulseAudio daemon for a canary that records from it
// (PULSE_SERVER points the canary at it), ended with the test. A daemon that
// cannot start fails the test: a canary never skips.
class CanaryPulse {
 public:
  explicit CanaryPulse(bool wanted) {
    if (wanted) daemon_.SetUp();
  }
  ~CanaryPulse() { daemon_.TearDown(); }
  CanaryPulse(const CanaryPulse&) = delete;
  CanaryPulse& operator=(const CanaryPulse&) = delete;
  const pulsetest::PulseDaemonEnvironment& daemon() const { return daemon_; }

 private:
  pulsetest::PulseDaemonEnvironment daemon_;
};

// A private Xvfb for a canary that runs Qt's xcb platform (DISPLAY points
// the canary at it), ended with the test. One that cannot start fails the
// test, as the sound daemon does.
class CanaryDisplay {
 public:
  explicit CanaryDisplay(bool wanted) : wanted_(wanted) {
    if (wanted_) xvfb_.SetUp();
  }
  ~CanaryDisplay() {
    if (wanted_) xvfb_.TearDown();
  }
  CanaryDisplay(const CanaryDisplay&) = delete;
  CanaryDisplay& operator=(const CanaryDisplay&) = delete;
  bool running() const { return x11rig::XvfbEnvironment::Instance() == &xvfb_; }

 private:
  bool wanted_;
  x11rig::XvfbEnvironment xvfb_;
};

// What a canary needs, started for one test: a missing one fails it.
#define KV_CANARY_NEEDS(c)                                                    \
  CanaryPulse pulse((c).needs_pulse);                                         \
  if ((c).needs_pulse) {                                                      \
    ASSERT_TRUE(pulse.daemon().available()) << pulse.daemon().failure();      \
  }                                                                           \
  CanaryDisplay display((c).NeedsDisplay());                                  \
  ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "Xvfb did not start";   \
  if ((c).NeedsDisplay()) {                                                   \
    ASSERT_TRUE(display.running()) << "Xvfb did not start";                   \
  }

TEST_P(SanitizerCanary, FaultIsReported) {
  const Canary& c = GetParam();
  KV_CANARY_NEEDS(c);
  const auto result = Run(c, false);
  EXPECT_FALSE(result.Ok()) << result.err;
  EXPECT_NE(result.exit_code, 3) << "the canary could not set up its fault:\n" << result.err;
  EXPECT_NE(result.err.find(c.report), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(c.function), std::string::npos) << result.err;
}

TEST_P(SanitizerCanary, WithoutFaultRunsClean) {
  const Canary& c = GetParam();
  KV_CANARY_NEEDS(c);
  const auto result = Run(c, true);
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << ", signal " << result.signal << "\n" << result.err;
  EXPECT_EQ(result.err.find("Sanitizer"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("runtime error"), std::string::npos) << result.err;
}

#if !KV_CANARY_LEAKS
// What the suppression file cannot see: Qt Core's accesses through the
// run-time's interceptors are ignored (called_from_lib:libQt5Core.so.5), so
// our buffer written while Qt copies it (QByteArray's constructor) raises no
// report, where the same copy with std::string does (the canary above). Once
// a narrower entry shows it, this test fails: it becomes a canary then.
TEST(SanitizerLimit, OurBufferWrittenWhileQtCopiesItIsNotReported) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string env = KV_CANARY_SANITIZER_ENV;
  const auto eq = env.find('=');
  if (eq != std::string::npos) setenv(env.substr(0, eq).c_str(), env.substr(eq + 1).c_str(), 0);
  const auto result = testsupport::ChildProcess::Spawn({KV_CANARY_QT, "copy-race", "qt"})->Wait();
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << ", signal " << result.signal << "\n" << result.err;
  EXPECT_EQ(result.err.find("ThreadSanitizer"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("bytes copied"), std::string::npos) << result.err;
}
#endif

INSTANTIATE_TEST_SUITE_P(Canaries, SanitizerCanary, ::testing::ValuesIn(Canaries()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
