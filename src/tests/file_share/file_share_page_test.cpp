// The file-share page without a receiver: its form, batches from the drop
// zone (folders and non-local URLs skipped), the failure texts of every error
// code, connection changes and the screenshot slots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QListWidget>
#include <QMetaObject>
#include <QStackedWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTranslator>
#include <QUrl>

#include "component/adjust_height_label.h"
#include "data_center/data_center.h"
#include "file_share/history_test_support.h"
#include "interrupt_dialog/interrupt_widget_dialog.h"
#include "interrupt_dialog/uninterrupt_dialog.h"
#include "main_window/connected_page/pages/file_share/drag_area/drag_area.h"
#include "main_window/connected_page/pages/file_share/file_share_page.h"
#include "main_window/connected_page/pages/file_share/history_list/history_item.h"
#include "main_window/connected_page/pages/file_share/history_list/history_list.h"
#include "main_window/connected_page/pages/not_login_widget.h"
#include "testsupport/widget_support.h"

// The page's offer, as the receiver makes it.
class MainWindowTestPeer {
 public:
  static void Offer(FileSharePage& p, const QString& receiver, const std::vector<kvs::utils::FileInfo>& files) {
    p.remote_device_name_ = receiver;
    p.OnAcceptRequest(files);
  }
};

namespace historytest {
namespace {

// The page's failure dialog: the top-level InterruptWidgetDialog with its title.
InterruptWidgetDialog* FailDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<InterruptWidgetDialog*>(widget);
    auto* title = dialog ? dialog->findChild<AdjustHeightLabel*>(QStringLiteral("title")) : nullptr;
    if (title && title->toPlainText() == "files share fail") return dialog;
  }
  return nullptr;
}

QString FailText() {
  InterruptWidgetDialog* dialog = FailDialog();
  if (!dialog) return QStringLiteral("<no dialog>");
  auto* description = dialog->findChild<AdjustHeightLabel*>(QStringLiteral("description"));
  return description ? description->toPlainText() : QStringLiteral("<no description>");
}

class FileSharePageTest : public HistoryCase {
 protected:
  void SetUp() override {
    HistoryCase::SetUp();
    page_ = std::make_unique<FileSharePage>();
    drag_ = page_->findChild<DragArea*>(QStringLiteral("file_drag"));
    history_ = page_->findChild<HistoryList*>(QStringLiteral("history"));
    ASSERT_TRUE(drag_ && history_);
  }
  void TearDown() override {
    page_.reset();
    HistoryCase::TearDown();
  }
  // A batch as the drop zone hands it on; the page takes it queued.
  void DropUrls(const QList<QUrl>& urls) {
    emit drag_->AddFilesByDrag(urls);
    QCoreApplication::processEvents();
  }

  // The names of the visible file rows, sorted.
  QStringList Visible() const {
    QStringList names;
    auto* rows = history_->findChild<QListWidget*>(QStringLiteral("listWidget"));
    for (int i = 0; rows && i < rows->count(); ++i) {
      auto* row = qobject_cast<HistoryItem*>(rows->itemWidget(rows->item(i)));
      if (row && !rows->item(i)->isHidden()) names << row->GetNmae();
    }
    names.sort();
    return names;
  }

  std::unique_ptr<FileSharePage> page_;
  DragArea* drag_ = nullptr;
  HistoryList* history_ = nullptr;
};

TEST_F(FileSharePageTest, FormStartsOnTheContent) {
  auto* stack = page_->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
  ASSERT_TRUE(stack);
  EXPECT_EQ(page_->objectName(), "FileSharePage");
  ASSERT_EQ(stack->count(), 2);
  EXPECT_TRUE(qobject_cast<NotLoginWidget*>(stack->widget(0)));
  EXPECT_EQ(stack->widget(0)->objectName(), "login");
  EXPECT_EQ(stack->currentWidget()->objectName(), "content");
  EXPECT_EQ(stack->currentWidget()->size(), QSize(786, 680));
  EXPECT_EQ(drag_->size(), QSize(706, 120));
  EXPECT_TRUE(drag_->acceptDrops());
  ASSERT_TRUE(FailDialog());
  EXPECT_FALSE(FailDialog()->isVisible());
  page_->resize(786, 680);
  page_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get(), kWait));
  testsupport::SaveScreenshot(page_.get(), QStringLiteral("file_share"), QStringLiteral("page_empty"));
}

