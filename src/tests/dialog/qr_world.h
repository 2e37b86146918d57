// The login dialog's clouds: the account service, the WeChat open platform
// and the WeChat long poll, each a test cloud on loopback with its default
// answers, every origin pointed at them, and a request context.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <memory>
#include <string>

#include "cloud_peer/account_routes.h"
#include "cloud_peer/test_cloud.h"
#include "request/request_context.h"
#include "request/request_host.h"

namespace dialogtest {

// A QR picture as WeChat serves one: a PNG.
inline std::string PngPicture() {
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

struct QrWorld {
  cloud_peer::TestCloud account;
  cloud_peer::TestCloud open;
  cloud_peer::TestCloud poll;
  std::shared_ptr<request::RequestContext> context;

  QrWorld() {
    cloud_peer::ServeAccountDefaults(account);
    cloud_peer::ServeWechatDefaults(open, poll);
    open.SetReply("GET", std::string("/connect/qrcode/") + cloud_peer::kWechatQrId, 200, PngPicture(), "image/png");
    request::Origins origins = request::DefaultOrigins();
    origins.link_pro = origins.link_test = account.BaseUrl();
    origins.wechat_host_pro = origins.wechat_host_test = open.BaseUrl();
    origins.wechat_open_platform_pro = origins.wechat_open_platform_test = poll.BaseUrl();
    EXPECT_TRUE(request::SetOrigins(origins));
    account.SetReply("GET", TokenPath(), 200,
                     R"({"code":200,"data":{"accessToken":"AT5","refreshToken":"RT5","expiresIn":7200}})");
    context = std::make_shared<request::RequestContext>();
  }
  ~QrWorld() { context->Stop(); }
  static std::string TokenPath() { return "/api/auth/weixin/token/code/" + GetWechatAppid(); }
  size_t AllRequests() const { return account.Requests().size() + open.Requests().size() + poll.Requests().size(); }
};

}  // namespace dialogtest
