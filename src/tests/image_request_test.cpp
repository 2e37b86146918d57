// Picture downloads against the test cloud, through both requesters, under
// an offscreen GUI application.
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>

#include "cloud_login_fixture.h"
#include "request/component/dns/dns_requester.h"
#include "request/image/image_request.h"

namespace cloudlogin {
namespace {

using request::ImageRequest;

class ImageRequestTest : public CloudLoginTest {
 protected:
  void RunGui(const std::function<void(World&)>& body) { Run(body, true); }
  bool Ovx() const { return GetParam() == Impl::kOvx; }
};

std::string Encode(const QImage& image, const char* format, int quality = -1) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format, quality));
  return bytes.toStdString();
}

QImage Pattern() {
  QImage image(3, 2, QImage::Format_RGB32);
  const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                          qRgb(10, 20, 30), qRgb(255, 255, 255), qRgb(0, 0, 0)};
  for (int i = 0; i < 6; ++i) image.setPixel(i % 3, i / 3, colours[i]);
  return image;
}

// Waits until a later request on the same requester came back, so that an
// earlier answer has been handled.
void Settle(World& w) {
  Results<int> later;
  ASSERT_TRUE(w.context->http_requester->Get(w.open->BaseUrl(), "/later",
                                             [&](ReqErrCode code, const std::string&) { later.Add(code); }));
  later.WaitOne();
  httptest::Turn([] { return true; });
}

using Pictures = Results<QImage>;
ImageRequest::ImageCallback Into(Pictures& r) {
  return [&r](const QPixmap& p) { r.Add(p.isNull() ? QImage() : p.toImage().convertToFormat(QImage::Format_RGB32)); };
}

TEST_P(ImageRequestTest, RepliesAsPictures) {
  struct Case {
    std::string name;
    int status;
    std::string body;
    QImage expected;     // null: a null pixmap
    int tolerance;       // per channel
    bool called;
  };
  QImage flat(8, 8, QImage::Format_RGB32);
  flat.fill(qRgb(200, 40, 90));
  const Case cases[] = {
      {"png", 200, Encode(Pattern(), "PNG"), Pattern(), 0, true},
      {"jpeg", 200, Encode(flat, "JPEG", 95), flat, 6, true},
      {"text", 200, "not a picture", QImage(), 0, true},
      {"empty", 200, "", QImage(), 0, true},
      {"not_found", 404, Encode(Pattern(), "PNG"), QImage(), 0, false},
  };
  RunGui([&](World& w) {
    auto image = std::make_shared<ImageRequest>(w.context);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const std::string path = "/pic/" + c.name;
      w.open->SetReply("GET", path, c.status, c.body, "application/octet-stream");
      const size_t failed = httptest::LogCount("request image fail, ec: 7");
      Pictures r;
      ASSERT_TRUE(image->RequestImage(QString::fromStdString(w.open->BaseUrl() + path + "?s=2"), Into(r)));
      if (c.called) {
        const QImage got = r.WaitOne();
        ASSERT_EQ(got.isNull(), c.expected.isNull());
        if (!got.isNull()) {
          ASSERT_EQ(got.size(), c.expected.size());
          for (int y = 0; y < got.height(); ++y) {
            for (int x = 0; x < got.width(); ++x) {
              const QColor a(got.pixel(x, y));
              const QColor b(c.expected.pixel(x, y));
              EXPECT_LE(std::abs(a.red() - b.red()), c.tolerance) << x << "," << y;
              EXPECT_LE(std::abs(a.green() - b.green()), c.tolerance) << x << "," << y;
              EXPECT_LE(std::abs(a.blue() - b.blue()), c.tolerance) << x << "," << y;
            }
          }
        }
      } else {
        EXPECT_TRUE(httptest::Turn([&] { return httptest::LogCount("request image fail, ec: 7") == failed + 1; }));
      }
      Settle(w);
      EXPECT_EQ(r.Count(), c.called ? 1u : 0u);
      const auto sent = w.open->Requests("GET", path);
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].target, path + "?s=2");
    }
  });
}

