// The file-share page with a controller connected to a test receiver over
// loopback: our own file-transfer services (files byte for byte both ways),
// scripted ends (error replies, cancels, sizes it never sends), the code
// asked for before a send, and the analytics and history each leaves.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QSharedPointer>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTest>
#include <QUrl>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>

#include <QApplication>
#include "component/adjust_height_label.h"
#include "controller/code_verify_client_service.h"
#include "controller/controller.h"
#include "controller/sdk_obj.h"
#include "connection/device_info.h"
#include "data_center/data_center.h"
#include "file_share/history_test_support.h"
#include "interrupt_dialog/code_verify/code_verify_dialog.h"
#include "interrupt_dialog/interrupt_widget_dialog.h"
#include "interrupt_dialog/uninterrupt_dialog.h"
#include "main_window/connected_page/pages/file_share/drag_area/drag_area.h"
#include "main_window/connected_page/pages/file_share/file_share_page.h"
#include "main_window/connected_page/pages/file_share/history_list/history_item.h"
#include "main_window/connected_page/pages/file_share/history_list/history_list.h"
#include "receiver/code_verify_panel.h"
#include "receiver/device_info_end.h"
#include "receiver/file_transfer_end.h"
#include "receiver/file_transfer_host.h"
#include "receiver/test_receiver.h"
#include "testsupport/cross_thread_spy.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"
#include "testsupport/widget_support.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"

namespace historytest {
namespace {

constexpr kvs::utils::ScreenShareFlags kFlags = 0x1000000000;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

QByteArray Random(size_t size) {
  QByteArray data(static_cast<int>(size), '\0');
  std::mt19937 rng(static_cast<uint32_t>(size) + 7);
  for (char& ch : data) ch = static_cast<char>(rng());
  return data;
}

// Analytics events of the code since the mark whose properties hold every
// "key":value given (a value as it reads in JSON).
size_t EventsWith(const LogMark& mark, const std::string& code,
                  const std::vector<std::pair<std::string, std::string>>& properties) {
  size_t count = 0;
  for (const std::string& line : mark.Since("report event")) {
    if (line.find("\"$code\":\"" + code + "\"") == std::string::npos) continue;
    bool all = true;
    for (const auto& property : properties) {
      const std::string item = "\"" + property.first + "\":" + property.second;
      all = all && (line.find(item + ",") != std::string::npos || line.find(item + "}") != std::string::npos);
    }
    if (all) ++count;
  }
  return count;
}

class FileSharePageNetTest : public HistoryCase {
 protected:
  void SetUp() override {
    HistoryCase::SetUp();
    utils::InitCppMeteType();
    vexa::v1::Config::SetBindIp("127.0.0.1");
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    controller_ = QSharedPointer<Controller>(new Controller("client-uuid", kFlags));
    page_ = std::make_unique<FileSharePage>();
    page_->SetController(controller_);
    controller_->InitService();
    drag_ = page_->findChild<DragArea*>(QStringLiteral("file_drag"));
    history_ = page_->findChild<HistoryList*>(QStringLiteral("history"));
    ASSERT_TRUE(drag_ && history_);

    testpeer::ReceiverConfig config;
    AddTransfer(config);
    AddServices(config);
    if (ReceiverSendsName()) device_info_.AddTo(config);
    receiver_ = std::make_unique<testpeer::TestReceiver>(config);
    ASSERT_TRUE(receiver_->Start());
    ASSERT_NO_FATAL_FAILURE(ConnectToReceiver());
  }
  virtual bool ReceiverSendsName() const { return true; }
  // By address, as a test does; the connect policy's report follows by hand.
  virtual void ConnectToReceiver() {
    auto sdk = controller_->GetSdkObj();
    testsupport::CrossThreadSpy connected(sdk.get(), &SdkObj::Connected);
    ASSERT_TRUE(sdk->Connect(receiver_->Ip(), receiver_->Port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected.count() == 1; }, 30000));
    ASSERT_EQ(connected.at(0).at(0).toInt(), 0);
    emit controller_->Connected(0);
  }
  // The file-transfer ends: our own two services by default.
  virtual void AddTransfer(testpeer::ReceiverConfig& config) {
    host_ = std::make_unique<testpeer::HostFileTransfer>(host_dir_.path());
    host_->AddTo(config);
  }
  // More receiver ends, before the receiver starts.
  virtual void AddServices(testpeer::ReceiverConfig&) {}

  void TearDown() override {
    page_.reset();
    if (controller_) controller_->ReleaseSdkObj();
    receiver_.reset();
    controller_.reset();
    host_.reset();
    HistoryCase::TearDown();
  }
  // Visible file rows as "name size", sorted.
  QStringList Rows() const {
    QStringList out;
    auto* rows = history_->findChild<QListWidget*>(QStringLiteral("listWidget"));
    for (int i = 0; rows && i < rows->count(); ++i) {
      auto* row = qobject_cast<HistoryItem*>(rows->itemWidget(rows->item(i)));
      if (row && !rows->item(i)->isHidden()) out << row->GetNmae() + " " + row->findChild<QLabel*>("size_")->text();
    }
    out.sort();
    return out;
  }

