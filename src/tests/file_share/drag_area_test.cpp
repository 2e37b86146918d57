// The file-share drop zone: which drags it takes and how its frame shows them,
// what a drop hands on, clicks that open its file dialog, the dialog closed
// by a connection or mirroring change, and the disabled state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <memory>
#include <string>

#include "data_center/data_center.h"
#include "main_window/connected_page/pages/file_share/drag_area/drag_area.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/widget_support.h"
#include "testsupport/work_area_xvfb.h"

static auto* const kDropXvfb = testsupport::SharedWorkAreaXvfb();

namespace {

constexpr int kDropWait = 10000;

size_t LogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

bool Near(QRgb pixel, QRgb expected, int tolerance) {
  return std::abs(qRed(pixel) - qRed(expected)) <= tolerance &&
         std::abs(qGreen(pixel) - qGreen(expected)) <= tolerance &&
         std::abs(qBlue(pixel) - qBlue(expected)) <= tolerance;
}

// The area alone in a plain window at a fixed place.
class DragAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.setWindowFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    window_.setGeometry(200, 200, 746, 160);
    area_ = new DragArea(&window_);
    area_->move(20, 20);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_, kDropWait));
  }

  // Sends a drag enter with the data; whether the area took it.
  bool Enter(QMimeData* data) {
    QDragEnterEvent event(QPoint(40, 40), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area_, &event);
    return event.isAccepted();
  }
  void Leave() {
    QDragLeaveEvent event;
    QApplication::sendEvent(area_, &event);
  }
  void Drop(QMimeData* data) {
    QDropEvent event(QPointF(40, 40), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area_, &event);
  }
  // A press at press and a release at release, both in the area's coordinates.
  void Click(QPoint press, QPoint release, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent down(QEvent::MouseButtonPress, press, area_->mapToGlobal(press), button, button, Qt::NoModifier);
    QApplication::sendEvent(area_, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, release, area_->mapToGlobal(release), button, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(area_, &up);
  }
  QFileDialog* Dialog() const { return area_->findChild<QFileDialog*>(); }
  // The dialog's choice as it reports it (a native dialog cannot be driven here).
  void Choose(const QString& path) {
    emit Dialog()->urlsSelected({QUrl::fromLocalFile(path)});
    Dialog()->hide();
  }

  // "solid", "dashed" or a description of what the top edge and fill show.
  QString Frame() {
    const QImage image = area_->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb fill = image.pixel(30, 60);
    const bool hover_fill = qBlue(fill) > qRed(fill) + 40;
    if (hover_fill) {
      for (int x = 20; x < 120; ++x) {
        if (!Near(image.pixel(x, 2), qRgb(0x49, 0x81, 0xF2), 12)) return QStringLiteral("broken solid edge");
      }
      return QStringLiteral("solid");
    }
    if (!Near(fill, qRgb(0xFB, 0xFC, 0xFD), 2)) return QStringLiteral("fill %1").arg(fill, 0, 16);
    int dash = 0;
    int gap = 0;
    for (int x = 20; x < 120; ++x) {
      const QRgb pixel = image.pixel(x, 1);
      if (Near(pixel, fill, 4)) {
        ++gap;
      } else if (qBlue(pixel) > qRed(pixel)) {
        ++dash;  // the grey-blue #ADBBD7, antialiased
      }
    }
    if (dash >= 20 && gap >= 20) return QStringLiteral("dashed");
    return QStringLiteral("edge: %1 dash, %2 gap").arg(dash).arg(gap);
  }

  QWidget window_;
  DragArea* area_ = nullptr;
};