TEST_F(FileSharePageTest, BatchesSkipFoldersAndNonLocalUrls) {
  const QString file = MakeFile(QStringLiteral("a.pdf"), 100);
  const QString folder = QDir(Files()).filePath(QStringLiteral("folder"));
  ASSERT_TRUE(QDir().mkpath(folder));
  struct Case {
    const char* name;
    QList<QUrl> urls;
    size_t skipped_dirs;
    bool taken;
  };
  const Case cases[] = {
      {"folders only", {QUrl::fromLocalFile(folder), QUrl::fromLocalFile(Files())}, 2, false},
      {"web address only", {QUrl(QStringLiteral("https://example.org/a.pdf"))}, 0, false},
      {"file, folder and web address",
       {QUrl::fromLocalFile(file), QUrl::fromLocalFile(folder), QUrl(QStringLiteral("https://example.org/b"))},
       1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LogMark mark;
    DropUrls(c.urls);
    EXPECT_EQ(mark.Count("skip dir file: "), c.skipped_dirs);
    // No controller: the batch is taken but nothing can be sent.
    EXPECT_EQ(mark.Count("sender is null or receiver not support, is null ? true"), c.taken ? 1u : 0u);
    EXPECT_EQ(drag_->acceptDrops(), !c.taken);
  }
  // Disconnecting gives the drop zone back.
  emit DataCenter::GetConnectionData()->ConnectChanged(false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(drag_->acceptDrops());
}

TEST_F(FileSharePageTest, ErrorCodesChooseTheFailureText) {
  struct Case {
    int code;
    bool is_send;
    const char* text;
  };
  const Case cases[] = {
      {1, true, "The file does not exist or has been deleted (1)"},
      {4, true, "file verify failed (4)"},
      {5, false, "file verify failed (5)"},
      {6, true, "file verify failed (6)"},
      {8, true, "network error"},
      {12, false, "network error"},
      {9, true, "The other party interrupts the transmission"},
      {10, false, "open file failed"},
      {11, true, "Remote write file failed"},
      {11, false, "local write file failed"},
      {13, false, "not enough disk space (13)"},
      {0, true, "unknown error (0)"},
      {2, true, "unknown error (2)"},
      {3, false, "unknown error (3)"},
      {7, true, "unknown error (7)"},
      {-1, false, "unknown error (-1)"},
      {14, true, "unknown error (14)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SCOPED_TRACE(c.is_send);
    const LogMark mark;
    FailDialog()->hide();
    ASSERT_TRUE(QMetaObject::invokeMethod(page_.get(), "OnError", Q_ARG(QString, QStringLiteral("/tmp/x.bin")),
                                          Q_ARG(int, c.code), Q_ARG(bool, c.is_send)));
    EXPECT_EQ(FailText(), QString::fromLatin1(c.text));
    EXPECT_TRUE(FailDialog()->isVisible());
    EXPECT_EQ(mark.Count("file error: /tmp/x.bin " + std::to_string(c.code)), 1u);
  }
  testsupport::SaveScreenshot(FailDialog(), QStringLiteral("file_share"), QStringLiteral("failure_unknown"));
}

// Deleting pending send rows: only the last one gives the drop zone back; a
// receive row goes to the receiver service (none here: logged).
TEST_F(FileSharePageTest, CancellingPendingFilesFreesTheDropZoneAtTheLast) {
  const QString a = MakeFile(QStringLiteral("a.txt"), 8);
  const QString b = MakeFile(QStringLiteral("b.txt"), 8);
  DropUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
  ASSERT_FALSE(drag_->acceptDrops());
  struct Case {
    QString path;
    bool is_send;
    bool enabled;
  };
  const Case cases[] = {
      {QStringLiteral("/not/pending"), true, false}, {a, true, false}, {a, true, false}, {b, true, true},
      {QStringLiteral("offered.bin"), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    const LogMark mark;
    emit history_->Deleted(c.path, c.is_send);
    EXPECT_EQ(drag_->acceptDrops(), c.enabled);
    EXPECT_EQ(mark.Count(c.is_send ? "file sender not found" : "file receiver not found"), 1u);
  }
}

// A connect shows the content again; a disconnect frees a waiting batch.
TEST_F(FileSharePageTest, ConnectionChangesResetThePage) {
  auto* stack = page_->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
  stack->setCurrentIndex(0);
  emit DataCenter::GetConnectionData()->ConnectChanged(true);
  QCoreApplication::processEvents();
  EXPECT_EQ(stack->currentWidget()->objectName(), "content");
  DropUrls({QUrl::fromLocalFile(MakeFile(QStringLiteral("c.txt"), 8))});
  ASSERT_FALSE(drag_->acceptDrops());
  stack->setCurrentIndex(0);
  emit DataCenter::GetConnectionData()->ConnectChanged(false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(drag_->acceptDrops());
  EXPECT_EQ(stack->currentWidget()->objectName(), "content");
}

// A screenshot row shows among the rows; the image filter hides the rest.
TEST_F(FileSharePageTest, ScreenshotSlotsWorkByName) {
  const QString shot = MakeFile(QStringLiteral("shot.png"), 64);
  history_->PushCapture(MakeFile(QStringLiteral("other.pdf"), 16));
  ASSERT_TRUE(QMetaObject::invokeMethod(page_.get(), "OnRecvScreenShot", Q_ARG(QString, shot)));
  Drain(history_);
  EXPECT_EQ(Visible(), (QStringList{"other.pdf", "shot.png"}));
  ASSERT_TRUE(QMetaObject::invokeMethod(page_.get(), "OnOpenScreenShot"));
  Drain(history_);
  EXPECT_EQ(Visible(), (QStringList{"shot.png"}));
}

// What the offer banner says of what is offered, for names a peer may send.
struct OfferCase {
  const char* what;
  std::vector<kvs::utils::FileInfo> files;
  const char* contains;  // UTF-8; empty: nothing to look for
};

TEST(OfferText, NamesTheFileSafelyOrCountsSeveral) {
  const std::string long_name = std::string(251, 'a') + ".pdf";  // 255 bytes
  const OfferCase cases[] = {
      {"one file: its name, not its folder, and its size", {{"/sdcard/Docs/report.pdf", 2516582}}, "report.pdf"},
      {"a Windows path", {{"C:\\Users\\me\\plan.pptx", 10}}, "plan.pptx"},
      {"markup stays text (a \"/\" ends a folder)", {{"<b>bold<img src=x>&amp;.txt", 1}}, "<b>bold<img src=x>&amp;.txt"},
      {"newlines become spaces", {{"two\nlines\r\n.txt", 1}}, "two lines .txt"},
      {"right-to-left text", {{"\xD7\xA7\xD7\x95\xD7\x91\xD7\xA5.pdf", 1}}, "\xD7\xA7\xD7\x95\xD7\x91\xD7\xA5.pdf"},
      {"255 bytes, the middle elided", {{long_name, 1}}, ".pdf"},
      {"several: the count and the total", {{"/a.txt", 1024}, {"/b.txt", 1024}, {"/c.txt", 1024}}, "Files: 3 (3.00\xC2\xA0KiB)"},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(c.what);
    const QString text = FileSharePage::OfferText(c.files);
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.contains))) << text.toStdString();
    // One line, of bounded length, with the size shown.
    EXPECT_FALSE(text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) << text.toStdString();
    EXPECT_LE(text.size(), 160) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1Char(')'))) << text.toStdString();
  }
  EXPECT_TRUE(FileSharePage::OfferText({}).isEmpty());
  // The long name keeps its start and its end around the "…".
  const QString elided = FileSharePage::OfferText({{long_name, 1}});
  EXPECT_TRUE(elided.contains(QChar(0x2026))) << elided.toStdString();
  EXPECT_TRUE(elided.contains(QStringLiteral("aaaa"))) << elided.toStdString();
}

