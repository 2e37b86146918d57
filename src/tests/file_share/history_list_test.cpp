// The transfer history list: file types and icons, filters, sizes, pending
// rows and their completion or removal, deleting finished rows, rebuilds.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeDatabase>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <cstdlib>

#include "data_center/data_center.h"
#include "event_report/event_define.h"
#include "file_share/history_test_support.h"
#include "main_window/connected_page/pages/file_share/history_list/history_item.h"
#include "main_window/connected_page/pages/file_share/history_list/history_list.h"
#include "testsupport/widget_support.h"

namespace historytest {
namespace {

// The type number GetIcon logs for the path ("<path> : <type>").
int LoggedType(const QString& path, QPixmap* icon = nullptr) {
  LogMark mark;
  const QPixmap pixmap = HistoryList::GetIcon(path, false);
  if (icon) *icon = pixmap;
  const auto lines = mark.Since(path.toStdString() + " : ");
  if (lines.size() != 1) return -1;
  const std::string& line = lines[0];
  const auto at = line.rfind(" : ");
  return std::stoi(line.substr(at + 3));
}

QImage Icon(int type) {
  static const char* const kNames[] = {"unknown", "gif", "ppt",  "mp4", "excel", "pdf",   "word",  "psd",   "eps",
                                       "sketch",  "cdr", "html", "zip", "xmind", "video", "audio", "image", "txt"};
  return QImage(QStringLiteral(":/image/%1_file_icon@2x.png").arg(QLatin1String(kNames[type])))
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool Uniform(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != image.pixel(0, 0)) return false;
    }
  }
  return true;
}