  // The paths the saved history holds, sorted.
  QStringList HistoryPaths() const {
    QStringList out;
    for (const QJsonValue& record : QJsonDocument::fromJson(ReadAll(HistoryFile())).array()) {
      out << record.toObject().value(QStringLiteral("path")).toString();
    }
    out.sort();
    return out;
  }
  // The pending or finished row of that name.
  HistoryItem* Row(const QString& name) const {
    auto* rows = history_->findChild<QListWidget*>(QStringLiteral("listWidget"));
    for (int i = 0; rows && i < rows->count(); ++i) {
      auto* row = qobject_cast<HistoryItem*>(rows->itemWidget(rows->item(i)));
      if (row && row->GetNmae() == name) return row;
    }
    return nullptr;
  }
  // The page's failure dialog and its text.
  static InterruptWidgetDialog* FailureDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* candidate = qobject_cast<InterruptWidgetDialog*>(widget);
      auto* title = candidate ? candidate->findChild<AdjustHeightLabel*>(QStringLiteral("title")) : nullptr;
      if (title && title->toPlainText() == "files share fail") return candidate;
    }
    return nullptr;
  }
  static QString FailureText() {
    InterruptWidgetDialog* dialog = FailureDialog();
    auto* text = dialog ? dialog->findChild<AdjustHeightLabel*>(QStringLiteral("description")) : nullptr;
    return text ? text->toPlainText() : QStringLiteral("<no failure dialog>");
  }
  UninterruptDialog* Banner() const { return page_->findChild<UninterruptDialog*>(); }
  bool BannerShown() const { return Banner()->isVisibleTo(page_.get()); }

  testsupport::TempDir host_dir_{"page-host"};
  testpeer::DeviceInfoEnd device_info_{"receiver-box"};
  QSharedPointer<Controller> controller_;
  std::unique_ptr<FileSharePage> page_;
  DragArea* drag_ = nullptr;
  HistoryList* history_ = nullptr;
  std::unique_ptr<testpeer::HostFileTransfer> host_;
  std::unique_ptr<testpeer::TestReceiver> receiver_;
};

TEST_F(FileSharePageNetTest, DroppedFilesArriveAndTheDropZoneComesBack) {
  const QString pdf = MakeFile(QStringLiteral("a.pdf"), 0);
  const QString plain = MakeFile(QStringLiteral("noext"), 0);
  ASSERT_TRUE(WriteAll(pdf, Random(3 * 1024 * 1024 + 5)));
  ASSERT_TRUE(WriteAll(plain, Random(4096)));
  const QString folder = QDir(Files()).filePath(QStringLiteral("folder"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const LogMark mark;

  emit drag_->AddFilesByDrag({QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(plain), QUrl::fromLocalFile(folder)});
  ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count("DragArea SetDisable: true") == 1; }, kWait));
  EXPECT_EQ(mark.Count("skip dir file: " + folder.toStdString()), 1u);
  EXPECT_FALSE(drag_->acceptDrops());
  ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count("filesender stoped") == 1; }, 60000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return drag_->acceptDrops(); }, kWait));

  for (const QString& path : {pdf, plain}) {
    SCOPED_TRACE(path.toStdString());
    const std::string arrived = host_dir_.path() + "/" + QFileInfo(path).fileName().toStdString();
    EXPECT_TRUE(ReadFile(arrived) == ReadAll(path).toStdString());
  }
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return Rows() == QStringList{"a.pdf 3 MB", "noext 4 KB"};
      },
      kWait))
      << Rows().join(", ").toStdString();
  EXPECT_EQ(mark.Count("send file state changed: 3"), 2u);
  EXPECT_EQ(EventCount(mark, "add_file_by_drag"), 1u);
  EXPECT_EQ(EventsWith(mark, "send_file", {{"num_of_files", "2"}, {"file_size", "3"}, {"file_fomat", "\"pdf;;\""}}),
            1u);
  EXPECT_EQ(EventCount(mark, "send_file"), 1u);
  EXPECT_EQ(EventCount(mark, "success_sending_file"), 2u);
  EXPECT_TRUE(QTest::qWaitFor([&] { return HistoryPaths() == QStringList{pdf, plain}; }, kWait))
      << HistoryPaths().join(", ").toStdString();
}

// A receiver that accepts none of the files: failure notice, no rows, the
// drop zone back, the pending list kept.
TEST_F(FileSharePageNetTest, RefusedBatchShowsTheFailureAndFreesTheDropZone) {
  host_->ReceiverEvents().SetAutoAccept(true, std::vector<std::string>{});
  const QString file = MakeFile(QStringLiteral("refused.pdf"), 64);
  const LogMark mark;
  emit drag_->AddFilesByDrag({QUrl::fromLocalFile(file)});
  ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count("not accept files") == 1; }, 30000));
  EXPECT_EQ(
      mark.Count("the sending request is approved by the other party\xEF\xBC\x8C files count: 0, catch files count: 1"),
      1u);
  EXPECT_TRUE(drag_->acceptDrops());
  ASSERT_TRUE(FailureDialog());
  EXPECT_TRUE(FailureDialog()->isVisible());
  EXPECT_EQ(FailureText(), "The other party refuses to receive the file");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Rows().isEmpty(); }, kWait)) << Rows().join(", ").toStdString();
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(host_dir_.path()) + "/refused.pdf"));
}

