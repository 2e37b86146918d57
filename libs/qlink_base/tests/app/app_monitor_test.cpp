// Monitor reports (a push on the connection, else an HTTP POST) and the
// module version list.
#include <gtest/gtest.h>

#include <cctype>

#include "app_fixture.h"
#include "base/deps/http/http_client.h"
#include "qlink_base/nub_md5.h"

namespace apptest {
namespace {

class QlinkAppMonitor : public AppFixture {
 protected:
  static nub::Json::Value Sample() {
    nub::Json::Value data(nub::Json::objectValue);
    data["calls"] = 3;
    return data;
  }
};

TEST_F(QlinkAppMonitor, ReportGoesAsPushWhileConnected) {
  ASSERT_TRUE(ConnectAndWait());
  EXPECT_TRUE(ms::app_monitor_report(3, Sample()));
  ASSERT_TRUE(server_->WaitReceived(qlink::PUSH));
  const auto* push = server_->received(qlink::PUSH)[0].as<qlink::Push>();
  ASSERT_NE(push, nullptr);
  EXPECT_EQ(push->topic, "monitor/data");
  EXPECT_EQ(push->traceId.size(), 24u);
  EXPECT_NE(push->data.find('\n'), std::string::npos);  // styled
  nub::Json::Value report;
  ASSERT_TRUE(ms::ehttp::HttpClient::JsonParse(push->data, report)) << push->data;
  EXPECT_TRUE(report["time"].isIntegral());
  EXPECT_GT(report["time"].asInt64(), 1600000000);
  EXPECT_EQ(report["cid"].asString(), "c1");
  EXPECT_EQ(report["did"].asString(), "d1");
  EXPECT_EQ(report["uid"].asString(), "u1");
  EXPECT_EQ(report["token"].asString(), kServerToken);
  EXPECT_EQ(report["platform"].asInt(), 3);
  EXPECT_EQ(report["type"].asInt(), 3);
  EXPECT_EQ(report["data"], Sample());
  EXPECT_EQ(report["version"].asString(), "1:fix-macos/3.4.3.611-5160a6d;");
  EXPECT_TRUE(gateway_.Reports().empty());
  EXPECT_TRUE(LoggedPrefix(nub::LOG_DEBUG, "report data to server. type:3"));
}

TEST_F(QlinkAppMonitor, ReportWithoutConnectionGoesAsSignedPost) {
  app().setReportSuffix("sfx");
  gateway_.SetMode(httppeer::TestGateway::kServerError);  // identity, no connection
  ASSERT_EQ(Connect(), 0);
  ASSERT_TRUE(gateway_.WaitRoutes(1));
  ASSERT_FALSE(app().isConnected());
  EXPECT_TRUE(ms::app_monitor_report(2, Sample()));
  ASSERT_EQ(gateway_.Reports().size(), 1u);
  const auto report = gateway_.Reports()[0];
  EXPECT_EQ(report.headers.at("appid"), "app1");
  const std::string timestamp = report.headers.at("timestamp");
  ASSERT_FALSE(timestamp.empty());
  for (char c : timestamp) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << timestamp;
  const std::string signature = report.headers.at("signature");
  ASSERT_EQ(signature.size(), 32u);
  for (char c : signature)
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f')) << signature;
  EXPECT_EQ(signature, nub::MD5("app1:" + timestamp + "sfx").toString());
  nub::Json::Value body;
  ASSERT_TRUE(ms::ehttp::HttpClient::JsonParse(report.body, body)) << report.body;
  EXPECT_EQ(body["type"].asInt(), 2);
  EXPECT_EQ(body["did"].asString(), "d1");
  EXPECT_TRUE(LoggedPrefix(nub::LOG_DEBUG, "report data to server by http. URL:" + gateway_.Url() +
                                               "/monitor/api/report"));
}

TEST_F(QlinkAppMonitor, DefaultSuffixSignsTheReport) {
  gateway_.SetMode(httppeer::TestGateway::kServerError);
  ASSERT_EQ(Connect(), 0);
  ASSERT_TRUE(gateway_.WaitRoutes(1));
  EXPECT_EQ(app().reportSuffix(), ms::App::DEFAULT_REPORT_SUFFIX);
  EXPECT_TRUE(ms::app_monitor_report(3, Sample()));
  ASSERT_EQ(gateway_.Reports().size(), 1u);
  const auto report = gateway_.Reports()[0];
  EXPECT_EQ(report.headers.at("signature"),
            nub::MD5("app1:" + report.headers.at("timestamp") + ms::App::DEFAULT_REPORT_SUFFIX).toString());
}

TEST_F(QlinkAppMonitor, ReportWithoutIdentitySendsNothing) {
  EXPECT_FALSE(ms::app_monitor_report(3, Sample()));
  EXPECT_TRUE(gateway_.Reports().empty());
  EXPECT_TRUE(server_->received(qlink::PUSH).empty());
}

TEST_F(QlinkAppMonitor, LogReportWritesNoDebugLine) {
  gateway_.SetMode(httppeer::TestGateway::kServerError);
  ASSERT_EQ(Connect(), 0);
  ASSERT_TRUE(gateway_.WaitRoutes(1));
  EXPECT_TRUE(ms::app_monitor_report(1, Sample()));
  ASSERT_EQ(gateway_.Reports().size(), 1u);
  EXPECT_FALSE(LoggedPrefix(nub::LOG_DEBUG, "report data to server"));
  EXPECT_TRUE(ms::app_monitor_report(3, Sample()));
  EXPECT_TRUE(LoggedPrefix(nub::LOG_DEBUG, "report data to server. type:3"));
}

TEST_F(QlinkAppMonitor, SecondVersionOfAModuleReplacesTheFirst) {
  app().setModuleVersion(2, 30403, "im-a");
  app().setModuleVersion(2, 30404, "im-b");
  app().setModuleVersion(9, 1, "other");
  const auto versions = app().versions();
  EXPECT_EQ(versions.at(2), "im-b");
  EXPECT_EQ(ms::app_get_version(), "1:fix-macos/3.4.3.611-5160a6d;2:im-b;9:other;");
  EXPECT_EQ(CountLogged(nub::LOG_INFO, "--- module: [ im ], version num: 30404 str:im-b"), 1);
  EXPECT_EQ(CountLogged(nub::LOG_WARN, "--- unknow module: 9, version: 1"), 1);
}

}  // namespace
}  // namespace apptest