const QByteArray kGifHead("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
const QByteArray kJpegHead("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11);
const QByteArray kPngHead("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16);
const QByteArray kMp3Head("ID3\x03\x00\x00\x00\x00\x00\x00", 10);

class HistoryListTest : public HistoryCase {
 protected:
  // The list as it stands once its posted steps ran.
  std::unique_ptr<HistoryList> MakeList() {
    auto list = std::make_unique<HistoryList>();
    list->resize(902, 669);
    Drain(list.get());
    return list;
  }
  static QListWidget* Rows(HistoryList& list) { return list.findChild<QListWidget*>("listWidget"); }
  static QString Page(HistoryList& list) {
    return list.findChild<QStackedWidget*>("stackedWidget")->currentWidget()->objectName();
  }
  // One text per row: "#label" for a day label, else the row's name and
  // size text; hidden rows in brackets.
  static QStringList Layout(HistoryList& list) {
    QStringList out;
    QListWidget* rows = Rows(list);
    for (int i = 0; i < rows->count(); ++i) {
      QWidget* w = rows->itemWidget(rows->item(i));
      QString text;
      if (auto* row = qobject_cast<HistoryItem*>(w)) {
        text = row->GetNmae() + " " + row->findChild<QLabel*>("size_")->text();
      } else if (auto* label = qobject_cast<QLabel*>(w)) {
        text = "#" + label->text();
      }
      out << (rows->item(i)->isHidden() ? "(" + text + ")" : text);
    }
    return out;
  }
  static HistoryItem* RowAt(HistoryList& list, int i) {
    return qobject_cast<HistoryItem*>(Rows(list)->itemWidget(Rows(list)->item(i)));
  }
  // A record line of the history file for a file made now or at a time.
  QByteArray Record(const QString& path, qint64 seconds) {
    return "{\"path\":\"" + path.toUtf8() + "\",\"time\":" + QByteArray::number(seconds) + "}";
  }
  void WriteRecords(const QList<QByteArray>& records) {
    QByteArray text = "[";
    for (int i = 0; i < records.size(); ++i) text += (i ? "," : "") + records[i];
    ASSERT_TRUE(WriteAll(HistoryFile(), text + "]"));
  }
  static qint64 Now() { return QDateTime::currentSecsSinceEpoch(); }
};

TEST_F(HistoryListTest, FileTypesAndIcons) {
  struct TypeCase {
    const char* name;
    QByteArray content;  // empty: no file, classified by its name
    int type;
  };
  const TypeCase cases[] = {
      {"Report.XLSX", {}, 4},
      {"data.csv", "a,b\n1,2\n", 4},
      {"deck.pptm", {}, 2},
      {"deck.ppt", {}, 2},
      {"clip.MP4", {}, 3},
      {"movie.mov", {}, 14},
      {"anim.gif", kGifHead, 1},
      {"photo.jpg", kJpegHead, 16},
      {"notes.txt", "hello\n", 17},
      {"song.mp3", kMp3Head, 15},
      {"backup.tar.gz", {}, 0},
      {"page.htm", {}, 11},
      {"page.html", {}, 11},
      {"figure.epsf", {}, 8},
      {"mystery", QByteArray("\x00\x01\x02\x03\xfe\xff\x00\x00", 8), 0},
      // No extension: the content decides.
      {"picture", kPngHead, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = c.content.isEmpty() ? Files() + "/" + c.name : MakeFile(c.name, 0, c.content);
    QPixmap icon;
    EXPECT_EQ(LoggedType(path, &icon), c.type);
    EXPECT_EQ(icon.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), Icon(c.type));
  }
  // A Keynote file is not in the patterns: its MIME type decides.
  const QString key = Files() + "/talk.key";
  const QString mime = QMimeDatabase().mimeTypeForFile(key).name();
  const int expected = mime.startsWith("image/")   ? 16
                       : mime.startsWith("video/") ? 14
                       : mime.startsWith("audio/") ? 15
                       : mime.startsWith("text/")  ? 17
                                                   : 0;
  EXPECT_EQ(LoggedType(key), expected) << mime.toStdString();
  // Every type, button state and the empty list have pictures of their own.
  std::vector<QString> pictures;
  for (const char* name : {"unknown", "gif", "ppt", "mp4", "excel", "pdf", "word", "psd", "eps", "sketch", "cdr",
                           "html", "zip", "xmind", "video", "audio", "image", "txt"}) {
    pictures.push_back(QStringLiteral(":/image/%1_file_icon@2x.png").arg(QLatin1String(name)));
  }
  for (const char* name :
       {"folder_nor", "folder_hover", "folder_press", "del_nor", "del_hover", "del_press", "app_empty_img"}) {
    pictures.push_back(QStringLiteral(":/image/%1@2x.png").arg(QLatin1String(name)));
  }
  EXPECT_EQ(testsupport::LoadDistinctPictures(pictures).size(), pictures.size());
}

TEST_F(HistoryListTest, SizeToString) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0 B"},           {512, "512 B"}, {1536, "1.5 KB"},     {1048576, "1 MB"},
      {1048575, "1024 KB"}, {-5, "-5 B"},   {1073741824, "1 GB"}, {int64_t{1} << 60, "1024 PB"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(HistoryList::SizeToString(n), text) << n;
  EXPECT_EQ(HistoryList::SizeToString(0, 3145728), "0 B/3 MB");
}

TEST_F(HistoryListTest, FiltersAdmitTheirTypes) {
  const char* names[] = {"a.gif", "b.jpg", "c.mp4", "d.mov", "e.mp3", "f.pptx", "g.pdf", "h.txt"};
  QList<QByteArray> records;
  for (const char* name : names) records << Record(MakeFile(name), Now());
  WriteRecords(records);
  auto list = MakeList();
  struct FilterCase {
    const char* filter;
    QStringList shown;
  };
  const QStringList all = {"a.gif", "b.jpg", "c.mp4", "d.mov", "e.mp3", "f.pptx", "g.pdf", "h.txt"};
  const FilterCase cases[] = {
      {"all", all},         {"image", {"a.gif", "b.jpg"}}, {"video", {"c.mp4", "d.mov"}},
      {"audio", {"e.mp3"}}, {"ppt", {"f.pptx"}},           {"Image", all},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    LogMark mark;
    list->SetFilter(QString::fromLatin1(c.filter));
    Drain(list.get());
    QStringList shown;
    for (int i = 0; i < Rows(*list)->count(); ++i) {
      if (auto* row = RowAt(*list, i); row && !Rows(*list)->item(i)->isHidden()) shown << row->GetNmae();
    }
    shown.sort();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(mark.Count("Image not is filter string, maybe has a bug"), std::string(c.filter) == "Image" ? 1u : 0u);
  }
}

TEST_F(HistoryListTest, FilterButtonsReportAndCheckTheirGroup) {
  auto list = MakeList();
  list->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get(), kWait));
  const struct {
    const char* button;
    bool reported;
  } cases[] = {{"image", true}, {"video", true}, {"audio", true}, {"ppt", true}, {"all", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    LogMark mark;
    QTest::mouseClick(list->findChild<QPushButton*>(c.button), Qt::LeftButton);
    Drain(list.get());
    EXPECT_EQ(EventCount(mark, "click_filter"), c.reported ? 1u : 0u);
    for (const char* group : {"all", "image", "video", "audio", "ppt"}) {
      const bool checked =
          list->findChild<QWidget*>(QString::fromLatin1(group) + "_widget")->property("checked").toBool();
      EXPECT_EQ(checked, std::string(group) == c.button) << group;
    }
  }
  // The checked group's underline shows in blue.
  list->SetFilter("video");
  Drain(list.get());
  auto* line = list->findChild<QLabel*>("video_line");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return line->grab().toImage().pixelColor(line->width() / 2, 1) == QColor(73, 129, 242); }, kWait));
  EXPECT_NE(list->findChild<QLabel*>("all_line")->grab().toImage().pixelColor(2, 1), QColor(73, 129, 242));
  testsupport::SaveScreenshot(list.get(), "file_history", "filter_video");

  // A receiver connecting brings back "all"; a disconnect changes nothing.
  const auto checked = [&](const char* group) {
    return list->findChild<QWidget*>(QString::fromLatin1(group) + "_widget")->property("checked").toBool();
  };
  emit DataCenter::GetConnectionData()->ConnectChanged(false);
  Drain(list.get());
  EXPECT_TRUE(checked("video"));
  emit DataCenter::GetConnectionData()->ConnectChanged(true);
  Drain(list.get());
  EXPECT_TRUE(checked("all"));
  EXPECT_FALSE(checked("video"));
}

