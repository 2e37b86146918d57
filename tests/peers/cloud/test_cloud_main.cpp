// test_cloud_server: the test cloud's account service as a program a
// developer signs in against. It serves the account routes over HTTPS on
// loopback with its own authority, takes one mobile number and code, lets
// a scan code go from waiting to scanned to authorised, writes the origins
// file for CORVANE_CLOUD_ORIGINS and prints what to type. SIGINT or SIGTERM
// ends it (the origins file goes with it).
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cloud_peer/account_routes.h"
#include "cloud_peer/test_cloud.h"

namespace {

using cloud_peer::TestCloud;
using nlohmann::json;

struct Options {
  std::string origins = "test_cloud_origins.json";
  std::string mobile = "13812345678";
  std::string code = "123456";
  int waiting_polls = 3;  // status polls that read "waiting" after a code is made
  int scanned_polls = 3;  // then "scanned"; the next one is authorised
  std::vector<std::string> teams;  // the organisations' names; none: the defaults
};

void Usage(const char* name) {
  std::cerr << "usage: " << name
            << " [--origins FILE] [--mobile NUMBER] [--code CODE] [--waiting POLLS] [--scanned POLLS]"
               " [--team NAME]...\n"
               "Serves the account service of the test cloud over HTTPS on 127.0.0.1 and writes FILE\n"
               "(default test_cloud_origins.json) for CORVANE_CLOUD_ORIGINS. Each --team names one of\n"
               "the user's organisations, as typed (four default ones without).\n";
}

bool ReadPolls(const char* text, int* out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 1000) return false;
  *out = static_cast<int>(value);
  return true;
}

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (arg == "--origins") {
      options->origins = value;
    } else if (arg == "--mobile") {
      options->mobile = value;
    } else if (arg == "--code") {
      options->code = value;
    } else if (arg == "--waiting") {
      if (!ReadPolls(value, &options->waiting_polls)) return false;
    } else if (arg == "--scanned") {
      if (!ReadPolls(value, &options->scanned_polls)) return false;
    } else if (arg == "--team") {
      options->teams.push_back(value);
    } else {
      return false;
    }
  }
  return !options->origins.empty() && !options->mobile.empty() && !options->code.empty();
}

// 16 x 16 pictures of one colour: the user's avatar (blue) and the
// organisations' logos (orange).
const unsigned char kAvatarPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x10,
    0x00, 0x00, 0x00, 0x10, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x91, 0x68, 0x36, 0x00, 0x00, 0x00, 0x16, 0x49, 0x44, 0x41,
    0x54, 0x78, 0xda, 0x63, 0xd0, 0xee, 0xf9, 0x4f, 0x12, 0x62, 0x18, 0xd5, 0x30, 0xaa, 0x61, 0xf8, 0x6a, 0x00, 0x00, 0x06,
    0x52, 0xb6, 0x10, 0xbf, 0x7c, 0x1d, 0x30, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
const unsigned char kLogoPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x10,
    0x00, 0x00, 0x00, 0x10, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x91, 0x68, 0x36, 0x00, 0x00, 0x00, 0x16, 0x49, 0x44, 0x41,
    0x54, 0x78, 0xda, 0x63, 0xf8, 0x3f, 0x93, 0x81, 0x24, 0xc4, 0x30, 0xaa, 0x61, 0x54, 0xc3, 0xf0, 0xd5, 0x00, 0x00, 0xe6,
    0xaf, 0x98, 0x10, 0xa9, 0xf6, 0xd8, 0x36, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

template <size_t N>
std::string Bytes(const unsigned char (&bytes)[N]) {
  return std::string(reinterpret_cast<const char*>(bytes), N);
}

// The status polls of each code id since the code was made or refreshed.
class ScanScript {
 public:
  ScanScript(int waiting, int scanned) : waiting_(waiting), scanned_(scanned) {}

  void Restart(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    polls_[id] = 0;
  }
  std::string NextStatus(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int n = ++polls_[id];
    if (n <= waiting_) return "WAITING_SCANING";
    if (n <= waiting_ + scanned_) return "SCANNED";
    return "AUTHORIZED";
  }

 private:
  const int waiting_;
  const int scanned_;
  std::mutex mutex_;
  std::map<std::string, int> polls_;
};

TestCloud::Step Json(const std::string& body) { return {TestCloud::Mode::kReply, 200, body}; }

