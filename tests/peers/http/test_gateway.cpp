#include "httppeer/test_gateway.h"

#include <algorithm>
#include <cctype>
#include <thread>

namespace httppeer {

namespace {

const char kRoutePrefix[] = "/gateway/api/v1/getroute/default/";

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string Trim(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::string();
  const size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

Reply Json(int status, const std::string& body) {
  return Reply::Send(Response(status, body, "Content-Type: application/json\r\n"));
}

}  // namespace

TestGateway::TestGateway() {
  server_.Respond([this](const std::string& request) { return Answer(request); });
}

TestGateway::~TestGateway() { server_.Respond(nullptr); }

std::string TestGateway::Url() const { return "http://127.0.0.1:" + std::to_string(server_.Port()); }

void TestGateway::SetQlinkPort(int port) {
  std::lock_guard<std::mutex> lock(mu_);
  qlinkPort_ = port;
}

void TestGateway::SetMode(Mode mode) {
  std::lock_guard<std::mutex> lock(mu_);
  mode_ = mode;
}

void TestGateway::SetRandom(uint64_t random) {
  std::lock_guard<std::mutex> lock(mu_);
  random_ = random;
}

std::vector<TestGateway::RouteRequest> TestGateway::Routes() const {
  std::lock_guard<std::mutex> lock(mu_);
  return routes_;
}

std::vector<TestGateway::Report> TestGateway::Reports() const {
  std::lock_guard<std::mutex> lock(mu_);
  return reports_;
}

bool TestGateway::WaitRoutes(size_t n) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    if (Routes().size() >= n) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return Routes().size() >= n;
}

bool TestGateway::WaitReports(size_t n) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    if (Reports().size() >= n) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return Reports().size() >= n;
}

Reply TestGateway::Answer(const std::string& request) {
  const size_t lineEnd = request.find("\r\n");
  const std::string line = request.substr(0, lineEnd);
  const size_t sp1 = line.find(' ');
  const size_t sp2 = line.find(' ', sp1 == std::string::npos ? 0 : sp1 + 1);
  if (sp1 == std::string::npos || sp2 == std::string::npos) return Json(400, "{}");
  const std::string method = line.substr(0, sp1);
  const std::string target = line.substr(sp1 + 1, sp2 - sp1 - 1);

  if (method == "GET" && target.compare(0, sizeof kRoutePrefix - 1, kRoutePrefix) == 0) {
    std::lock_guard<std::mutex> lock(mu_);
    routes_.push_back({target, std::chrono::steady_clock::now()});
    switch (mode_) {
      case kRoute:
        return Json(200, "{\"ip\":\"127.0.0.1\",\"port\":" + std::to_string(qlinkPort_) +
                             ",\"random\":" + std::to_string(random_) + "}");
      case kServerError:
        return Json(500, "{\"error\":\"internal\"}");
      case kNotJson:
        return Json(200, "<html>gateway</html>");
      case kIpNotString:
        return Json(200, "{\"ip\":127,\"port\":" + std::to_string(qlinkPort_) + "}");
      case kPortNotInteger:
        return Json(200, "{\"ip\":\"127.0.0.1\",\"port\":\"" + std::to_string(qlinkPort_) + "\"}");
    }
  }
  if (method == "POST" && target == "/monitor/api/report") {
    Report report;
    const size_t headEnd = request.find("\r\n\r\n");
    size_t pos = lineEnd == std::string::npos ? headEnd : lineEnd + 2;
    while (pos != std::string::npos && pos < headEnd) {
      const size_t next = request.find("\r\n", pos);
      const std::string header = request.substr(pos, next - pos);
      const size_t colon = header.find(':');
      if (colon != std::string::npos)
        report.headers[Lower(Trim(header.substr(0, colon)))] = Trim(header.substr(colon + 1));
      pos = next == std::string::npos ? next : next + 2;
    }
    if (headEnd != std::string::npos) report.body = request.substr(headEnd + 4);
    std::lock_guard<std::mutex> lock(mu_);
    reports_.push_back(report);
    return Json(200, "{\"code\":0}");
  }
  return Json(404, "{}");
}

}  // namespace httppeer