TEST_F(HistoryListTest, FilterTypesOfReports) {
  // The report's type numbers: ppt 0, picture 1, video 2, audio 3.
  auto list = MakeList();
  const struct {
    const char* button;
    int type;
  } cases[] = {{"image", 1}, {"video", 2}, {"audio", 3}, {"ppt", 0}};
  for (const auto& c : cases) {
    LogMark mark;
    list->findChild<QPushButton*>(c.button)->click();
    const auto lines = mark.Since("\"$code\":\"click_filter\"");
    ASSERT_EQ(lines.size(), 1u) << c.button;
    const std::string expected = event::GetFileFilterTypeStr(static_cast<event::FileFilterType>(c.type));
    EXPECT_NE(lines[0].find("\"filter_type\":\"" + expected + "\""), std::string::npos) << lines[0];
    Drain(list.get());
  }
}

TEST_F(HistoryListTest, PendingSendRowsUnderOneTodayLabel) {
  const QString a = MakeFile("first.pdf", 2048);
  const QString b = MakeFile("second.pdf", 3145728);
  auto list = MakeList();
  EXPECT_EQ(Page(*list), "empty_status");

  list->PushSendItems({});
  Drain(list.get());
  EXPECT_EQ(Rows(*list)->count(), 0);
  EXPECT_EQ(Page(*list), "empty_status");

  list->PushSendItems({a.toStdString(), b.toStdString()});
  Drain(list.get());
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "second.pdf 0 B/3 MB", "first.pdf 0 B/2 KB"}));
  EXPECT_EQ(Page(*list), "log_list");
  for (int i : {1, 2}) {
    EXPECT_TRUE(RowAt(*list, i)->findChild<QWidget*>("cancel")->isVisibleTo(RowAt(*list, i)));
    EXPECT_FALSE(RowAt(*list, i)->findChild<QWidget*>("del_")->isVisibleTo(RowAt(*list, i)));
  }

  const QString c = MakeFile("third.pdf", 1536);
  list->PushSendItems({c.toStdString()});
  Drain(list.get());
  EXPECT_EQ(Layout(*list),
            (QStringList{"#Today", "third.pdf 0 B/1.5 KB", "second.pdf 0 B/3 MB", "first.pdf 0 B/2 KB"}));

  // The same key again adds no row.
  LogMark mark;
  list->PushSendItems({b.toStdString()});
  Drain(list.get());
  EXPECT_EQ(Rows(*list)->count(), 4);
  EXPECT_EQ(mark.Count("is already pending"), 1u);
  list->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get(), kWait));
  // Each pending row draws its spinner where the delete button would be.
  for (int i : {1, 2, 3}) {
    auto* spinner = RowAt(*list, i)->findChild<QWidget*>("cancel");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Uniform(spinner->grab().toImage()); }, kWait)) << i;
  }
  testsupport::SaveScreenshot(list.get(), "file_history", "pending_rows");
}