void Serve(TestCloud& cloud, const Options& options, ScanScript& scan) {
  cloud_peer::ServeAccountDefaults(cloud);
  // The user's avatar "a.png" and the logos "la" to "ld" are relative
  // addresses: the program finds them on this origin.
  cloud.SetReply("GET", "/a.png", 200, Bytes(kAvatarPng), "image/png");
  for (const char* logo : {"/la", "/lb", "/lc", "/ld"}) cloud.SetReply("GET", logo, 200, Bytes(kLogoPng), "image/png");
  if (!options.teams.empty()) {
    json teams = json::array();
    for (size_t i = 0; i < options.teams.size(); ++i) {
      teams.push_back({{"identityType", 1},
                       {"identityId", "t" + std::to_string(i + 1)},
                       {"companyName", options.teams[i]},
                       {"shortName", options.teams[i]},
                       {"logo", "l" + std::string(1, static_cast<char>('a' + i % 4))},
                       {"companyId", "id" + std::to_string(i + 1)}});
    }
    cloud.SetReply("GET", "/api/auth/user/company/info", 200, json{{"code", 200}, {"data", teams}}.dump());
  }

  const std::string token = R"({"code":200,"data":{"accessToken":"AT1","refreshToken":"RT1","expiresIn":7200}})";
  const std::string refused = R"({"code":400,"msg":"wrong mobile number or verification code"})";
  cloud.SetResponder("POST", "/api/auth/login/mobile", [options, token, refused](const cloud_peer::CloudRequest& r) {
    const json body = json::parse(r.body, nullptr, false);
    const bool right = body.is_object() && body.value("mobile", std::string()) == options.mobile &&
                       body.value("mobileCaptcha", std::string()) == options.code;
    std::cout << (right ? "signed in by mobile number" : "mobile login refused: another number or code")
              << std::endl;
    return Json(right ? token : refused);
  });
  cloud.SetResponder("POST", "/api/auth/login/mobile-captchas/send", [](const cloud_peer::CloudRequest&) {
    std::cout << "verification code asked for" << std::endl;
    return Json(R"({"code":200})");
  });
  const auto made = [&scan](const std::string& id, bool created) {
    return [&scan, id, created](const cloud_peer::CloudRequest&) {
      scan.Restart(id);
      std::cout << "scan code " << id << " made: waiting for the scan" << std::endl;
      std::string data = R"({"qrCodeId":")" + id + "\"";
      if (created) data += R"(,"expireTime":"2100-01-01 00:00:00")";
      return Json(R"({"code":200,"data":)" + data + "}}");
    };
  };
  cloud.SetResponder("POST", "/api/auth/scan-login/qrcode/create", made(cloud_peer::kCreatedQrCodeId, true));
  cloud.SetResponder("POST", "/api/auth/scan-login/qrcode/refresh", made(cloud_peer::kRefreshedQrCodeId, false));
  for (const char* id : {cloud_peer::kCreatedQrCodeId, cloud_peer::kRefreshedQrCodeId}) {
    const std::string code_id = id;
    cloud.SetResponder("GET", cloud_peer::ScanStatusPath(code_id), [&scan, code_id](const cloud_peer::CloudRequest&) {
      const std::string status = scan.NextStatus(code_id);
      if (status != "WAITING_SCANING") std::cout << "scan code " << code_id << ": " << status << std::endl;
      return Json(cloud_peer::ScanStatusReply(status));
    });
  }
}

// Written whole or not at all: a reader never meets half a file.
bool WriteOrigins(const std::string& path, const TestCloud& cloud) {
  const json origins = {{"link_pro", cloud.BaseUrl()},
                        {"link_pro_ca", cloud.CaFile()},
                        {"link_test", cloud.BaseUrl()},
                        {"link_test_ca", cloud.CaFile()}};
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::trunc);
    out << origins.dump(2) << "\n";
    if (!out.good()) return false;
  }
  std::error_code error;
  std::filesystem::rename(part, path, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    Usage(argv[0]);
    return 2;
  }
  // The signals that end the program are waited for here; the cloud's
  // threads inherit the mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  std::error_code error;
  const std::string origins = std::filesystem::absolute(options.origins, error).string();
  ScanScript scan(options.waiting_polls, options.scanned_polls);
  try {
    cloud_peer::CloudOptions cloud_options;
    cloud_options.https = true;
    TestCloud cloud(cloud_options);
    Serve(cloud, options, scan);
    if (!WriteOrigins(origins, cloud)) {
      std::cerr << "test_cloud_server: cannot write " << origins << "\n";
      return 1;
    }
    std::cout << "Test cloud: " << cloud.BaseUrl() << " (its authority: " << cloud.CaFile() << ")\n"
              << "Origins file: " << origins << "\n"
              << "Start the program against it:\n"
              << "  CORVANE_CLOUD_ORIGINS=" << origins << " build/src/CorvaneClient\n"
              << "Account > Mobile number: type " << options.mobile << ", press Get code, type "
              << options.code << ", tick the agreement and press Log in.\n"
              << "Account > Scan code: the code reads scanned after " << options.waiting_polls
              << " polls and is authorised " << options.scanned_polls << " polls later.\n"
              << "Ctrl+C ends the cloud." << std::endl;
    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    std::cout << "ending on signal " << signal_number << std::endl;
    cloud.Stop();
  } catch (const std::exception& e) {
    std::cerr << "test_cloud_server: " << e.what() << "\n";
    std::filesystem::remove(origins, error);
    return 1;
  }
  std::filesystem::remove(origins, error);
  return 0;
}
