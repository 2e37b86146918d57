// Translucent windows on an X server without and with a compositing manager
// (xcompmgr): without one a dialog is masked to its rounded frame, so the
// screen around it shows what lies beneath rather than black; with one the
// mask goes and the shadow is drawn. Under one that casts shadows itself
// (xcompmgr -c) no square dark box surrounds the frame, however the window
// came to the screen.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <QX11Info>
#include <cstdlib>
#include <memory>
#include <vector>

#include "component/window_shape.h"
#include "interrupt_dialog/code_verify/code_verify_dialog.h"
#include "interrupt_dialog/feedback/question_feedback_dialog.h"
#include "interrupt_dialog/interrupt_widget_dialog.h"
#include "testsupport/child_process.h"
#include "testsupport/widget_support.h"
#include "testsupport/work_area_xvfb.h"
#include "x11rig/xvfb_environment.h"

static auto* const kShapeXvfb = testsupport::SharedWorkAreaXvfb();

namespace shape_test {

constexpr int kShapeWait = 10000;

// The filter once per binary, as the program installs it at start.
void InstallOnce() {
  static const bool installed = [] {
    component::KeepTranslucentWindowsShaped(qApp);
    return true;
  }();
  (void)installed;
}

std::unique_ptr<InterruptWidgetDialog> ShownDialog() {
  auto dialog = std::make_unique<InterruptWidgetDialog>();
  dialog->SetTitle(QStringLiteral("Export logs"));
  dialog->SetDescription(QStringLiteral("The logs are saved on the desktop."), Qt::AlignHCenter);
  dialog->SetMainButtonText(QStringLiteral("OK"), Qt::white, kBlueSeries);
  dialog->show();
  return dialog;
}

// The frame's white rectangle in the dialog's coordinates.
QRect FrameRect(QWidget& dialog) {
  auto* frame = dialog.findChild<QWidget*>(QStringLiteral("root_widget"));
  return frame ? QRect(frame->mapTo(&dialog, QPoint()), frame->size()) : QRect();
}

// Whether a window manager owns the screen's WM_S0 selection.
bool WindowManagerRunning() {
  xcb_connection_t* connection = QX11Info::connection();
  static const char kName[] = "WM_S0";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof(kName) - 1, kName), nullptr);
  if (!atom) return false;
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
  std::free(atom);
  const bool running = owner && owner->owner != XCB_WINDOW_NONE;
  std::free(owner);
  return running;
}

QColor RootColor() {
  return QColor((x11rig::kRootColor >> 16) & 0xff, (x11rig::kRootColor >> 8) & 0xff, x11rig::kRootColor & 0xff);
}

// Within the faint shadow the frame casts itself; the compositor's box is
// three quarters black.
bool NearlyRoot(const QColor& c) {
  const QColor root = RootColor();
  return std::abs(c.red() - root.red()) <= 16 && std::abs(c.green() - root.green()) <= 16 &&
         std::abs(c.blue() - root.blue()) <= 16;
}

QImage ScreenAround(QWidget& w) {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen->grabWindow(0, w.x(), w.y(), w.width(), w.height()).toImage();
}

// The points outside the rounded frame: the dialog's corners, the frame's
// own corner pixel and the middle of the top margin.
std::vector<QPoint> OutsideTheFrame(QWidget& dialog) {
  const QRect frame = FrameRect(dialog);
  return {QPoint(2, 2),
          QPoint(dialog.width() - 3, 2),
          QPoint(2, dialog.height() - 3),
          QPoint(dialog.width() - 3, dialog.height() - 3),
          QPoint(frame.left() + 1, frame.top() + 1),
          QPoint(frame.center().x(), frame.top() / 2)};
}

// What the first frames after a show looked like: the screen grabbed again
// and again from the moment the window is exposed until a few grabs after
// its frame first shows whole.
struct FirstFrames {
  int grabs = 0;  // with the window exposed
  int shown = 0;  // of them, with the frame whole
  QString dark;   // the first grab with a point outside the frame not the root's
};

// Grabbed at the place the window asked for: a window manager tells the
// window where its frame put it only later.
FirstFrames WatchFirstFrames(QWidget& dialog, const QPoint& asked) {
  constexpr int kGrabsAfterShown = 6;
  FirstFrames seen;
  QElapsedTimer since;
  since.start();
  while (seen.shown < kGrabsAfterShown && since.elapsed() < kShapeWait) {
    QCoreApplication::processEvents();
    QWindow* window = dialog.windowHandle();
    const QRect frame = FrameRect(dialog);
    if (!window || !window->isExposed() || !frame.isValid()) continue;
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(0, asked.x(), asked.y(), dialog.width(), dialog.height())
                             .toImage();
    ++seen.grabs;
    if (QColor(shown.pixel(frame.center().x(), frame.top() + 4)) == QColor(Qt::white)) ++seen.shown;
    if (!seen.dark.isEmpty()) continue;
    for (const QPoint& p : OutsideTheFrame(dialog)) {
      const QColor c(shown.pixel(p));
      if (NearlyRoot(c)) continue;
      seen.dark = QStringLiteral("grab %1 at %2 ms: %3 at %4,%5")
                      .arg(seen.grabs)
                      .arg(since.elapsed())
                      .arg(c.name())
                      .arg(p.x())
                      .arg(p.y());
      testsupport::SaveScreenshot(shown, QStringLiteral("window_shape"), QStringLiteral("first_frames_dark"));
      break;
    }
  }
  return seen;
}

}  // namespace shape_test