TEST_F(HistoryListTest, SendProgressAndCompletion) {
  const QString path = MakeFile("clip.pdf", 3145728);
  auto list = MakeList();
  list->PushSendItems({path.toStdString()});
  Drain(list.get());
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "clip.pdf 0 B/3 MB"}));
  list->ProgressUpdated(path, 0.5);
  list->ProgressUpdated("unknown.pdf", 0.5);
  Drain(list.get());
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "clip.pdf 1.5 MB/3 MB"}));

  list->Complate(path.toStdString(), "");
  Drain(list.get());
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "clip.pdf 3 MB"}));
  HistoryItem* row = RowAt(*list, 1);
  EXPECT_TRUE(row->findChild<QWidget*>("del_")->isVisibleTo(row));
  ASSERT_TRUE(row->GetInfo());
  EXPECT_EQ(row->GetInfo()->GetUrl(), path);
  const auto saved = history_file::Parse(ReadAll(HistoryFile()).toStdString());
  ASSERT_EQ(saved.records.size(), 1u);
  EXPECT_EQ(saved.records[0]->GetUrl(), path);
  EXPECT_LE(std::llabs(saved.records[0]->GetDateTime().toSecsSinceEpoch() - Now()), 5);

  // Later progress for the finished key changes nothing.
  list->ProgressUpdated(path, 0.1);
  Drain(list.get());
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "clip.pdf 3 MB"}));
}

TEST_F(HistoryListTest, ReceivedFileUnderAnotherSavedPath) {
  const QString saved_path = MakeFile("clip (1).mp4", 2048);
  auto list = MakeList();
  list->SetSaveDir(Files());
  list->PushReceiveItem({{"clip.mp4", 2048}});
  Drain(list.get());
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "clip.mp4 0 B/2 KB"}));

  // A pending "clip.mp4" shows under "video", not under "image".
  list->SetFilter("image");
  Drain(list.get());
  EXPECT_EQ(Layout(*list), (QStringList{"(#Today)", "(clip.mp4 0 B/2 KB)"}));
  EXPECT_EQ(Page(*list), "empty_status");
  list->SetFilter("video");
  Drain(list.get());
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "clip.mp4 0 B/2 KB"}));

  list->Complate("clip.mp4", saved_path.toStdString());
  Drain(list.get());
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "clip (1).mp4 2 KB"}));
  HistoryItem* row = RowAt(*list, 1);
  EXPECT_EQ(row->findChild<QLabel*>("icon_")->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            Icon(3));
  const auto saved = history_file::Parse(ReadAll(HistoryFile()).toStdString());
  ASSERT_EQ(saved.records.size(), 1u);
  EXPECT_EQ(saved.records[0]->GetUrl(), saved_path);
}

TEST_F(HistoryListTest, CancellingTheOnlyPendingRowRemovesItsLabel) {
  const QString path = MakeFile("report.pdf", 100);
  auto list = MakeList();
  QSignalSpy deleted(list.get(), &HistoryList::Deleted);
  list->PushSendItems({path.toStdString()});
  Drain(list.get());
  auto* cancel = RowAt(*list, 1)->findChild<QWidget*>("cancel");
  QMouseEvent press(QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(cancel, &press);
  ASSERT_TRUE(QTest::qWaitFor([&] { return deleted.count() == 1; }, kWait));
  EXPECT_EQ(deleted[0][0].toString(), path);
  EXPECT_EQ(deleted[0][1].toBool(), true);
  Drain(list.get());
  EXPECT_EQ(Rows(*list)->count(), 0);
  EXPECT_EQ(Page(*list), "empty_status");
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(ReadAll(HistoryFile()), "[]\n");

  // A cancelled receive reports false; a failed one goes without a report.
  list->PushReceiveItem({{"offer.pdf", 10}, {"other.pdf", 20}});
  Drain(list.get());
  list->EraseTempItem("other.pdf");
  list->EraseTempItem("never.pdf");
  Drain(list.get());
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "offer.pdf 0 B/10 B"}));
  QCoreApplication::sendEvent(RowAt(*list, 1)->findChild<QWidget*>("cancel"), &press);
  ASSERT_TRUE(QTest::qWaitFor([&] { return deleted.count() == 2; }, kWait));
  EXPECT_EQ(deleted[1][0].toString(), "offer.pdf");
  EXPECT_EQ(deleted[1][1].toBool(), false);
  Drain(list.get());
  EXPECT_EQ(Rows(*list)->count(), 0);
}