TEST_F(DragAreaTest, DragsSelectTheFrameAndDropsHandOnTheirUrls) {
  QSignalSpy drops(area_, &DragArea::AddFilesByDrag);
  const QList<QUrl> three = {QUrl::fromLocalFile("/tmp/a.pdf"), QUrl::fromLocalFile("/tmp/b"),
                             QUrl::fromLocalFile("/tmp/c.txt")};
  enum Step { kEnter, kLeave, kDrop };
  struct Case {
    const char* name;
    Step step;
    bool text_only;
    QList<QUrl> urls;
    bool accepted;
    const char* frame;
    int drops;
    const char* screenshot;
  };
  const Case cases[] = {
      {"text only", kEnter, true, {}, false, "dashed", 0, "idle"},
      {"empty url list", kEnter, false, {}, false, "dashed", 0, nullptr},
      {"urls", kEnter, false, three, true, "solid", 0, "drag_hover"},
      {"leave", kLeave, false, {}, false, "dashed", 0, nullptr},
      {"urls again", kEnter, false, {QUrl(QStringLiteral("https://example.org/x"))}, true, "solid", 0, nullptr},
      {"drop three", kDrop, false, three, false, "dashed", 1, nullptr},
      {"drop none", kDrop, false, {}, false, "dashed", 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QMimeData data;
    if (c.text_only) data.setText(QStringLiteral("some text"));
    if (!c.text_only) data.setUrls(c.urls);
    if (c.step == kEnter) {
      EXPECT_EQ(Enter(&data), c.accepted);
    } else if (c.step == kLeave) {
      Leave();
    } else {
      Drop(&data);
    }
    EXPECT_EQ(Frame(), QString::fromLatin1(c.frame));
    ASSERT_EQ(drops.size(), c.drops);
    if (c.screenshot) testsupport::SaveScreenshot(area_, QStringLiteral("file_share"), QString::fromLatin1(c.screenshot));
  }
  EXPECT_EQ(drops.at(0).at(0).value<QList<QUrl>>(), three);
}

TEST_F(DragAreaTest, ClicksOpenOneReusedDialog) {
  QSignalSpy clicks(area_, &DragArea::Clicked);
  const size_t opened = LogCount("call OpenFileDialog");
  const size_t inits = LogCount("init fileDialog");
  struct Case {
    const char* name;
    QPoint release;
    Qt::MouseButton button;
    bool clicked;
  };
  const Case cases[] = {
      {"release outside", QPoint(-5, 50), Qt::LeftButton, false},
      {"right button", QPoint(50, 50), Qt::RightButton, false},
      {"left inside", QPoint(60, 50), Qt::LeftButton, true},
      {"again", QPoint(700, 110), Qt::LeftButton, true},
  };
  QFileDialog* first = nullptr;
  int expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Click(QPoint(50, 50), c.release, c.button);
    if (c.clicked) ++expected;
    ASSERT_EQ(clicks.size(), expected);
    if (!c.clicked) {
      EXPECT_TRUE(!Dialog() || !Dialog()->isVisible());
      continue;
    }
    QFileDialog* dialog = Dialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(dialog->viewMode(), QFileDialog::Detail);
    if (first) {
      EXPECT_EQ(dialog, first);
    }
    first = dialog;
    dialog->reject();
  }
  EXPECT_EQ(area_->findChildren<QFileDialog*>().size(), 1);
  EXPECT_EQ(LogCount("call OpenFileDialog") - opened, 2u);
  EXPECT_EQ(LogCount("init fileDialog") - inits, 1u);
}