using namespace shape_test;

TEST(WindowShape, OpaqueRegionKeepsWhatIsAtLeastHalfOpaque) {
  QImage picture(100, 80, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  {
    QPainter p(&picture);
    p.fillRect(picture.rect(), QColor(0, 0, 0, 12));  // a faint shadow everywhere
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(16, 16, 68, 48), 16, 16);
    p.fillPath(frame, Qt::white);
  }
  const QRegion region = component::OpaqueRegion(picture);
  EXPECT_EQ(region.boundingRect(), QRect(16, 16, 68, 48));
  EXPECT_TRUE(region.contains(QPoint(50, 40)));
  EXPECT_FALSE(region.contains(QPoint(17, 17))) << "the rounded corner stays out";
  EXPECT_FALSE(region.contains(QPoint(5, 5))) << "the shadow stays out";
  QImage clear(10, 10, QImage::Format_ARGB32_Premultiplied);
  clear.fill(Qt::transparent);
  EXPECT_TRUE(component::OpaqueRegion(clear).isEmpty());
}

TEST(WindowShape, WithoutACompositingManagerADialogIsMaskedToItsFrame) {
  InstallOnce();
  ASSERT_FALSE(component::CompositingRunning());
  auto dialog = ShownDialog();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  // The dialog fits its content shortly after it shows; the shape follows.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return FrameRect(*dialog).isValid() && dialog->mask().boundingRect() == FrameRect(*dialog); }, kShapeWait))
      << "shape " << dialog->mask().boundingRect().width() << "x" << dialog->mask().boundingRect().height()
      << ", frame " << FrameRect(*dialog).width() << "x" << FrameRect(*dialog).height();
  const QRect frame = FrameRect(*dialog);
  const QRegion mask = dialog->mask();
  EXPECT_TRUE(mask.contains(frame.center()));
  EXPECT_FALSE(mask.contains(frame.topLeft())) << "the rounded corner is cut";

  // What the screen shows: the root's colour outside the frame, not black.
  QImage shown;
  const QColor root = RootColor();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        shown = ScreenAround(*dialog);
        return QColor(shown.pixel(frame.center().x(), frame.top() + 4)) == QColor(Qt::white);
      },
      kShapeWait));
  testsupport::SaveScreenshot(dialog.get(), "window_shape", "dialog_without_compositing");
  for (const QPoint& p : {QPoint(2, 2), QPoint(frame.left() + 1, frame.top() + 1),
                          QPoint(dialog->width() - 3, dialog->height() - 3)}) {
    EXPECT_EQ(QColor(shown.pixel(p)), root) << p.x() << "," << p.y();
  }
}

TEST(WindowShape, WithACompositingManagerTheMaskGoesAndComesBackWhenItEnds) {
  InstallOnce();
  auto compositor = testsupport::ChildProcess::Spawn({"xcompmgr"});
  ASSERT_TRUE(compositor);
  if (!QTest::qWaitFor([] { return component::CompositingRunning(); }, kShapeWait)) {
    const testsupport::ChildResult& r = compositor->Wait();
    if (r.exit_code == 127) GTEST_SKIP() << "no xcompmgr: " << r.err;
    FAIL() << "xcompmgr did not take the selection: " << r.err;
  }
  {
    auto dialog = ShownDialog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::qWait(300);
    EXPECT_TRUE(dialog->mask().isEmpty()) << "the compositor draws the shadow";
    testsupport::SaveScreenshot(dialog.get(), "window_shape", "dialog_with_compositing");
  }
  compositor.reset();  // stops it by its pid
  ASSERT_TRUE(QTest::qWaitFor([] { return !component::CompositingRunning(); }, kShapeWait));
  auto dialog = ShownDialog();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->mask().isEmpty(); }, kShapeWait));
}

// How a dialog comes to the screen: the log-export result shown at once or
// moved while hidden (a reused dialog), the feedback and safe-code dialogs
// (placed, and the feedback one with its combo box's popup, before they
// show). A window configured before it maps is the one xcompmgr -c gave a
// square shadow.
enum class Dialog { kLogExport, kFeedback, kSafeCode };

struct ShadowCase {
  const char* name;
  Dialog dialog;
  bool moved_while_hidden;
  bool window_manager;  // openbox, which frames each window
};

// The case's name in GoogleTest's listing.

void PrintTo(const ShadowCase& c, std::ostream* os) { *os << c.name; }

