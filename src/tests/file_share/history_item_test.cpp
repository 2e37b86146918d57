// One history row: the name with its extension kept visible, the loading
// state and its clicks, the reveal button's tooltip under real pointer moves,
// and revealing the file.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include "component/gif_player.h"
#include "component/tooltips/tooltips.h"
#include "file_share/history_test_support.h"
#include "main_window/connected_page/pages/file_share/history_list/history_item.h"
#include "platform/command/command_runner.h"
#include "platform/pointer_events.h"
#include "testsupport/widget_support.h"
#include "testsupport/work_area_xvfb.h"

static auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new testsupport::WorkAreaXvfb);

namespace historytest {

// Stands in for the desktop's file manager: records each "file" address.
class FileUrlRecorder : public QObject {
  Q_OBJECT

 public:
  FileUrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
  ~FileUrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QList<QUrl> urls;

 public slots:
  void Open(const QUrl& url) { urls.push_back(url); }
};

namespace {

// A row inside a plain frameless window at a fixed place on the screen.
struct RowWindow {
  QWidget window;
  HistoryItem* row;

  explicit RowWindow(const QString& folder, int width = 600) {
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    row = new HistoryItem(folder, &window);
    layout->addWidget(row);
    window.setGeometry(200, 300, width, 56);
  }
  bool Show() {
    window.show();
    return QTest::qWaitForWindowExposed(&window, kWait);
  }
  QLabel* Name() { return row->findChild<QLabel*>("name_"); }
  template <typename T>
  T* Child(const char* name) {
    return row->findChild<T*>(QString::fromLatin1(name));
  }
};

// The row is at least this wide around the name label.
int NameWidthFor(RowWindow& w, int row_width) {
  w.window.resize(row_width, 56);
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.row->width() == row_width; }, kWait));
  return w.Name()->width();
}

QFontMetrics NameMetrics(RowWindow& w) {
  QFont font = w.Name()->font();
  font.setPixelSize(14);
  return QFontMetrics(font);
}

TEST(HistoryItemTest, FormAndIdleState) {
  HistoryItem row(QStringLiteral("/tmp"));
  EXPECT_EQ(row.objectName(), "HistoryItem");
  EXPECT_EQ(row.minimumHeight(), 56);
  EXPECT_EQ(row.maximumHeight(), 56);
  EXPECT_EQ(row.focusPolicy(), Qt::NoFocus);
  auto* del = row.findChild<QPushButton*>("del_");
  auto* open = row.findChild<QPushButton*>("open_");
  auto* cancel = row.findChild<GifPlayer*>("cancel");
  ASSERT_TRUE(del && open && cancel);
  EXPECT_EQ(open->size(), QSize(24, 24));
  EXPECT_EQ(del->focusPolicy(), Qt::NoFocus);
  EXPECT_FALSE(del->isHidden());
  EXPECT_TRUE(cancel->isHidden());
  EXPECT_EQ(testsupport::StyleValue(row.styleSheet(), "QPushButton#open_", "border-image"),
            "url(\":/image/folder_nor@2x.png\")");
  EXPECT_EQ(testsupport::StyleValue(row.styleSheet(), "QPushButton#del_:pressed", "border-image"),
            "url(\":/image/del_press@2x.png\")");
  row.SetSize(3145728);
  EXPECT_EQ(row.GetSize(), 3145728);
  row.SetSizeText("0 B/3 MB");
  EXPECT_EQ(row.findChild<QLabel*>("size_")->text(), "0 B/3 MB");
  // Every frame of both spinner sequences is a picture of the program.
  for (int i = 0; i < 24; ++i) {
    for (const char* kind : {"nor", "hover"}) {
      EXPECT_FALSE(QPixmap(QStringLiteral(":/image/fileshare_cancel/file_cancel_%1_%2.png").arg(kind).arg(i)).isNull())
          << kind << i;
    }
  }
}

struct NameCase {
  const char* name;
  int row_width;
  enum Expect { kWhole, kKeepsExtension, kPlainElided } expect;
  const char* extension;
};