// The receiver's offers: the first rejected (an empty acceptance reaches the
// receiver), the second accepted into the download folder.
TEST_F(FileSharePageNetTest, OffersAreRejectedOrSavedInTheDownloadFolder) {
  const QString downloads = QDir::home().filePath(QStringLiteral("Downloads"));
  ASSERT_TRUE(QDir().mkpath(downloads));
  const QString one = MakeFile(QStringLiteral("one.bin"), 0);
  const QString two = MakeFile(QStringLiteral("two.txt"), 0);
  ASSERT_TRUE(WriteAll(one, Random(200 * 1024 + 3)));
  ASSERT_TRUE(WriteAll(two, Random(10)));
  auto* banner = page_->findChild<UninterruptDialog*>();
  ASSERT_TRUE(banner);

  struct Case {
    const char* name;
    bool accept;
  };
  for (const Case& c : {Case{"reject", false}, Case{"accept", true}}) {
    SCOPED_TRACE(c.name);
    const LogMark mark;
    const size_t events = host_->SenderEvents().Texts().size();
    host_->Sender().SendFiles("client-uuid", {one.toStdString(), two.toStdString()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count("AcceptReques, files count: 2") == 1; }, 30000));
    EXPECT_TRUE(banner->isVisibleTo(page_.get()));
    EXPECT_EQ(EventsWith(mark, "receive_file_request", {{"num_of_files", "2"}}), 1u);
    if (!c.accept) {
      emit banner->minorBtnClicked();
      EXPECT_EQ(mark.Count("client refuses accept file"), 1u);
      EXPECT_EQ(EventCount(mark, "refuse_file_sending"), 1u);
      EXPECT_EQ(EventCount(mark, "receive_file_sending"), 0u);
      EXPECT_TRUE(host_->SenderEvents().WaitForText("accept:"));
      EXPECT_TRUE(QTest::qWaitFor([&] { return !banner->isVisibleTo(page_.get()); }, kWait));
      EXPECT_TRUE(Rows().isEmpty());
      continue;
    }
    emit banner->mainBtnClicked();
    EXPECT_EQ(mark.Count("need disk space 204813, remaining disk space: "), 1u);
    EXPECT_EQ(EventCount(mark, "receive_file_sending"), 1u);
    EXPECT_EQ(EventCount(mark, "refuse_file_sending"), 0u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !banner->isVisibleTo(page_.get()); }, kWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count("receive file state changed: 3") == 2; }, 30000));
    for (const QString& path : {one, two}) {
      SCOPED_TRACE(path.toStdString());
      EXPECT_EQ(ReadAll(QDir(downloads).filePath(QFileInfo(path).fileName())), ReadAll(path));
    }
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return Rows() == QStringList{"one.bin 200 KB", "two.txt 10 B"};
        },
        kWait))
        << Rows().join(", ").toStdString();
    EXPECT_LT(events, host_->SenderEvents().Texts().size());
    const QStringList saved{QDir(downloads).filePath(QStringLiteral("one.bin")),
                            QDir(downloads).filePath(QStringLiteral("two.txt"))};
    EXPECT_TRUE(QTest::qWaitFor([&] { return HistoryPaths() == saved; }, kWait))
        << HistoryPaths().join(", ").toStdString();
  }
}

// Scripted file-transfer ends in both roles: one takes our files (answering
// offers only when told to), one offers files of any announced size and
// sends what the test says. The receiver's device name carries markup.
class FileSharePageEndTest : public FileSharePageNetTest {
 protected:
  using End = testpeer::FileTransferEnd;

  void AddTransfer(testpeer::ReceiverConfig& config) override {
    const std::vector<std::string> features = {"crypto", "stream_split", "udc"};
    taker_ = std::make_shared<End>(features, host_dir_.path(), End::Role::kReceiver);
    giver_ = std::make_shared<End>(features, "", End::Role::kSender);
    config.services.push_back(taker_);
    config.services.push_back(giver_);
    device_info_ = testpeer::DeviceInfoEnd(kName);
  }

  // Drops one file and waits until the taker has all of it and its digest.
  void SendAndWaitForDigest(const QString& file) {
    const size_t digests = taker_->MessagesOf(200).size();
    emit drag_->AddFilesByDrag({QUrl::fromLocalFile(file)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return taker_->MessagesOf(200).size() > digests; }, 30000));
  }
  // A file the giver announces; none of its bytes ever go.
  struct Announced {
    std::string path;
    uint64_t size;
    uint16_t fid;
  };
  // Offers the files and waits for the banner.
  void OfferAndWaitForBanner(const std::vector<Announced>& announced) {
    std::vector<testpeer::OfferedFile> files;
    for (const Announced& file : announced) {
      testpeer::OfferedFile offered;
      offered.filepath = file.path;
      offered.size = file.size;
      offered.fid = file.fid;
      files.push_back(offered);
    }
    // The banner fades out: the last one must be gone first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !BannerShown(); }, kWait));
    const LogMark mark;
    giver_->Offer(files);
    const std::string request = "AcceptReques, files count: " + std::to_string(files.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count(request) == 1; }, 30000));
    EXPECT_TRUE(BannerShown());
  }
  // Accepts the offer on the banner; the giver hears the acceptance.
  void AcceptOffer() {
    const size_t accepts = giver_->MessagesOf(100).size();
    emit Banner()->mainBtnClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return giver_->MessagesOf(100).size() > accepts; }, 30000));
  }

  static constexpr const char* kName = "<img src=x>";
  std::shared_ptr<End> taker_;
  std::shared_ptr<End> giver_;
};