// Shown in the banner, a name with markup reads as the text it is, beside
// the receiver's name (escaped too).
TEST(OfferText, TheBannerShowsMarkupAsText) {
  FileSharePage share;
  share.resize(800, 600);
  share.show();
  MainWindowTestPeer::Offer(share, QStringLiteral("<i>Room</i>"), {{"<b>x\n&amp;.txt", 3}});
  auto* banner = share.findChild<UninterruptDialog*>();
  ASSERT_TRUE(banner);
  EXPECT_TRUE(banner->IsShown());
  auto* title = banner->findChild<QTextEdit*>(QStringLiteral("title"));
  auto* description = banner->findChild<QTextEdit*>(QStringLiteral("description"));
  ASSERT_TRUE(title && description);
  EXPECT_TRUE(title->toPlainText().contains(QStringLiteral("<i>Room</i>"))) << title->toPlainText().toStdString();
  EXPECT_TRUE(description->toPlainText().contains(QStringLiteral("<b>x &amp;.txt")))
      << description->toPlainText().toStdString();
}

// The banner faded in (its shadow replaces the fade), its layout settled.
bool ShownWhole(UninterruptDialog& banner) {
  const bool shown = QTest::qWaitFor(
      [&] { return banner.isVisible() && qobject_cast<QGraphicsDropShadowEffect*>(banner.graphicsEffect()); }, 10000);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  return shown;
}