TEST(HistoryItemTest, NameKeepsExtensionVisible) {
  const NameCase cases[] = {
      {"report.final.pdf", 700, NameCase::kWhole, ""},
      {"report.final.quarterly.summary.for.the.board.pdf", 430, NameCase::kKeepsExtension, "pdf"},
      {"archive.tar.tar.tar.tar.tar.tar.tar.gz", 430, NameCase::kKeepsExtension, "gz"},
      {"README_OF_A_VERY_LONG_PROJECT_NAME_WITHOUT_DOT", 430, NameCase::kPlainElided, ""},
      {".profile_with_a_long_hidden_name_for_testing", 430, NameCase::kPlainElided, ""},
      {"notes_with_a_long_name_ending_in_a_dot.", 430, NameCase::kPlainElided, ""},
      // Narrower than the extension itself.
      {"a.extensionmuchlongerthanthelabel", 380, NameCase::kPlainElided, ""},
  };
  RowWindow w(QStringLiteral("/tmp"));
  ASSERT_TRUE(w.Show());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QString::fromLatin1(c.name);
    const int width = NameWidthFor(w, c.row_width);
    ASSERT_GT(width, 0);
    w.row->SetName(name);
    const QFontMetrics metrics = NameMetrics(w);
    const QString shown = w.Name()->text();
    EXPECT_EQ(w.row->GetNmae(), name);
    EXPECT_EQ(w.Name()->toolTip(), name);
    EXPECT_EQ(w.Name()->font().pixelSize(), 14);
    switch (c.expect) {
      case NameCase::kWhole:
        EXPECT_EQ(shown, name);
        break;
      case NameCase::kKeepsExtension:
        ASSERT_GT(metrics.horizontalAdvance(name), width) << "the case must not fit";
        EXPECT_TRUE(shown.endsWith(QString::fromLatin1(c.extension))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(name.left(2))) << shown.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(shown), width);
        break;
      case NameCase::kPlainElided:
        ASSERT_GT(metrics.horizontalAdvance(name), width) << "the case must not fit";
        EXPECT_EQ(shown, metrics.elidedText(name, Qt::ElideRight, width));
        break;
    }
  }

  // A wider row shows the whole name again; a narrower one elides it, keeping "pdf".
  const QString name = QStringLiteral("report.final.quarterly.pdf");
  NameWidthFor(w, 900);
  w.row->SetName(name);
  EXPECT_EQ(w.Name()->text(), name);
  const int narrow = NameWidthFor(w, 400);
  ASSERT_LT(narrow, NameMetrics(w).horizontalAdvance(name));
  EXPECT_TRUE(w.Name()->text().endsWith("pdf")) << w.Name()->text().toStdString();
  EXPECT_TRUE(w.Name()->text().contains(QChar(0x2026)));
  NameWidthFor(w, 900);
  EXPECT_EQ(w.Name()->text(), name);

  w.row->SetName("report.final.pdf");
  testsupport::SaveScreenshot(w.row, "file_history", "row_idle");
}

TEST(HistoryItemTest, LoadingStateAndDeleteClicks) {
  RowWindow w(QStringLiteral("/tmp"));
  ASSERT_TRUE(w.Show());
  auto* del = w.Child<QPushButton>("del_");
  auto* cancel = w.Child<GifPlayer>("cancel");
  QSignalSpy spy(w.row, &HistoryItem::DeleteClicked);

  w.row->SetLoading(true);
  EXPECT_FALSE(del->isVisible());
  EXPECT_TRUE(cancel->isVisible());
  testsupport::SaveScreenshot(w.row, "file_history", "row_loading");

  const QPoint centre = cancel->rect().center();
  QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(cancel, &press);
  EXPECT_EQ(spy.count(), 1);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(cancel, &release);
  EXPECT_EQ(spy.count(), 1) << "a release emits nothing";
  QMouseEvent dbl(QEvent::MouseButtonDblClick, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(cancel, &dbl);
  EXPECT_EQ(spy.count(), 2);

  w.row->SetLoading(false);
  EXPECT_TRUE(del->isVisible());
  EXPECT_FALSE(cancel->isVisible());
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_EQ(spy.count(), 3);
}

TEST(HistoryItemTest, TooltipFollowsRealPointer) {
  RowWindow w(QStringLiteral("/tmp"));
  ASSERT_TRUE(w.Show());
  auto* open = w.Child<QPushButton>("open_");
  auto* tip = w.row->findChild<Tooltips*>();
  ASSERT_TRUE(tip);
  bool has_text = false;
  for (auto* label : tip->findChildren<QLabel*>()) has_text = has_text || label->text() == "View in local file";
  EXPECT_TRUE(has_text);
  EXPECT_EQ(tip->height(), 45);

  auto pointer = platform::CreateXTestPointerEvents();
  ASSERT_TRUE(pointer);
  const auto move = [&](QPoint p) { pointer->Move({double(p.x()), double(p.y())}); };
  const QPoint on_button = open->mapToGlobal(open->rect().center());
  const QPoint away = w.window.geometry().bottomRight() + QPoint(100, 100);

  move(away);
  move(on_button);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, kWait));
  const QPoint expected = open->mapToGlobal(QPoint((open->width() - tip->width()) / 2, -tip->height() - 2));
  EXPECT_EQ(tip->pos(), expected);
  EXPECT_EQ(tip->geometry().bottom() + 1 + 2, open->mapToGlobal(QPoint(0, 0)).y()) << "2 px above the button";

  // Off the button.
  move(away);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tip->isVisible(); }, kWait));

  // A wheel turn over the button.
  move(on_button);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, kWait));
  pointer->ScrollPixels(-120);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tip->isVisible(); }, kWait));

  // Onto the tooltip itself.
  move(away);
  move(on_button);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, kWait));
  move(tip->geometry().center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tip->isVisible(); }, kWait));
}