constexpr uint64_t kMiB = 1024 * 1024;

// An error reply of the receiver (or of the sender for its files): the row
// goes, the banner hides, the failure names the code, analytics tell the
// size (bytes for ours, MiB for theirs) and the code.
TEST_F(FileSharePageEndTest, ErrorRepliesChooseTheFailureText) {
  // Our file; their file accepted; their file still waiting on the banner.
  enum Where { kSend, kReceive, kOffer };
  struct Case {
    int code;
    Where where;
    const char* text;
  };
  const Case cases[] = {
      {1, kSend, "The file does not exist or has been deleted (1)"},
      {1, kOffer, "The file does not exist or has been deleted (1)"},
      {4, kSend, "file verify failed (4)"},
      {5, kReceive, "file verify failed (5)"},
      {6, kSend, "file verify failed (6)"},
      {8, kOffer, "network error"},
      {12, kSend, "network error"},
      {9, kSend, "The other party interrupts the transmission"},
      {9, kReceive, "The other party interrupts the transmission"},
      {10, kReceive, "open file failed"},
      {11, kSend, "Remote write file failed"},
      {11, kReceive, "local write file failed"},
      {13, kSend, "not enough disk space (13)"},
      {13, kReceive, "not enough disk space (13)"},
      {0, kOffer, "unknown error (0)"},
      {2, kSend, "unknown error (2)"},
      {3, kReceive, "unknown error (3)"},
      {7, kSend, "unknown error (7)"},
      {-1, kSend, "unknown error (-1)"},
      {14, kReceive, "unknown error (14)"},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SCOPED_TRACE(c.where);
    const std::string code = std::to_string(c.code);
    FailureDialog()->hide();
    const LogMark mark;
    const QString name = QStringLiteral("e%1.bin").arg(++round);
    if (c.where == kSend) {
      const QString file = MakeFile(name, 0);
      ASSERT_TRUE(WriteAll(file, Random(2 * kMiB + 5)));
      taker_->SetAutoAccept(true);
      ASSERT_NO_FATAL_FAILURE(SendAndWaitForDigest(file));
      ASSERT_TRUE(QTest::qWaitFor([&] { return Row(name) != nullptr; }, kWait));
      taker_->SendControl(202, nlohmann::json{{"errorCode", c.code}, {"filepath", file.toStdString()}});
      const std::string error = "file error: " + file.toStdString() + " " + code;
      ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count(error) == 1; }, 30000));
      ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count("filesender stoped") == 1; }, 30000));
      EXPECT_TRUE(QTest::qWaitFor([&] { return drag_->acceptDrops(); }, kWait));
      EXPECT_EQ(EventsWith(mark, "fail_sending_file", {{"file_size", std::to_string(2 * kMiB + 5)}, {"error_code", code}}),
                1u);
    } else {
      const std::string offered = "/peer/" + name.toStdString();
      ASSERT_NO_FATAL_FAILURE(OfferAndWaitForBanner({{offered, 3 * kMiB + 1, 1}}));
      if (c.where == kReceive) {
        ASSERT_NO_FATAL_FAILURE(AcceptOffer());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Row(name) != nullptr; }, kWait));
      }
      giver_->SendControl(202, nlohmann::json{{"errorCode", c.code}, {"filepath", offered}});
      ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count("file error: " + offered + " " + code) == 1; }, 30000));
      EXPECT_EQ(EventsWith(mark, "fail_receive_file", {{"file_size", "3"}, {"error_code", code}}), 1u);
    }
    EXPECT_EQ(FailureText(), QString::fromLatin1(c.text));
    EXPECT_TRUE(FailureDialog()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Row(name) == nullptr; }, kWait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !BannerShown(); }, kWait));
  }
}

// A receive failure tells the offered size in whole MiB: the later entry of
// a path offered twice, -1 for a path never offered.
TEST_F(FileSharePageEndTest, ReceiveFailuresReportTheOfferedSize) {
  ASSERT_NO_FATAL_FAILURE(OfferAndWaitForBanner({{"/peer/dup.bin", 5 * kMiB + 3, 1},
                                                 {"/peer/dup.bin", 3 * kMiB, 2},
                                                 {"/peer/other.bin", 2 * kMiB - 1, 3},
                                                 {"/peer/keep.bin", 7 * kMiB, 4}}));
  ASSERT_NO_FATAL_FAILURE(AcceptOffer());
  struct Case {
    const char* path;
    const char* size;
  };
  const Case cases[] = {{"/peer/dup.bin", "3"}, {"/peer/nowhere.bin", "-1"}, {"/peer/other.bin", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const LogMark mark;
    giver_->SendControl(202, nlohmann::json{{"errorCode", 10}, {"filepath", c.path}});
    const std::string error = std::string("file error: ") + c.path + " 10";
    ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count(error) == 1; }, 30000));
    EXPECT_EQ(EventsWith(mark, "fail_receive_file", {{"file_size", c.size}, {"error_code", "10"}}), 1u);
    EXPECT_EQ(EventCount(mark, "fail_receive_file"), 1u);
  }
}

