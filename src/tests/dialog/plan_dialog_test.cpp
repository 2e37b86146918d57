// The user experience plan dialog: its form, its links, and what each way
// out does to the stored consent, to analytics (against the test cloud) and
// to the program, one child process per case.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>

#include "cloud_peer/test_cloud.h"
#include "component/adjust_height_label.h"
#include "controller/controller.h"
#include "data_center/data_center.h"
#include "event_report/event_report.h"
#include "event_report/event_report_config.h"
#include "interrupt_dialog/user_experience_plan/user_experience_plan_data.h"
#include "interrupt_dialog/user_experience_plan/user_experience_plan_dialog.h"
#include "receiver/test_receiver.h"
#include "small_dialog_support.h"
#include "testsupport/cross_thread_spy.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "testsupport/widget_support.h"
#include "url_recorder.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"
#include "wispcode/pin_handler.h"

namespace {

using namespace dialogtest;
using cloud_peer::TestCloud;

constexpr kvs::utils::ScreenShareFlags kPlanFlags = 0x1000000000;

const char kPlanEnglish[] =
    "Thank you for using the screen sharing app. As required by law, we have updated our user agreement and privacy "
    "policy, hence this notice. We collect usage information based on the features you use, protect it with security "
    "measures and do not provide it to any third party. You can read the full user agreement and privacy policy to "
    "understand our commitments.";

// Lines of the tracking controller's own "Start" and "Close".
size_t TrackingLines(const std::string& word) {
  size_t n = 0;
  for (const std::string& line : testsupport::ReadOwnLog()) {
    if (line.size() >= word.size() + 2 && line.compare(line.size() - word.size() - 2, std::string::npos, "] " + word) == 0) ++n;
  }
  return n;
}

size_t Uploads(const TestCloud& cloud) { return cloud.Requests("POST", TestCloud::kTrackingUploadPath).size(); }

std::string Ini(const char* version, bool agree) {
  std::string ini = "[General]\n";
  if (*version) ini += std::string("user_exp_plan_version=") + version + "\n";
  ini += std::string("agree_user_plan=") + (agree ? "true" : "false") + "\n";
  return ini;
}

QString StoredVersion() {
  return QSettings(SettingsFile(), QSettings::IniFormat).value("user_exp_plan_version").toString();
}
bool StoredAgree() { return QSettings(SettingsFile(), QSettings::IniFormat).value("agree_user_plan").toBool(); }

// The two link labels in the row at index 4 of the frame's body.
std::pair<QLabel*, QLabel*> Links(QWidget& dialog) {
  QLayoutItem* item = ContentLayout(dialog)->itemAt(4);
  auto* row = item ? qobject_cast<QHBoxLayout*>(item->layout()) : nullptr;
  if (!row || row->count() != 2) return {nullptr, nullptr};
  return {qobject_cast<QLabel*>(row->itemAt(0)->widget()), qobject_cast<QLabel*>(row->itemAt(1)->widget())};
}

TEST(UserExperiencePlanDialogTest, FormTextsAndLinks) {
  InChild([](const std::string&) {
    auto data = QSharedPointer<UserExperiencePlanData>::create();
    UserExperiencePlanDialog dialog;
    dialog.SetData(data);
    EXPECT_EQ(dialog.GetUserExperiencePlanData(), data);
    EXPECT_EQ(Title(dialog), "User agreement and privacy policy");
    EXPECT_EQ(Description(dialog), kPlanEnglish);
    auto* description = dialog.findChild<AdjustHeightLabel*>(QStringLiteral("description"));
    EXPECT_TRUE(description->alignment() & Qt::AlignLeft);
    EXPECT_EQ(description->palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 0, 0x80));
    EXPECT_EQ(description->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(0, 0, 0, 0x80));
    EXPECT_EQ(MainButton(dialog)->text(), "Agree");
    EXPECT_EQ(MinorButton(dialog)->text(), "Reject and exit");

    auto [agreement, privacy] = Links(dialog);
    ASSERT_NE(agreement, nullptr);
    ASSERT_NE(privacy, nullptr);
    QLayoutItem* row = ContentLayout(dialog)->itemAt(4);
    EXPECT_EQ(row->layout()->itemAt(0)->alignment(), Qt::AlignRight);
    EXPECT_EQ(row->layout()->itemAt(1)->alignment(), Qt::AlignLeft);
    for (QLabel* label : {agreement, privacy}) {
      EXPECT_TRUE(label->text().contains("style=\"text-decoration:none; color:#2B8CFF\"")) << label->text().toStdString();
      EXPECT_EQ(label->font().pixelSize(), 14);
    }
    QTextDocument doc;
    doc.setHtml(agreement->text());
    EXPECT_EQ(doc.toPlainText(), "《User agreement》");
    // Rendering drops the leading blank; the anchor keeps it.
    EXPECT_TRUE(privacy->text().contains("\"> 《Privacy policy》</a>")) << privacy->text().toStdString();

    ASSERT_TRUE(ShowAndWait(dialog));
    testsupport::SaveDialogScreenshot(&dialog, "feature_dialogs", "user_experience_plan");
    UrlRecorder browser;
    QSignalSpy hides(&dialog, &UserExperiencePlanDialog::hideDialog);
    emit agreement->linkActivated(QStringLiteral("#"));
    emit privacy->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(browser.urls, QStringList({data->GetUserExpPlanUrl(), data->GetPrivacyProtocolUrl()}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(hides.count(), 0);
  });
}

TEST(UserExperiencePlanDialogTest, ClicksBeforeTheDataIsSetDoNotCrash) {
  InChild([](const std::string&) {
    UserExperiencePlanDialog dialog;
    EXPECT_TRUE(dialog.GetUserExperiencePlanData().isNull());
    ASSERT_TRUE(ShowAndWait(dialog));
    auto [agreement, privacy] = Links(dialog);
    ASSERT_NE(agreement, nullptr);
    emit agreement->linkActivated(QStringLiteral("#"));
    emit privacy->linkActivated(QStringLiteral("#"));
    MainButton(dialog)->click();
    EXPECT_EQ(StoredVersion(), "v1.1.0");
    EXPECT_TRUE(StoredAgree());
    EventReport::Instance()->Close();
  });
}

enum class Analytics { kNotStarted, kStartedAtConstruction, kStartedTwice, kRunning, kClosed };

struct PlanFlowCase {
  const char* name;
  const char* version;
  bool agree;
  bool logged_in;
  const char* action;  // "frame_close", "agree_twice", "reject", "window_close"
  const char* version_after;
  bool agree_after;
  Analytics analytics;
  int hides;
  int exit_code;  // 7: runs on (the test ends the loop itself)
  bool connect_cancelled;
};

const PlanFlowCase kPlanFlows[] = {
    {"first_run_frame_close", "", false, false, "frame_close", "", false, Analytics::kNotStarted, 1, 0, true},
    {"old_consent_frame_close", "v1.0.0", true, false, "frame_close", "v1.0.0", true,
     Analytics::kStartedAtConstruction, 1, 7, false},
    {"agree_twice", "", false, false, "agree_twice", "v1.1.0", true, Analytics::kStartedTwice, 2, 7, false},
    {"reject_logged_in", "v1.1.0", true, true, "reject", "v1.1.0", true, Analytics::kRunning, 0, 7, false},
    {"reject", "", false, false, "reject", "v1.1.0", false, Analytics::kClosed, 1, 0, false},
    {"window_close", "", false, false, "window_close", "", false, Analytics::kNotStarted, 0, 0, false},
};

void PrintTo(const PlanFlowCase& c, std::ostream* os) { *os << c.name; }

class PlanDialogFlow : public ::testing::TestWithParam<PlanFlowCase> {};

TEST_P(PlanDialogFlow, StoredConsentAnalyticsAndExit) {
  const PlanFlowCase c = GetParam();
  InChild({"en", {}, Ini(c.version, c.agree)}, [&c](const std::string&) {
    TestCloud cloud;
    event::GetEventReportConfig().strategy_origin = cloud.BaseUrl();
    EventReport::Instance();
    utils::InitCppMeteType();
    vexa::v1::Config::SetBindIp("127.0.0.1");
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    if (c.logged_in) DataCenter::GetLinkSessionData()->SetLoginStatus(kLoggedIn);

    // A connect attempt held in its handshake, for the case that cancels it.
    std::unique_ptr<testpeer::TestReceiver> receiver;
    if (c.connect_cancelled) {
      receiver = testpeer::StartHeldAtHandshake(7382);
      ASSERT_NE(receiver, nullptr);
      ASSERT_EQ(receiver->Port(), 7382);
    }
    auto controller = QSharedPointer<Controller>::create("client-uuid", kPlanFlags);
    testsupport::CrossThreadSpy connected(controller.data(), &Controller::Connected);
    testsupport::CrossThreadSpy canceled(controller.data(), &Controller::Canceled);

    const size_t starts = TrackingLines("Start");
    const size_t closes = TrackingLines("Close");
    const size_t close_events = LogCount("close event");
    auto dialog = std::make_unique<UserExperiencePlanDialog>();
    dialog->SetData(QSharedPointer<UserExperiencePlanData>::create());
    dialog->SetController(controller);
    dialog->SetRequestContext(nullptr);
    QSignalSpy hides(dialog.get(), &UserExperiencePlanDialog::hideDialog);
    ASSERT_TRUE(ShowAndWait(*dialog));

    if (receiver) {
      ASSERT_TRUE(controller->Connect(wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382), {}, {}));
      ASSERT_TRUE(receiver->WaitFor([&] { return receiver->Connections() >= 1; }));
    }

    const std::string action = c.action;
    QTimer::singleShot(0, dialog.get(), [&] {
      if (action == "frame_close") {
        CloseButton(*dialog)->click();
      } else if (action == "agree_twice") {
        MainButton(*dialog)->click();
        dialog->show();  // shown again, as from the about page
        MainButton(*dialog)->click();
      } else if (action == "reject") {
        MinorButton(*dialog)->click();
      } else {
        dialog->close();
      }
      // Whatever still runs ends here.
      QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
    });
    EXPECT_EQ(QApplication::exec(), c.exit_code);

    EXPECT_TRUE(dialog->isHidden());
    EXPECT_EQ(hides.count(), c.hides);
    EXPECT_EQ(StoredVersion(), c.version_after);
    EXPECT_EQ(StoredAgree(), c.agree_after);
    if (action == "window_close") { EXPECT_EQ(LogCount("close event"), close_events + 1); }

    const size_t new_starts = TrackingLines("Start") - starts;
    const size_t new_closes = TrackingLines("Close") - closes;
    switch (c.analytics) {
      case Analytics::kNotStarted:
        EXPECT_EQ(new_starts, 0u);
        EXPECT_EQ(Uploads(cloud), 0u);
        break;
      case Analytics::kStartedAtConstruction:
      case Analytics::kRunning:
        EXPECT_EQ(new_starts, 1u);
        EXPECT_EQ(new_closes, 0u);
        break;
      case Analytics::kStartedTwice:
        EXPECT_EQ(new_starts, 2u);
        EXPECT_EQ(new_closes, 0u);
        break;
      case Analytics::kClosed:
        EXPECT_EQ(new_closes, 1u);
        break;
    }
    if (c.analytics == Analytics::kStartedAtConstruction || c.analytics == Analytics::kRunning ||
        c.analytics == Analytics::kStartedTwice) {
      // A later event reaches the cloud.
      EventReport::Instance()->Report("plan_dialog_probe");
      EXPECT_TRUE(testsupport::WaitFor(
          [&] {
            for (const auto& r : cloud.Requests("POST", TestCloud::kTrackingUploadPath)) {
              if (r.body.find("plan_dialog_probe") != std::string::npos) return true;
            }
            return false;
          },
          std::chrono::seconds(30)));
    }

    if (c.connect_cancelled) {
      EXPECT_TRUE(testsupport::WaitFor([&] {
        QCoreApplication::processEvents();
        return canceled.count() >= 1;
      }, std::chrono::seconds(30)));
      QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
      EXPECT_EQ(canceled.count(), 1);
      for (const auto& args : connected.Records()) EXPECT_NE(args.at(0).toInt(), 0);
    }
    dialog.reset();
    EventReport::Instance()->Close();
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanDialogFlow, ::testing::ValuesIn(kPlanFlows),
                         [](const ::testing::TestParamInfo<PlanFlowCase>& info) { return std::string(info.param.name); });

}  // namespace
