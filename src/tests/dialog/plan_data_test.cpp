// The user experience plan's data: version, the two page addresses and
// their opening through the desktop services.
#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>
#include <string>
#include <vector>

#include "interrupt_dialog/user_experience_plan/user_experience_plan_data.h"
#include "small_dialog_support.h"
#include "testsupport/log_file.h"
#include "url_recorder.h"

namespace {

using namespace dialogtest;

TEST(UserExperiencePlanDataTest, VersionAndAddresses) {
  UserExperiencePlanData data;
  EXPECT_EQ(data.GetUserExpPlanVersion(), "v1.1.0");
  EXPECT_EQ(data.parent(), nullptr);
  const QUrl agreement(data.GetUserExpPlanUrl(), QUrl::StrictMode);
  const QUrl privacy(data.GetPrivacyProtocolUrl(), QUrl::StrictMode);
  for (const QUrl& url : {agreement, privacy}) {
    SCOPED_TRACE(url.toString().toStdString());
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.path(), "/agreement");
    // A placeholder under the reserved top-level name, never a real host.
    EXPECT_EQ(url.host(), "account.corvane.example");
  }
  EXPECT_EQ(agreement.host(), privacy.host());
  EXPECT_EQ(agreement.query(), "appCode=viv-azoduredira&type=1&index=2");
  EXPECT_EQ(privacy.query(), "appCode=viv-azoduredira&type=0&index=1");
}

// Lines of the own log holding one of the texts, in log order, as the
// index of the matching text.
std::vector<int> Sequence(const std::vector<std::string>& texts) {
  std::vector<int> out;
  for (const std::string& line : testsupport::ReadOwnLog()) {
    for (size_t i = 0; i < texts.size(); ++i) {
      if (line.find(texts[i]) != std::string::npos) out.push_back(static_cast<int>(i));
    }
  }
  return out;
}

TEST(UserExperiencePlanDataTest, EachOpenHandsTheGetterAddressToTheBrowserThenLogs) {
  InChild([](const std::string&) {
    UserExperiencePlanData data;
    UrlRecorder browser;
    const std::string agreement = data.GetUserExpPlanUrl().toStdString();
    const std::string privacy = data.GetPrivacyProtocolUrl().toStdString();
    data.OpenUserAgreement();
    data.OpenPrivacyPolicy();
    data.OpenUserAgreement();
    data.OpenPrivacyPolicy();
    EXPECT_EQ(browser.urls, QStringList({data.GetUserExpPlanUrl(), data.GetPrivacyProtocolUrl(),
                                         data.GetUserExpPlanUrl(), data.GetPrivacyProtocolUrl()}));
    // 0, 1: the handler's markers; 2, 3: the data's own lines. Opening comes first.
    const std::vector<int> order = Sequence({"url handler got " + agreement, "url handler got " + privacy,
                                             "open user agreement url: " + agreement, "open privacy url: " + privacy});
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3, 0, 2, 1, 3}));
  });
}

}  // namespace