// The receiver's name goes into the banner's rich-text title as text.
TEST_F(FileSharePageEndTest, BannerShowsTheReceiversNameAsText) {
  const LogMark mark;
  ASSERT_NO_FATAL_FAILURE(OfferAndWaitForBanner({{"/peer/a.bin", 10, 1}, {"/peer/b.bin", 20, 2}}));
  EXPECT_EQ(EventsWith(mark, "receive_file_request", {{"num_of_files", "2"}}), 1u);
  auto* title = Banner()->findChild<AdjustHeightLabel*>(QStringLiteral("title"));
  ASSERT_TRUE(title);
  // The name isolated, the line started left to right.
  EXPECT_EQ(title->toPlainText(), QString(QChar(0x200E)) + QChar(0x2068) + QStringLiteral("<img src=x>") + QChar(0x2069) +
                                      QStringLiteral(" Send file to you"));
  EXPECT_TRUE(title->toHtml().contains(QStringLiteral("&lt;img src=x&gt;"))) << title->toHtml().toStdString();
  EXPECT_TRUE(title->toHtml().contains(QStringLiteral("color:#3E7CFA"), Qt::CaseInsensitive))
      << title->toHtml().toStdString();
  page_->resize(786, 680);
  page_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get(), kWait));
  // Faded in: the shadow takes over from the fade.
  ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QGraphicsDropShadowEffect*>(Banner()->graphicsEffect()); },
                              kWait));
  testsupport::SaveScreenshot(page_.get(), QStringLiteral("file_share"), QStringLiteral("receive_banner"));
}

// A receiver that sends no name, after the user picked a row of the LAN
// list: the offer shows the row's name (with markup in it) as text. The row's
// attempt (to a closed port) is cancelled; the session then comes by address.
class FileSharePageRowTest : public FileSharePageEndTest {
 protected:
  static constexpr const char* kRowName = "Room <b>5</b>";
  bool ReceiverSendsName() const override { return false; }
  void ConnectToReceiver() override {
    connection::DeviceInfo row;
    row.discover_way = connection::kMdns;
    row.dev_name = kRowName;
    row.ip_infos[0] = {"127.0.0.1", testsupport::ClosedPort()};
    row.ip_infos[1] = row.ip_infos[0];
    testsupport::CrossThreadSpy failed(controller_.data(), &Controller::Connected);
    testsupport::CrossThreadSpy canceled(controller_.data(), &Controller::Canceled);
    ASSERT_TRUE(controller_->Connect(row));
    controller_->Cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.count() + canceled.count() >= 1; }, 30000));
    ASSERT_EQ(controller_->GetLastDeviceInfo().dev_name, kRowName);
    FileSharePageEndTest::ConnectToReceiver();
  }
};

TEST_F(FileSharePageRowTest, AnOfferFromAReceiverWithoutANameShowsTheRowsName) {
  ASSERT_TRUE(controller_->GetSdkObj()->GetRemoteDeviceName().empty());
  ASSERT_NO_FATAL_FAILURE(OfferAndWaitForBanner({{"/peer/a.bin", 10, 1}}));
  auto* title = Banner()->findChild<AdjustHeightLabel*>(QStringLiteral("title"));
  ASSERT_TRUE(title);
  // The name isolated, the line started left to right.
  EXPECT_EQ(title->toPlainText(), QString(QChar(0x200E)) + QChar(0x2068) + QStringLiteral("Room <b>5</b>") + QChar(0x2069) +
                                      QStringLiteral(" Send file to you"));
  EXPECT_TRUE(title->toHtml().contains(QStringLiteral("Room &lt;b&gt;5&lt;/b&gt;"))) << title->toHtml().toStdString();
}

// An offer one byte over the download folder's free space is declined whole.
TEST_F(FileSharePageEndTest, OfferBeyondTheFreeSpaceIsDeclined) {
  const QString downloads = QDir::home().filePath(QStringLiteral("Downloads"));
  ASSERT_TRUE(QDir().mkpath(downloads));
  // Other programs change the free space: an attempt where it grew between
  // the offer and the check is ended and made again.
  bool declined = false;
  for (int attempt = 1; attempt <= 5 && !declined; ++attempt) {
    SCOPED_TRACE(attempt);
    const std::string path = "/peer/huge" + std::to_string(attempt) + ".bin";
    const uint64_t need = static_cast<uint64_t>(QStorageInfo(downloads).bytesAvailable()) + 1;
    FailureDialog()->hide();
    ASSERT_NO_FATAL_FAILURE(OfferAndWaitForBanner({{path, need, 1}}));
    const LogMark mark;
    ASSERT_NO_FATAL_FAILURE(AcceptOffer());
    const auto seen = mark.Since("need disk space " + std::to_string(need) + ", remaining disk space: ");
    ASSERT_EQ(seen.size(), 1u);
    const uint64_t remaining = std::stoull(seen[0].substr(seen[0].rfind(": ") + 2));
    const nlohmann::json accepted = giver_->MessagesOf(100).back();
    if (remaining >= need) {
      giver_->SendControl(202, nlohmann::json{{"errorCode", 9}, {"filepath", path}});
      ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count("file error: " + path + " 9") == 1; }, 30000));
      continue;
    }
    declined = true;
    EXPECT_EQ(accepted, (nlohmann::json{{"accept_files", nlohmann::json::array()}}));
    EXPECT_EQ(FailureText(), "Local disk is full");
    EXPECT_TRUE(FailureDialog()->isVisible());
    EXPECT_EQ(EventCount(mark, "receive_file_sending"), 0u);
    Drain(history_);
    EXPECT_TRUE(Rows().isEmpty()) << Rows().join(", ").toStdString();
  }
  EXPECT_TRUE(declined);
}