TEST_P(ImageRequestTest, RefusedWithoutUrlOrRequester) {
  RunGui([](World& w) {
    auto image = std::make_shared<ImageRequest>(w.context);
    Pictures r;
    const size_t empty = httptest::LogCount("url is empty");
    EXPECT_FALSE(image->RequestImage(QString(), Into(r)));
    EXPECT_EQ(httptest::LogCount("url is empty"), empty + 1);

    auto bare = std::make_shared<request::RequestContext>();
    bare->http_requester.reset();
    bare->dns_requester->Stop();
    auto orphan = std::make_shared<ImageRequest>(bare);
    const size_t null_logged = httptest::LogCount("HttpRequester is null");
    EXPECT_FALSE(orphan->RequestImage(QString::fromStdString(w.open->BaseUrl() + "/a.png"), Into(r)));
    EXPECT_EQ(httptest::LogCount("HttpRequester is null"), null_logged + 1);

    Settle(w);
    EXPECT_EQ(r.Count(), 0u);
    EXPECT_EQ(w.AllRequests(), 1u);  // Settle's own
  });
}

TEST_P(ImageRequestTest, Redirections) {
  RunGui([this](World& w) {
    auto image = std::make_shared<ImageRequest>(w.context);
    const std::string base = w.open->BaseUrl();
    w.open->SetReply("GET", "/pic.png", 200, Encode(Pattern(), "PNG"), "image/png");
    // A redirection without a Location is not followed: the HTTP-library
    // requester reports a 302 with an empty text; the Qt requester takes a
    // 302 without Location as a protocol failure, and hands over the body
    // of a 300.
    const int status = Ovx() ? 302 : 300;
    struct Case {
      std::string name;
      std::string body;          // of the 302 answer on /moved
      size_t ovx_gets, qt_gets;  // GETs of /moved
      bool qt_picture;           // the Qt requester follows to /pic.png
      std::string qt_failure;    // its last log line
    };
    const Case cases[] = {
        {"empty_text", "", 1, 1, false, "url is empty"},
        {"to_picture", base + "/pic.png", 1, 1, true, ""},
        {"to_itself", base + "/moved", 1, 6, false, "request image fail, ec: 11"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      w.open->SetReply("GET", "/moved", status, c.body, "text/plain");
      const size_t moved_before = w.open->Count("GET", "/moved");
      const size_t redirection = httptest::LogCount("http redirection: ");
      const size_t empty = httptest::LogCount("url is empty");
      const size_t failure = httptest::LogCount("request image fail, ec: 11");
      Pictures r;
      ASSERT_TRUE(image->RequestImage(QString::fromStdString(base + "/moved"), Into(r)));
      if (Ovx()) {
        EXPECT_TRUE(httptest::Turn([&] { return httptest::LogCount("url is empty") == empty + 1; }));
        EXPECT_EQ(httptest::LogCount("http redirection: "), redirection + 1);
        EXPECT_EQ(w.open->Count("GET", "/moved") - moved_before, c.ovx_gets);
      } else if (c.qt_picture) {
        EXPECT_EQ(r.WaitOne().size(), Pattern().size());
        EXPECT_EQ(httptest::LogCount("http redirection: "), redirection + 1);
        EXPECT_EQ(httptest::LogCount("http redirection: " + c.body), 1u);
        EXPECT_EQ(w.open->Count("GET", "/pic.png"), 1u);
      } else {
        EXPECT_TRUE(httptest::Turn([&] { return httptest::LogCount(c.qt_failure) > (c.body.empty() ? empty : failure); }));
        EXPECT_EQ(w.open->Count("GET", "/moved") - moved_before, c.qt_gets);
        EXPECT_EQ(httptest::LogCount("http redirection: "), redirection + (c.qt_gets == 6 ? 5 : 1));
      }
      Settle(w);
      EXPECT_EQ(r.Count(), !Ovx() && c.qt_picture ? 1u : 0u);
    }
  });
}

TEST_P(ImageRequestTest, CancelOrReleaseDropsTheReply) {
  RunGui([this](World& w) {
    const std::string base = w.open->BaseUrl();
    w.open->SetReply("GET", "/slow.png", 200, Encode(Pattern(), "PNG"), "image/png");
    w.open->SetReply("GET", "/hop", 300, base + "/slow.png", "text/plain");
    struct Case {
      std::string name;
      std::string url;
      bool cancel;  // else the owner lets the object go without cancelling
    };
    std::vector<Case> cases = {{"cancel", base + "/slow.png", true}, {"released", base + "/slow.png", false}};
    // Only the Qt requester hands a redirection's text on to follow.
    if (!Ovx()) cases.push_back({"cancel_during_redirection", base + "/hop", true});
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      w.open->SetMode("GET", "/slow.png", TestCloud::Mode::kStall);
      auto image = std::make_shared<ImageRequest>(w.context);
      Pictures r;
      const size_t lines = httptest::LogCount("request image fail") + httptest::LogCount("http redirection: ");
      ASSERT_TRUE(image->RequestImage(QString::fromStdString(c.url), Into(r)));
      ASSERT_TRUE(httptest::Turn([&] { return w.open->Held("GET", "/slow.png") == 1; }));
      const size_t redirected = c.url == base + "/hop" ? 1 : 0;
      if (c.cancel) {
        image->Cancel();
      } else {
        image.reset();
      }
      w.open->Release("GET", "/slow.png");
      ASSERT_TRUE(httptest::Turn([&] { return w.open->Held("GET", "/slow.png") == 0; }));
      Settle(w);
      EXPECT_EQ(r.Count(), 0u);
      EXPECT_EQ(httptest::LogCount("request image fail") + httptest::LogCount("http redirection: "),
                lines + redirected);
      if (image) {
        // A cancelled object drops the replies of later calls too.
        w.open->Release("GET", "/slow.png");
        const size_t gets = w.open->Count("GET", "/slow.png");
        ASSERT_TRUE(image->RequestImage(QString::fromStdString(base + "/slow.png"), Into(r)));
        ASSERT_TRUE(httptest::Turn([&] { return w.open->Count("GET", "/slow.png") == gets + 1; }));
        Settle(w);
        EXPECT_EQ(r.Count(), 0u);
      }
      w.open->SetMode("GET", "/slow.png", TestCloud::Mode::kReply);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Both, ImageRequestTest, ::testing::Values(Impl::kOvx, Impl::kQt), ParamName);

// The account service names avatars and logos; a relative address is its
// origin's, anything that is no http(s) picture address gives the
// placeholder (empty), never a host made of the address.
TEST(ResolveImageUrlTest, RelativeOnTheOriginAndNothingForNoAddress) {
  const std::string origin = "https://127.0.0.1:8443";
  const std::pair<const char*, const char*> cases[] = {
      {"a.png", "https://127.0.0.1:8443/a.png"},
      {"la", "https://127.0.0.1:8443/la"},
      {"/img/b.png?size=2", "https://127.0.0.1:8443/img/b.png?size=2"},
      {"img/c%20d.png", "https://127.0.0.1:8443/img/c%20d.png"},
      {"//cdn.example/e.png", "https://cdn.example/e.png"},
      {"https://cdn.example/f.png", "https://cdn.example/f.png"},
      {" http://cdn.example/g.png ", "http://cdn.example/g.png"},
      {"", ""},
      {"   ", ""},
      {"<img src=x onerror=alert(1)>", ""},
      {"<b>a.png</b>", ""},
      {"a b.png", ""},
      {"\"a.png\"", ""},
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"data:image/png;base64,AAAA", ""},
      {"https:///nohost.png", ""},
      {"a.png:80", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(request::ResolveImageUrl(QString::fromUtf8(c.first), origin).toStdString(), c.second) << c.first;
  }
  // Without an origin of its own a relative address names nothing.
  EXPECT_EQ(request::ResolveImageUrl(QStringLiteral("a.png"), "").toStdString(), "");
  EXPECT_EQ(request::ResolveImageUrl(QStringLiteral("a.png"), "not an origin").toStdString(), "");
}

}  // namespace
}  // namespace cloudlogin
