#include "account_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "data_center/data_center.h"
#include "request/request_host.h"
#include "request_test_support.h"

namespace dialogtest {

AccountCloud::AccountCloud() {
  cloud_peer::ServeAccountDefaults(cloud_);
  request::Origins origins = request::DefaultOrigins();
  origins.link_pro = cloud_.BaseUrl();
  origins.link_test = cloud_.BaseUrl();
  EXPECT_TRUE(request::SetOrigins(origins));
  context_ = std::make_shared<request::RequestContext>();
}

AccountCloud::~AccountCloud() { context_->Stop(); }

void LogInWithCloudToken() {
  apptest::LogIn();
  DataCenter::GetLinkSessionData()->SetToken(
      std::make_shared<LinkSessionToken>(LinkSessionToken{"AT1", "RT1", apptest::kLoginExpiry}));
}

void WriteAppDataFile(const char* name, const std::string& text) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(folder);
  QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text.data(), static_cast<qint64>(text.size()));
}

}  // namespace dialogtest