// Announced sizes near the top of the 64-bit range: a sum that would wrap,
// or pass what a signed byte count holds, declines the whole offer as a full
// disk, whether or not the download folder can be examined.
TEST_F(FileSharePageEndTest, OfferedSizesThatOverflowAreDeclined) {
  constexpr uint64_t kTop = UINT64_MAX;
  constexpr uint64_t kSigned = static_cast<uint64_t>(INT64_MAX);
  struct Case {
    const char* name;
    std::vector<uint64_t> sizes;
    bool downloads;
  };
  const Case cases[] = {
      {"the largest size", {kTop}, true},
      {"one past the signed range", {kSigned + 1}, true},
      {"a sum that wraps to 1", {kTop, 2}, true},
      {"a sum that wraps to 0", {kTop - 9, 10}, true},
      {"two signed maxima", {kSigned, kSigned}, true},
      {"the signed maximum and one byte", {kSigned, 1}, true},
      {"halves that reach the sign bit", {kSigned / 2 + 1, kSigned / 2 + 1}, true},
      {"a small file after a wrap", {10, kTop}, false},
  };
  const QString downloads = QDir::home().filePath(QStringLiteral("Downloads"));
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.downloads) {
      ASSERT_TRUE(QDir().mkpath(downloads));
    } else {
      ASSERT_TRUE(QDir(downloads).removeRecursively());
    }
    std::vector<Announced> announced;
    for (const uint64_t size : c.sizes) {
      const uint16_t fid = static_cast<uint16_t>(announced.size() + 1);
      announced.push_back({"/peer/big" + std::to_string(++round) + ".bin", size, fid});
    }
    FailureDialog()->hide();
    ASSERT_NO_FATAL_FAILURE(OfferAndWaitForBanner(announced));
    const LogMark mark;
    ASSERT_NO_FATAL_FAILURE(AcceptOffer());
    EXPECT_EQ(giver_->MessagesOf(100).back(), (nlohmann::json{{"accept_files", nlohmann::json::array()}}));
    EXPECT_EQ(mark.Count("need disk space over 9223372036854775807, the offered sizes overflow"), 1u);
    EXPECT_EQ(mark.Count("need disk space -"), 0u);
    EXPECT_EQ(FailureText(), "Local disk is full");
    EXPECT_TRUE(FailureDialog()->isVisible());
    EXPECT_EQ(EventCount(mark, "receive_file_sending"), 0u);
    Drain(history_);
    EXPECT_TRUE(Rows().isEmpty()) << Rows().join(", ").toStdString();
  }
}

// Deleting pending rows cancels at the live peer: ours at the sender with
// that path (the last one frees the drop zone), theirs at the receiver.
TEST_F(FileSharePageEndTest, DeletingPendingRowsCancelsAtThePeer) {
  const QString a = MakeFile(QStringLiteral("a.txt"), 64);
  const QString b = MakeFile(QStringLiteral("b.txt"), 64);
  emit drag_->AddFilesByDrag({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
  // The taker never answers: both rows wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return taker_->MessagesOf(1).size() == 1; }, 30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Row("a.txt") && Row("b.txt"); }, kWait));
  struct Case {
    QString path;
    bool enabled;
  };
  for (const Case& c : {Case{a, false}, Case{b, true}}) {
    SCOPED_TRACE(c.path.toStdString());
    const size_t cancels = taker_->MessagesOf(201).size();
    emit Row(QFileInfo(c.path).fileName())->DeleteClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return taker_->MessagesOf(201).size() == cancels + 1; }, 30000));
    EXPECT_EQ(taker_->MessagesOf(201).back(), (nlohmann::json{{"filepaths", {c.path.toStdString()}}}));
    EXPECT_EQ(Row(QFileInfo(c.path).fileName()), nullptr);
    EXPECT_EQ(drag_->acceptDrops(), c.enabled);
  }

  ASSERT_NO_FATAL_FAILURE(OfferAndWaitForBanner({{"/peer/theirs.bin", 4096, 1}, {"/peer/more.bin", 10, 2}}));
  ASSERT_NO_FATAL_FAILURE(AcceptOffer());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Row("theirs.bin") != nullptr; }, kWait));
  const LogMark mark;
  emit Row(QStringLiteral("theirs.bin"))->DeleteClicked();
  ASSERT_TRUE(QTest::qWaitFor([&] { return giver_->MessagesOf(201).size() == 1; }, 30000));
  EXPECT_EQ(giver_->MessagesOf(201).back(), (nlohmann::json{{"filepaths", {"/peer/theirs.bin"}}}));
  EXPECT_EQ(EventCount(mark, "cancel_receiving_file"), 1u);
  EXPECT_EQ(Row(QStringLiteral("theirs.bin")), nullptr);
  EXPECT_NE(Row(QStringLiteral("more.bin")), nullptr);
}