class RevealTest : public HistoryCase {
 protected:
  std::shared_ptr<platform::RecordingCommandRunner> runner_ = std::make_shared<platform::RecordingCommandRunner>();
  platform::ScopedCommandRunner scoped_{runner_};
  FileUrlRecorder urls_;
};

platform::CommandStep Select(const std::string& quoted) {
  return {"/usr/bin/osascript", "-e", "tell application \"Finder\" to select POSIX file \"" + quoted + "\""};
}
const platform::CommandStep kActivate = {"/usr/bin/osascript", "-e", "tell application \"Finder\" to activate"};

TEST_F(RevealTest, ExistingFileIsSelectedInFinder) {
  const QString path = MakeFile("report.pdf");
  RowWindow w(Files());
  w.row->SetName("report.pdf");
  ASSERT_TRUE(w.Show());
  LogMark mark;
  QTest::mouseClick(w.Child<QPushButton>("open_"), Qt::LeftButton);
  const std::vector<platform::CommandStep> expected = {Select(path.toStdString()), kActivate};
  EXPECT_EQ(runner_->Steps(), expected);
  EXPECT_TRUE(urls_.urls.isEmpty());
  EXPECT_EQ(EventCount(mark, "open_directory"), 1u);
  EXPECT_EQ(mark.Count("open file " + QUrl::fromLocalFile(Files()).toString().toStdString() + "/report.pdf"), 1u);
}

TEST_F(RevealTest, QuotesAndBackslashesInTheNameStayInsideTheScriptString) {
  for (const char* name : {"a\".pdf", "b\\\".pdf"}) {
    SCOPED_TRACE(name);
    runner_ = std::make_shared<platform::RecordingCommandRunner>();
    platform::ScopedCommandRunner scoped(runner_);
    const QString path = MakeFile(QString::fromLatin1(name));
    HistoryItem row(Files());
    row.SetName(QString::fromLatin1(name));
    row.OpenFolder();
    std::string quoted;
    for (char ch : path.toStdString()) {
      if (ch == '"' || ch == '\\') quoted += '\\';
      quoted += ch;
    }
    const std::vector<platform::CommandStep> expected = {Select(quoted), kActivate};
    EXPECT_EQ(runner_->Steps(), expected);
  }
  // A plain path goes in unchanged.
  runner_ = std::make_shared<platform::RecordingCommandRunner>();
  platform::ScopedCommandRunner scoped(runner_);
  const QString plain = MakeFile("plain name.pdf");
  HistoryItem row(Files());
  row.SetName("plain name.pdf");
  row.OpenFolder();
  ASSERT_EQ(runner_->Steps().size(), 2u);
  EXPECT_EQ(runner_->Steps()[0], Select(plain.toStdString()));
}

TEST_F(RevealTest, MovedFileOpensItsFolder) {
  HistoryItem row(Files());
  row.SetName("gone.pdf");
  LogMark mark;
  row.OpenFolder();
  EXPECT_TRUE(runner_->Steps().empty());
  ASSERT_EQ(urls_.urls.size(), 1);
  EXPECT_EQ(urls_.urls[0], QUrl::fromLocalFile(Files()));
  EXPECT_EQ(EventCount(mark, "open_directory"), 1u);
}

TEST_F(RevealTest, EmptyFolderOnlyLogs) {
  HistoryItem row(QString{});
  row.SetName("report.pdf");
  LogMark mark;
  row.OpenFolder();
  EXPECT_EQ(mark.Count("open folder , fail, url not valid"), 1u);
  EXPECT_TRUE(runner_->Steps().empty());
  EXPECT_TRUE(urls_.urls.isEmpty());
  EXPECT_EQ(EventCount(mark, "open_directory"), 0u);
}

}  // namespace
}  // namespace historytest

#include "history_item_test.moc"