// The size keeps its number and unit together: one run with no break, in
// every locale's form.
TEST(OfferText, TheSizeIsOneUnbreakableRun) {
  for (const qint64 bytes : {qint64(1), qint64(2516582), qint64(3) << 30}) {
    const QString size = QLocale().formattedDataSize(bytes);
    const QString text = FileSharePage::OfferText({{"/a/report.pdf", uint64_t(bytes)}});
    QString joined = size;
    joined.replace(QLatin1Char(' '), QChar(QChar::Nbsp));
    EXPECT_TRUE(text.contains(QLatin1Char('(') + joined + QLatin1Char(')'))) << text.toStdString();
    EXPECT_FALSE(text.mid(text.lastIndexOf(QLatin1Char('('))).contains(QLatin1Char(' '))) << text.toStdString();
  }
}

// A right-to-left name is one run: the line stays left to right, the name's
// letters together and the size to its right, at the window's width and at
// the narrowest banner.
TEST(OfferText, ARightToLeftNameKeepsTheLineInOrder) {
  const std::string name = "\xD8\xAA\xD9\x82\xD8\xB1\xD9\x8A\xD8\xB1 \xD8\xA7\xD9\x84\xD8\xB1\xD8\xA8\xD8\xB9 "
                           "\xD8\xA7\xD9\x84\xD8\xAB\xD8\xA7\xD9\x84\xD8\xAB.pdf";  // تقرير الربع الثالث.pdf
  FileSharePage share;
  share.resize(800, 600);
  share.show();
  MainWindowTestPeer::Offer(share, QString::fromUtf8("\xD8\xBA\xD8\xB1\xD9\x81\xD8\xA9 5"), {{"/sdcard/" + name, 2000}});
  auto* banner = share.findChild<UninterruptDialog*>();
  ASSERT_TRUE(banner);
  ASSERT_TRUE(ShownWhole(*banner));
  testsupport::SaveScreenshot(&share, QStringLiteral("file_share"), QStringLiteral("offer_right_to_left_name"));
  for (const char* box : {"title", "description"}) {
    SCOPED_TRACE(box);
    auto* edit = banner->findChild<QTextEdit*>(QString::fromLatin1(box));
    ASSERT_TRUE(edit);
    edit->document()->setTextWidth(600);
    const QTextBlock block = edit->document()->firstBlock();
    EXPECT_EQ(block.textDirection(), Qt::LeftToRight);
    const QString text = block.text();
    // The run of right-to-left letters sits inside an isolate.
    const int open = text.indexOf(QChar(0x2068));
    const int close = text.indexOf(QChar(0x2069));
    ASSERT_GE(open, 0) << text.toStdString();
    ASSERT_GT(close, open) << text.toStdString();
    for (int i = 0; i < text.size(); ++i) {
      if (text.at(i).direction() == QChar::DirAL) {
        EXPECT_TRUE(i > open && i < close) << i;
      }
    }
    // Laid out in one line: what follows the isolate lies right of all of it.
    ASSERT_EQ(block.layout()->lineCount(), 1);
    const QTextLine line = block.layout()->lineAt(0);
    qreal right_of_name = 0;
    for (int i = open + 1; i < close; ++i) right_of_name = std::max(right_of_name, line.cursorToX(i));
    const int after = close + 2;  // past the space
    ASSERT_LT(after, text.size()) << text.toStdString();
    EXPECT_GE(line.cursorToX(after), right_of_name) << text.toStdString();
  }
  auto* what = banner->findChild<QTextEdit*>(QStringLiteral("description"));
  EXPECT_TRUE(what->toPlainText().contains(QString::fromStdString(name))) << what->document()->toRawText().toStdString();
  QString size = QLocale().formattedDataSize(2000);
  size.replace(QLatin1Char(' '), QChar(QChar::Nbsp));
  EXPECT_TRUE(what->document()->toRawText().endsWith(QLatin1Char('(') + size + QLatin1Char(')')))
      << what->document()->toRawText().toStdString();
}