// The connection ends while our files wait and an offer is on the banner.
TEST_F(FileSharePageEndTest, DisconnectInMidSendClearsThePage) {
  const QString a = MakeFile(QStringLiteral("a.txt"), 64);
  const QString b = MakeFile(QStringLiteral("b.txt"), 64);
  emit drag_->AddFilesByDrag({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
  ASSERT_TRUE(QTest::qWaitFor([&] { return taker_->MessagesOf(1).size() == 1; }, 30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Row("a.txt") && Row("b.txt"); }, kWait));
  ASSERT_NO_FATAL_FAILURE(OfferAndWaitForBanner({{"/peer/theirs.bin", 10, 1}}));
  ASSERT_FALSE(drag_->acceptDrops());

  receiver_->Close(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !DataCenter::GetConnectionData()->IsConnected(); }, 30000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return drag_->acceptDrops(); }, kWait));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Rows().isEmpty(); }, kWait)) << Rows().join(", ").toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !BannerShown(); }, kWait));
  EXPECT_TRUE(HistoryPaths().isEmpty());
}

// A receiver that asks for a code before it takes files.
class FileSharePageCodeTest : public FileSharePageNetTest {
 protected:
  void AddServices(testpeer::ReceiverConfig& config) override {
    panel_ = std::make_shared<testpeer::CodeVerifyPanel>();
    panel_->SetSetup(
        nlohmann::json{{"version", 1}, {"codeVerifyLength", 6}, {"riskyOperationInfos", {{"file_share", 1}}}});
    panel_->SetCode("482913");
    config.services.push_back(panel_);
  }
  static CodeVerifyDialog* CodeDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<CodeVerifyDialog*>(widget)) return dialog;
    }
    return nullptr;
  }
  std::shared_ptr<testpeer::CodeVerifyPanel> panel_;
};

TEST_F(FileSharePageCodeTest, FilesGoOnlyAfterTheRightCode) {
  const QString file = MakeFile(QStringLiteral("coded.txt"), 0);
  ASSERT_TRUE(WriteAll(file, Random(1000)));
  const std::string arrived = host_dir_.path() + "/coded.txt";
  auto service = controller_->GetCodeVerifyClientService();
  ASSERT_TRUE(service);
  testsupport::CrossThreadSpy checked(service.get(), &CodeVerifyClientService::Checked);
  const LogMark mark;

  emit drag_->AddFilesByDrag({QUrl::fromLocalFile(file)});
  ASSERT_TRUE(QTest::qWaitFor([&] { return CodeDialog() && CodeDialog()->isVisible(); }, 30000));
  EXPECT_FALSE(drag_->acceptDrops());

  // Too short: never reaches the receiver.
  emit CodeDialog()->inputChanged(QStringLiteral("48291"));
  EXPECT_EQ(mark.Count("Controller call Check"), 0u);
  // Wrong: the dialog stays, the drop zone stays disabled, nothing is sent.
  emit CodeDialog()->inputChanged(QStringLiteral("000000"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return checked.count() == 1; }, 30000));
  EXPECT_FALSE(checked.at(0).at(0).toBool());
  EXPECT_TRUE(CodeDialog()->isVisible());
  EXPECT_FALSE(drag_->acceptDrops());
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(arrived)));
  EXPECT_EQ(mark.Count("sender is null"), 0u);

  emit CodeDialog()->inputChanged(QStringLiteral("482913"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count("filesender stoped") == 1; }, 60000));
  EXPECT_TRUE(checked.at(1).at(0).toBool());
  EXPECT_TRUE(ReadFile(arrived) == ReadAll(file).toStdString());
  EXPECT_TRUE(QTest::qWaitFor([&] { return drag_->acceptDrops(); }, kWait));
}