TEST_F(HistoryListTest, DeletingTheLastFinishedRow) {
  const QString path = MakeFile("report.pdf", 100);
  WriteRecords({Record(path, Now())});
  auto list = MakeList();
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "report.pdf 100 B"}));
  EXPECT_EQ(Page(*list), "log_list");
  LogMark mark;
  QTest::mouseClick(RowAt(*list, 1)->findChild<QPushButton*>("del_"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Rows(*list)->count() == 0; }, kWait));
  EXPECT_EQ(ReadAll(HistoryFile()), "[]\n");
  EXPECT_EQ(Page(*list), "empty_status");
  EXPECT_EQ(EventCount(mark, "delete_file_record"), 1u);
  EXPECT_TRUE(QFile::exists(path)) << "the file itself stays";
}

TEST_F(HistoryListTest, DeletingOneOfTwoRowsKeepsTheLabel) {
  const QString a = MakeFile("a.pdf", 1);
  const QString b = MakeFile("b.pdf", 2);
  WriteRecords({Record(a, Now()), Record(b, Now() - 1)});
  auto list = MakeList();
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "a.pdf 1 B", "b.pdf 2 B"}));
  auto* del = RowAt(*list, 1)->findChild<QPushButton*>("del_");
  // Two clicks before the first is handled delete one row only.
  QTest::mouseClick(del, Qt::LeftButton);
  QTest::mouseClick(del, Qt::LeftButton);
  Drain(list.get());
  Drain(list.get());
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "b.pdf 2 B"}));
  const auto saved = history_file::Parse(ReadAll(HistoryFile()).toStdString());
  ASSERT_EQ(saved.records.size(), 1u);
  EXPECT_EQ(saved.records[0]->GetUrl(), b);
}

TEST_F(HistoryListTest, RebuildGroupsByDayAndDropsMissingFiles) {
  const QString today = MakeFile("today.pdf");
  const QString older = MakeFile("older.pdf");
  const QString oldest = MakeFile("oldest.pdf");
  const QString gone = Files() + "/gone.pdf";
  const QDateTime two_days = QDateTime(QDate::currentDate().addDays(-2), QTime(12, 0));
  const QDateTime ten_days = QDateTime(QDate::currentDate().addDays(-10), QTime(12, 0));
  WriteRecords({Record(oldest, ten_days.toSecsSinceEpoch()), Record(today, Now()),
                Record(gone, two_days.toSecsSinceEpoch() + 60), Record(older, two_days.toSecsSinceEpoch())});
  LogMark mark;
  auto list = MakeList();
  const QString day2 = "#" + two_days.date().toString("yyyy-MM-dd ddd");
  const QString day10 = "#" + ten_days.date().toString("yyyy-MM-dd ddd");
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "today.pdf 16 B", day2, "older.pdf 16 B", day10, "oldest.pdf 16 B"}));
  EXPECT_EQ(mark.Count("file " + gone.toStdString() + " not exists, wihile skip"), 1u);
  EXPECT_TRUE(ReadAll(HistoryFile()).contains("gone.pdf")) << "not saved by the rebuild itself";
  list->SaveHistory();
  EXPECT_FALSE(ReadAll(HistoryFile()).contains("gone.pdf"));
  EXPECT_EQ(history_file::Parse(ReadAll(HistoryFile()).toStdString()).records.size(), 3u);
}