TEST_F(DragAreaTest, ChosenFilesReachThePageUntilAStateChangeClosesTheDialog) {
  testsupport::TempDir dir("drag-area");
  const QString path = QDir(QString::fromStdString(dir.path())).filePath(QStringLiteral("chosen.txt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.close();
  QSignalSpy chosen(area_, &DragArea::AddFilesByDialog);

  Click(QPoint(50, 50), QPoint(50, 50));
  ASSERT_TRUE(Dialog() && Dialog()->isVisible());
  Choose(path);
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen.at(0).at(0).value<QList<QUrl>>(), QList<QUrl>{QUrl::fromLocalFile(path)});

  // Either state change, whatever its value, rejects and closes an open dialog.
  struct Change {
    const char* name;
    void (*emit_change)();
  };
  const Change changes[] = {
      {"connection", [] { emit DataCenter::GetConnectionData()->ConnectChanged(true); }},
      {"mirroring", [] { emit DataCenter::GetMirrorData()->MirrorStatusChanged(false); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const size_t closes = LogCount("call CloseFileDialog");
    const size_t warnings = LogCount("close dialog");
    Click(QPoint(50, 50), QPoint(50, 50));
    ASSERT_TRUE(Dialog()->isVisible());
    change.emit_change();
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_EQ(Dialog()->result(), QDialog::Rejected);
    EXPECT_EQ(LogCount("call CloseFileDialog") - closes, 1u);
    EXPECT_EQ(LogCount("close dialog") - warnings, 1u);
    EXPECT_EQ(chosen.size(), 1);
  }
}

// The choice reaches the page once, whichever way the dialog reports it:
// Qt's own dialog accepted with a typed path sends paths only; a native one
// sends the URLs, then the same choice as paths.
TEST_F(DragAreaTest, AChoiceInTheDialogReachesThePageOnce) {
  testsupport::TempDir dir("drag-area");
  const QString path = QDir(QString::fromStdString(dir.path())).filePath(QStringLiteral("typed.bin"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.close();
  const QList<QUrl> expected{QUrl::fromLocalFile(path)};
  struct Way {
    const char* name;
    void (*choose)(QFileDialog*, const QString&);
  };
  const Way ways[] = {
      {"accepted",
       [](QFileDialog* d, const QString& p) {
         d->setOption(QFileDialog::DontUseNativeDialog);
         d->selectFile(p);
         QMetaObject::invokeMethod(d, "accept");
       }},
      {"native order",
       [](QFileDialog* d, const QString& p) {
         emit d->urlsSelected({QUrl::fromLocalFile(p)});
         emit d->filesSelected({p});
         d->hide();
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    QSignalSpy chosen(area_, &DragArea::AddFilesByDialog);
    Click(QPoint(50, 50), QPoint(50, 50));
    ASSERT_TRUE(Dialog() && Dialog()->isVisible());
    way.choose(Dialog(), path);
    EXPECT_FALSE(Dialog()->isVisible());
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<QList<QUrl>>(), expected);
  }
}

TEST_F(DragAreaTest, DisabledAreaTakesNothing) {
  testsupport::TempDir dir("drag-area");
  const QString path = QDir(QString::fromStdString(dir.path())).filePath(QStringLiteral("late.txt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  QSignalSpy drops(area_, &DragArea::AddFilesByDrag);
  QSignalSpy chosen(area_, &DragArea::AddFilesByDialog);
  QSignalSpy clicks(area_, &DragArea::Clicked);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});

  // A dialog opened before the area is disabled delivers nothing afterwards.
  Click(QPoint(50, 50), QPoint(50, 50));
  ASSERT_TRUE(Dialog() && Dialog()->isVisible());
  const size_t logged = LogCount("DragArea SetDisable: true");
  area_->SetDisable(true);
  EXPECT_EQ(LogCount("DragArea SetDisable: true") - logged, 1u);
  Choose(path);
  EXPECT_EQ(chosen.size(), 0);

  EXPECT_FALSE(area_->acceptDrops());
  EXPECT_EQ(area_->cursor().shape(), Qt::WaitCursor);
  EXPECT_FALSE(Enter(&data));
  EXPECT_EQ(Frame(), QStringLiteral("dashed"));
  Drop(&data);
  EXPECT_EQ(drops.size(), 0);
  Click(QPoint(50, 50), QPoint(50, 50));
  EXPECT_EQ(clicks.size(), 1);
  EXPECT_FALSE(Dialog()->isVisible());

  area_->SetDisable(false);
  EXPECT_GE(LogCount("DragArea SetDisable: false"), 1u);
  EXPECT_TRUE(area_->acceptDrops());
  EXPECT_EQ(area_->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(Enter(&data));
  Drop(&data);
  EXPECT_EQ(drops.size(), 1);
  Click(QPoint(50, 50), QPoint(50, 50));
  EXPECT_EQ(clicks.size(), 2);
  ASSERT_TRUE(Dialog()->isVisible());
  Choose(path);
  EXPECT_EQ(chosen.size(), 1);
}

}  // namespace