// The receiver's time-out, and closing the dialog: nothing is sent and the
// drop zone comes back.
TEST_F(FileSharePageCodeTest, TimeOutOrClosingGivesTheDropZoneBack) {
  const QString file = MakeFile(QStringLiteral("coded.txt"), 100);
  const std::string arrived = host_dir_.path() + "/coded.txt";
  enum End { kTimeout, kClose };
  for (End end : {kTimeout, kClose}) {
    SCOPED_TRACE(end == kTimeout ? "time-out" : "closed");
    const LogMark mark;
    const size_t messages = panel_->Messages().size();
    emit drag_->AddFilesByDrag({QUrl::fromLocalFile(file)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return CodeDialog() && CodeDialog()->isVisible(); }, 30000));
    // The apply reached the receiver.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_->Messages().size() == messages + 1; }, 30000));
    EXPECT_EQ(panel_->Messages().back().json.value("id", 0), 1);
    EXPECT_FALSE(drag_->acceptDrops());
    if (end == kTimeout) {
      ASSERT_TRUE(panel_->Send("client-uuid", nlohmann::json{{"id", 6}, {"number", panel_->LastNumber()}}));
      ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count("Controller get OnTimeout") == 1; }, 30000));
      InterruptWidgetDialog* notice = nullptr;
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
              auto* candidate = qobject_cast<InterruptWidgetDialog*>(widget);
              auto* title = candidate ? candidate->findChild<AdjustHeightLabel*>(QStringLiteral("title")) : nullptr;
              if (title && title->toPlainText() == "Waiting timeout" && candidate->isVisible()) notice = candidate;
            }
            return notice != nullptr;
          },
          kWait));
      notice->hide();
      EXPECT_EQ(mark.Count("Controller call Abandon end"), 0u);
    } else {
      emit CodeDialog()->closeClicked();
      EXPECT_EQ(mark.Count("Controller call Abandon end"), 1u);
      ASSERT_TRUE(QTest::qWaitFor([&] { return panel_->Messages().size() == messages + 2; }, 30000));
      EXPECT_EQ(panel_->Messages().back().json.value("id", 0), 5);
      EXPECT_EQ(panel_->Messages().back().json.value("number", 0u), panel_->LastNumber());
    }
    EXPECT_FALSE(CodeDialog()->isVisible());
    EXPECT_TRUE(drag_->acceptDrops());
    Drain(page_.get());
    EXPECT_EQ(EventCount(mark, "send_file"), 0u);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(arrived)));
    EXPECT_TRUE(Rows().isEmpty());
  }
}

// A disconnect while the code is asked for closes the dialog.
TEST_F(FileSharePageCodeTest, DisconnectClosesTheCodeDialog) {
  emit drag_->AddFilesByDrag({QUrl::fromLocalFile(MakeFile(QStringLiteral("coded.txt"), 100))});
  ASSERT_TRUE(QTest::qWaitFor([&] { return CodeDialog() && CodeDialog()->isVisible(); }, 30000));
  receiver_->Close(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !DataCenter::GetConnectionData()->IsConnected(); }, 30000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !CodeDialog()->isVisible(); }, kWait));
  EXPECT_TRUE(QTest::qWaitFor([&] { return drag_->acceptDrops(); }, kWait));
}

// Receivers that want no code for files: no code service, another type, or
// a service whose set-up names no control pipe (it counts as absent). The
// files go at once.
struct AtOnce {
  const char* name;
  bool panel;
  nlohmann::json setup;
  bool with_pid;
  const char* why;  // the service's log line that let the files go
};

void PrintTo(const AtOnce& receiver, std::ostream* out) { *out << receiver.name; }

class FileSharePageAtOnceTest : public FileSharePageNetTest, public ::testing::WithParamInterface<AtOnce> {
 protected:
  void AddServices(testpeer::ReceiverConfig& config) override {
    if (!GetParam().panel) return;
    auto panel = std::make_shared<testpeer::CodeVerifyPanel>();
    panel->SetSetup(GetParam().setup, GetParam().with_pid);
    config.services.push_back(panel);
  }
};

TEST_P(FileSharePageAtOnceTest, FilesGoWithoutACode) {
  const QString file = MakeFile(QStringLiteral("plain.txt"), 0);
  ASSERT_TRUE(WriteAll(file, Random(5000)));
  const LogMark mark;
  emit drag_->AddFilesByDrag({QUrl::fromLocalFile(file)});
  ASSERT_TRUE(QTest::qWaitFor([&] { return mark.Count("filesender stoped") == 1; }, 60000));
  EXPECT_TRUE(ReadFile(host_dir_.path() + "/plain.txt") == ReadAll(file).toStdString());
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<CodeVerifyDialog*>(widget)) {
      EXPECT_FALSE(widget->isVisible());
    }
  }
  EXPECT_EQ(mark.Count("Controller call Check"), 0u);
  EXPECT_EQ(mark.Count(GetParam().why), 1u);
  EXPECT_TRUE(QTest::qWaitFor([&] { return drag_->acceptDrops(); }, kWait));
}

nlohmann::json Setup(int type) {
  return nlohmann::json{{"version", 1}, {"codeVerifyLength", 6}, {"riskyOperationInfos", {{"file_share", type}}}};
}

INSTANTIATE_TEST_SUITE_P(Receivers, FileSharePageAtOnceTest,
                         ::testing::Values(AtOnce{"NoCodeService", false, nullptr, true,
                                                  "Controller call IsReceiverSupport end false"},
                                           AtOnce{"TypeNone", true, Setup(0), true, "Controller call GetVerifyType end 0"},
                                           AtOnce{"TypeDouble", true, Setup(2), true, "Controller call GetVerifyType end 2"},
                                           AtOnce{"SetUpWithoutPipe", true, Setup(1), false,
                                                  "Controller call IsReceiverSupport end false"}),
                         [](const ::testing::TestParamInfo<AtOnce>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace historytest
