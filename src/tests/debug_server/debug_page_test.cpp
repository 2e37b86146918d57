// The debug page in a real browser: Debian's headless Chromium loads it from
// the debug server, the server sends the frames of a share, and the page's
// DOM shows them. Skipped, saying why, only where the browser cannot start.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <string>

#include "app_test_support.h"
#include "controller_test_support.h"
#include "testsupport/wait.h"
#include "websocket_server/web_socket_server.h"

static void RegisterAppResources() { Q_INIT_RESOURCE(corvane_app); }

namespace {

constexpr char kBrowser[] = "chromium-headless-shell";

// Whether the browser starts here; the reason when it does not.
std::string BrowserProblem() {
  QProcess browser;
  browser.start(kBrowser, {"--version"});
  if (!browser.waitForStarted(20000)) return "cannot start " + std::string(kBrowser);
  if (!browser.waitForFinished(60000)) {
    browser.kill();
    browser.waitForFinished();
    return std::string(kBrowser) + " --version did not finish";
  }
  if (browser.exitCode() != 0) return std::string(kBrowser) + " --version failed";
  return "";
}

// Runs the browser on the page while the event loop turns; its output.
QByteArray RunBrowser(const QStringList& action, uint16_t port, const QString& profile) {
  QProcess browser;
  QStringList args = {"--no-sandbox", "--disable-gpu", "--no-first-run", "--user-data-dir=" + profile,
                      "--window-size=1280,1600", "--virtual-time-budget=5000"};
  args << action << QString("http://127.0.0.1:%1/").arg(port);
  browser.start(kBrowser, args);
  if (!browser.waitForStarted(20000)) return {};
  const bool done = ctltest::Pump([&] { return browser.state() == QProcess::NotRunning; }, std::chrono::seconds(120));
  if (!done) {
    browser.kill();
    browser.waitForFinished();
  }
  return browser.readAllStandardOutput();
}

TEST(DebugPageBrowser, TheDomShowsTheFramesOfAShare) {
  const std::string problem = BrowserProblem();
  if (!problem.empty()) GTEST_SKIP() << problem;
  apptest::InFreshDataFolder([](const std::string& folder) {
    int argc = 1;
    char name[] = "debug_page_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    RegisterAppResources();
    WebSocketServer::SetDefaultPort(0);
    WebSocketServer server;
    ASSERT_NE(server.Port(), 0);
    // Every page that opens gets the frames of a share.
    size_t pages = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      const size_t opened = ctltest::LogCount("a connection connect");
      if (opened == pages) return;
      pages = opened;
      server.SendMirrorStatus(true);
      server.SendOutputSize(1920, 1080);
      server.SendEncoderName("X264");
      server.SendCapturerName("XCB");
      server.SendFrameRate(30);
      server.SendBitrate(250000);
      server.SendNetworkDelay(12);
    });
    timer.start(20);

    const QString profile = QString::fromStdString(folder) + "/profile";
    // The browser dumps the DOM as soon as its virtual time runs out, a few
    // hundred ms after the page's websocket opens; on a loaded machine the
    // frames sent on the open can come later, so the page loads again until
    // they are in (a server that never sends them fails every load).
    const auto shows_the_share = [](const QString& dom) {
      return dom.contains("<span id=\"mirror\">Sharing</span>") &&
             dom.contains("<span id=\"resolution\">1920x1080</span>") &&
             dom.contains("<span id=\"encoder\">X264</span>");
    };
    QString dom;
    for (int load = 0; load < 3 * testsupport::SlowBuildFactor(); ++load) {
      dom = QString::fromUtf8(RunBrowser({"--dump-dom"}, server.Port(), profile));
      if (shows_the_share(dom)) break;
    }
    ASSERT_FALSE(dom.isEmpty()) << "the browser printed no DOM";
    EXPECT_TRUE(dom.contains("Debug Menu"));
    EXPECT_TRUE(dom.contains(QRegularExpression("mirror status: <span id=\"mirror\">Sharing</span>"))) << dom.toStdString();
    EXPECT_TRUE(dom.contains("Resolution: <span id=\"resolution\">1920x1080</span>"));
    EXPECT_TRUE(dom.contains("Encoder: <span id=\"encoder\">X264</span>"));
    EXPECT_EQ(dom.count("type=\"checkbox\""), 20);

    const QString shots = QStringLiteral(KV_SCREENSHOT_DIR "/about_survey");
    QDir().mkpath(shots);
    RunBrowser({"--screenshot=" + shots + "/debug_page.png"}, server.Port(), profile);
  });
}

}  // namespace