std::unique_ptr<QWidget> MakeDialog(Dialog kind) {
  if (kind == Dialog::kFeedback) return std::make_unique<QuestionFeedbackDialog>();
  if (kind == Dialog::kSafeCode) return std::make_unique<CodeVerifyDialog>();
  auto dialog = std::make_unique<InterruptWidgetDialog>();
  dialog->SetTitle(QStringLiteral("Export logs"));
  dialog->SetDescription(QStringLiteral("The logs are saved on the desktop."), Qt::AlignHCenter);
  dialog->SetMainButtonText(QStringLiteral("OK"), Qt::white, kBlueSeries);
  return dialog;
}

class ShadowingCompositor : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(ShadowingCompositor, NoDarkBoxAroundTheRoundedFrame) {
  InstallOnce();
  ASSERT_FALSE(component::CompositingRunning());
  std::unique_ptr<testsupport::ChildProcess> manager;
  if (GetParam().window_manager) {
    manager = testsupport::ChildProcess::Spawn({"openbox"});
    ASSERT_TRUE(manager);
    if (!QTest::qWaitFor([] { return WindowManagerRunning(); }, kShapeWait)) {
      const testsupport::ChildResult& r = manager->Wait();
      if (r.exit_code == 127) GTEST_SKIP() << "no openbox: " << r.err;
      FAIL() << "openbox did not take the screen: " << r.err;
    }
  }
  auto compositor = testsupport::ChildProcess::Spawn({"xcompmgr", "-c"});
  ASSERT_TRUE(compositor);
  if (!QTest::qWaitFor([] { return component::CompositingRunning(); }, kShapeWait)) {
    const testsupport::ChildResult& r = compositor->Wait();
    if (r.exit_code == 127) GTEST_SKIP() << "no xcompmgr: " << r.err;
    FAIL() << "xcompmgr -c did not take the selection: " << r.err;
  }
  std::unique_ptr<QWidget> dialog = MakeDialog(GetParam().dialog);
  dialog->show();
  // Not only once the window settles: not one of its first frames shows
  // the box either.
  const FirstFrames first = WatchFirstFrames(*dialog, dialog->pos());
  ASSERT_GT(first.shown, 0) << "the frame never showed whole";
  EXPECT_TRUE(first.dark.isEmpty()) << first.dark.toStdString() << " (of " << first.grabs << " grabs)";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  if (GetParam().moved_while_hidden) {
    dialog->hide();
    QTest::qWait(100);
    dialog->move(dialog->pos() + QPoint(-30, 20));
    QCoreApplication::processEvents();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return FrameRect(*dialog).isValid(); }, kShapeWait));
  const QRect frame = FrameRect(*dialog);
  const std::vector<QPoint> outside = OutsideTheFrame(*dialog);
  QImage shown;
  // The compositor paints the frame first and the margins with it; the
  // checks below say what was still wrong at the deadline.
  const bool clean = QTest::qWaitFor(
      [&] {
        shown = ScreenAround(*dialog);
        if (QColor(shown.pixel(frame.center().x(), frame.top() + 4)) != QColor(Qt::white)) return false;
        for (const QPoint& p : outside) {
          if (!NearlyRoot(QColor(shown.pixel(p)))) return false;
        }
        return true;
      },
      kShapeWait);
  testsupport::SaveScreenshot(shown, QStringLiteral("window_shape"),
                              QStringLiteral("shadowing_") + QLatin1String(GetParam().name));
  ASSERT_EQ(QColor(shown.pixel(frame.center().x(), frame.top() + 4)), QColor(Qt::white)) << "the frame shows";
  EXPECT_TRUE(clean);
  for (const QPoint& p : outside) {
    const QColor c(shown.pixel(p));
    EXPECT_TRUE(NearlyRoot(c)) << "at " << p.x() << "," << p.y() << ": " << c.name().toStdString() << ", root "
                               << RootColor().name().toStdString();
  }
  dialog.reset();
  compositor.reset();  // stops it by its pid
  ASSERT_TRUE(QTest::qWaitFor([] { return !component::CompositingRunning(); }, kShapeWait));
  manager.reset();
  ASSERT_TRUE(QTest::qWaitFor([] { return !WindowManagerRunning(); }, kShapeWait));
}

INSTANTIATE_TEST_SUITE_P(WindowShape, ShadowingCompositor,
                         ::testing::Values(ShadowCase{"LogExportShownAtOnce", Dialog::kLogExport, false, false},
                                           ShadowCase{"LogExportMovedWhileHidden", Dialog::kLogExport, true, false},
                                           ShadowCase{"Feedback", Dialog::kFeedback, false, false},
                                           ShadowCase{"SafeCode", Dialog::kSafeCode, false, false},
                                           ShadowCase{"FeedbackUnderOpenbox", Dialog::kFeedback, false, true},
                                           ShadowCase{"SafeCodeUnderOpenbox", Dialog::kSafeCode, false, true}),
                         [](const ::testing::TestParamInfo<ShadowCase>& info) { return info.param.name; });