// The title counts the files in each catalogue's plural forms: one file reads
// as one, three and five as several.
TEST(OfferText, TheTitleCountsTheFilesInTheLanguagesPluralForms) {
  struct Case {
    const char* lang;
    int files;
    const char* says;  // UTF-8
  };
  const Case cases[] = {
      {"en", 1, "wants to send you a file"},
      {"en", 3, "wants to send you 3 files"},
      {"de", 1, "sendet Ihnen eine Datei"},
      {"de", 3, "sendet Ihnen 3 Dateien"},
      {"ru", 1, "\xD0\xBE\xD1\x82\xD0\xBF\xD1\x80\xD0\xB0\xD0\xB2\xD0\xBB\xD1\x8F\xD0\xB5\xD1\x82 "
                "\xD0\xB2\xD0\xB0\xD0\xBC 1 \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB"},  // отправляет вам 1 файл
      {"ru", 3, "3 \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xB0"},                         // 3 файла
      {"ru", 5, "5 \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xBE\xD0\xB2"},               // 5 файлов
      {"pl", 3, "3 pliki"},
      {"pl", 5, "5 plik\xC3\xB3w"},
      {"fr", 3, "vous envoie 3 fichiers"},
      {"zh_CN", 3, "3 \xE4\xB8\xAA\xE6\x96\x87\xE4\xBB\xB6"},  // 3 个文件
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.files));
    QTranslator catalogue;
    ASSERT_TRUE(catalogue.load(QStringLiteral(":/%1.qm").arg(QString::fromLatin1(c.lang))));
    QCoreApplication::installTranslator(&catalogue);
    std::vector<kvs::utils::FileInfo> files;
    for (int i = 0; i < c.files; ++i) files.push_back({"/f" + std::to_string(i) + ".txt", 10});
    FileSharePage share;
    share.resize(800, 600);
    share.show();
    MainWindowTestPeer::Offer(share, QStringLiteral("Room"), files);
    auto* banner = share.findChild<UninterruptDialog*>();
    auto* title = banner->findChild<QTextEdit*>(QStringLiteral("title"));
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->toPlainText().contains(QString::fromUtf8(c.says))) << title->toPlainText().toStdString();
    ASSERT_TRUE(ShownWhole(*banner));
    testsupport::SaveScreenshot(&share, QStringLiteral("file_share"),
                                QStringLiteral("offer_%1_%2_files").arg(QString::fromLatin1(c.lang)).arg(c.files));
    QCoreApplication::removeTranslator(&catalogue);
  }
}

}  // namespace
}  // namespace historytest