TEST_F(HistoryListTest, RebuildKeepsPendingRowsWorking) {
  const QString done = MakeFile("done.pdf", 10);
  const QString sending = MakeFile("sending.pdf", 3145728);
  WriteRecords({Record(done, Now() - 86400 * 3)});
  auto list = MakeList();
  list->PushSendItems({sending.toStdString()});
  Drain(list.get());
  list->ReInitUI();
  Drain(list.get());
  const QString day = "#" + QDateTime::fromSecsSinceEpoch(Now() - 86400 * 3).date().toString("yyyy-MM-dd ddd");
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "sending.pdf 0 B/3 MB", day, "done.pdf 10 B"}));
  list->ProgressUpdated(sending, 0.5);
  Drain(list.get());
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "sending.pdf 1.5 MB/3 MB", day, "done.pdf 10 B"}));
  list->Complate(sending.toStdString(), "");
  Drain(list.get());
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "sending.pdf 3 MB", day, "done.pdf 10 B"}));
  EXPECT_EQ(history_file::Parse(ReadAll(HistoryFile()).toStdString()).records.size(), 2u);

  // A rebuild with a record of today puts it under the same "Today" label.
  list->PushSendItems({sending.toStdString()});
  Drain(list.get());
  list->ReInitUI();
  Drain(list.get());
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "sending.pdf 0 B/3 MB", "sending.pdf 3 MB", day, "done.pdf 10 B"}));
}

TEST_F(HistoryListTest, FilterHidesDaysWithoutMatchingRows) {
  const QString pdf1 = MakeFile("one.pdf");
  const QString pdf2 = MakeFile("two.pdf");
  const QString gif = MakeFile("anim.gif", 0, kGifHead);
  const qint64 old = QDateTime(QDate::currentDate().addDays(-5), QTime(12, 0)).toSecsSinceEpoch();
  WriteRecords({Record(gif, Now()), Record(pdf1, old), Record(pdf2, old - 10)});
  auto list = MakeList();
  const QString day = "#" + QDateTime::fromSecsSinceEpoch(old).date().toString("yyyy-MM-dd ddd");
  list->SetFilter("image");
  Drain(list.get());
  EXPECT_EQ(Layout(*list),
            (QStringList{"#Today", "anim.gif 13 B", "(" + day + ")", "(one.pdf 16 B)", "(two.pdf 16 B)"}));
  EXPECT_EQ(Page(*list), "log_list");

  // Without the image row nothing is left to show.
  QTest::mouseClick(RowAt(*list, 1)->findChild<QPushButton*>("del_"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Rows(*list)->count() == 3; }, kWait));
  EXPECT_EQ(Layout(*list), (QStringList{"(" + day + ")", "(one.pdf 16 B)", "(two.pdf 16 B)"}));
  EXPECT_EQ(Page(*list), "empty_status");
  list->SetFilter("all");
  Drain(list.get());
  EXPECT_EQ(Layout(*list), (QStringList{day, "one.pdf 16 B", "two.pdf 16 B"}));
  EXPECT_EQ(Page(*list), "log_list");
}

TEST_F(HistoryListTest, ScreenshotRowShowsItsIcon) {
  const QString pdf = MakeFile("shot.pdf", 1024);
  auto list = MakeList();
  list->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get(), kWait));
  list->PushCapture(pdf);
  Drain(list.get());
  EXPECT_EQ(Layout(*list), (QStringList{"#Today", "shot.pdf 1 KB"}));
  EXPECT_EQ(history_file::Parse(ReadAll(HistoryFile()).toStdString()).records.size(), 1u);
  // The row as drawn holds the red page of a PDF where its icon sits.
  HistoryItem* row = RowAt(*list, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return row->isVisible(); }, kWait));
  auto* icon = row->findChild<QLabel*>("icon_");
  const QImage image = row->grab().toImage();
  const QPoint centre = icon->mapTo(row, icon->rect().center()) + QPoint(0, 4);
  const QColor colour = image.pixelColor(centre * image.devicePixelRatio());
  EXPECT_GT(colour.red(), 180) << colour.name().toStdString();
  EXPECT_LT(colour.green(), 90) << colour.name().toStdString();
  testsupport::SaveScreenshot(list.get(), "file_history", "capture_row");
}

}  // namespace
}  // namespace historytest
