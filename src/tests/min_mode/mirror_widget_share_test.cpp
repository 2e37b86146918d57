// The mirroring bar during a real share in the connected scene: pause and
// resume reach the screen-share service and are reported; stop (button or
// Return) ends the share at the receiver's video end and resets the bar.
#include <QKeyEvent>
#include <QLabel>

#include "component/button/custom_push_button.h"
#include "component/tooltips/tooltips.h"
#include "min_mode/mirror/mirror_widget.h"
#include "mirror/mirror_test_support.h"
#include "x11rig/xvfb_environment.h"

// Xlib's macro of the same name hides QEvent's.
#undef KeyPress

namespace {

using namespace mirror_test;

static auto* const kShareXvfb = x11rig::SharedXvfb(6400, 1440);

constexpr uint32_t kClientStopRequest = 3;

// Whether the button's style shows that picture.
bool Shows(MirrorWidget& bar, const char* button, const char* image) {
  return bar.findChild<CustomPushButton*>(button)->styleSheet().contains(QString("border-image: url(\"%1\")").arg(image));
}

bool HasTips(const QString& text) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* tips = qobject_cast<Tooltips*>(w);
    auto* label = tips ? tips->findChild<QLabel*>("label") : nullptr;
    if (label && label->text() == text) return true;
  }
  return false;
}

// The lines since the mark once the condition holds on them (the log is
// written behind the callers).
std::vector<std::string> LinesOnce(size_t mark, const std::function<bool(const std::vector<std::string>&)>& pred) {
  std::vector<std::string> lines;
  Pump([&] {
    lines = LinesSince(mark);
    return pred(lines);
  });
  return lines;
}

// The bar as the mini-mode window wires it, on the scene's controller and
// manager, with the Desktop share started.
struct SharingBar {
  ConnectedMirrorFixture& f;
  MirrorWidget bar;
  // Starts and stops as the main thread saw them: the service emits on the
  // share's thread, and these count behind the bar's own slots.
  int started = 0;
  int stopped = 0;

  explicit SharingBar(ConnectedMirrorFixture& fixture)
      : f(fixture) {
    bar.controller_ = f.GetController();
    emit bar.ControllerChange();
    // The service announced itself before the bar existed: route it as then.
    bar.OnServiceInitSuccess(ServiceClass(0));
    bar.SetMirrorManager(std::shared_ptr<MirrorManager>(&f.Manager(), [](MirrorManager*) {}));
    QObject::connect(f.Service().get(), &ScreenShareService::Started, &bar, [this] { ++started; });
    QObject::connect(f.Service().get(), &ScreenShareService::Stopped, &bar, [this] { ++stopped; });
  }
  ~SharingBar() { bar.controller_.reset(); }

  bool Start() {
    const int before = started;
    return f.Select({"Desktop 1"}) && f.Manager().StartMirror() &&
           Pump([&] { return started > before && f.Manager().IsMirroring(); }, 60s);
  }
};

TEST(MirrorWidgetShareTest, PauseAndResume) {
  InMirrorApp([] {
    ConnectedMirrorFixture f;
    ASSERT_TRUE(f.Connected());
    ASSERT_TRUE(f.WaitForList(0));
    SharingBar s(f);
    ASSERT_TRUE(s.Start());
    auto* pause = s.bar.findChild<CustomPushButton*>("pause");
    struct Step {
      const char* reported;
      const char* call;
      const char* tip;
      const char* image;
    };
    const Step steps[] = {{"off", "Controller call Pause", "Resume mirror", ":/image/resume@2x.png"},
                          {"on", "Controller call Resume", "Pause mirror", ":/image/pause@2x.png"}};
    for (const auto& step : steps) {
      SCOPED_TRACE(step.call);
      const size_t mark = ReadOwnLogSize();
      pause->click();
      const auto lines = LinesOnce(mark, [&](const std::vector<std::string>& l) {
        return !ReportedEvents(l, "click_pause_mirroring").empty() && IndexOf(l, step.call) != std::string::npos;
      });
      const auto reports = ReportedEvents(lines, "click_pause_mirroring");
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_EQ(Find(reports[0], "switch"), step.reported);
      EXPECT_NE(IndexOf(lines, step.call), std::string::npos);
      EXPECT_TRUE(HasTips(step.tip));
      EXPECT_TRUE(Shows(s.bar, "pause", step.image));
    }
    f.Manager().StopMirror();
    ASSERT_TRUE(Pump([&] { return s.stopped == 1; }, 60s));
  });
}

TEST(MirrorWidgetShareTest, StopByButtonAndByReturn) {
  InMirrorApp([] {
    ConnectedMirrorFixture f;
    ASSERT_TRUE(f.Connected());
    ASSERT_TRUE(f.WaitForList(0));
    SharingBar s(f);
    const std::function<void()> ways[] = {
        [&] { s.bar.findChild<CustomPushButton*>("exit")->click(); },
        [&] {
          QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
          QApplication::sendEvent(&s.bar, &press);
        },
    };
    int n = 0;
    for (const auto& stop : ways) {
      SCOPED_TRACE(n);
      ASSERT_TRUE(s.Start());
      s.bar.PauseMirror();
      const size_t stops_sent = f.VideoEnd().Count(kClientStopRequest);
      const size_t mark = ReadOwnLogSize();
      stop();
      ASSERT_TRUE(Pump([&] { return s.stopped == n + 1 && !f.Manager().IsMirroring(); }, 60s));
      const auto lines = LinesOnce(mark, [&](const std::vector<std::string>& l) {
        return !ReportedEvents(l, "end_mirror").empty() && IndexOf(l, "stop btn clicked") != std::string::npos;
      });
      EXPECT_NE(IndexOf(lines, "stop btn clicked"), std::string::npos);
      const auto reports = ReportedEvents(lines, "end_mirror");
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_EQ(Find(reports[0], "trigger_pos"), "toolbar");
      EXPECT_TRUE(testsupport::WaitFor([&] { return f.VideoEnd().Count(kClientStopRequest) > stops_sent; }, 30s))
          << "the receiver's video end is told to stop";
      EXPECT_TRUE(Shows(s.bar, "pause", ":/image/pause@2x.png")) << "Stopped resets the bar";
      EXPECT_TRUE(HasTips("Pause mirror"));
      ++n;
    }
  });
}

}  // namespace
