#include "update/update_test_support.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "interrupt_dialog/update/app_info.h"
#include "request/request_host.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace updatetest {

namespace fs = std::filesystem;

struct Folders::Impl {
  testsupport::TempDir dir{"corvane-update"};
};

Folders::Folders() : impl_(std::make_unique<Impl>()) {
  for (const char* sub : {"/home", "/data", "/config", "/cache", "/tmp"}) fs::create_directories(root() + sub);
}

Folders::~Folders() = default;

const std::string& Folders::root() const { return impl_->dir.path(); }

std::map<std::string, std::optional<std::string>> Folders::Env() const {
  return {{"HOME", root() + "/home"},          {"XDG_DATA_HOME", root() + "/data"},
          {"XDG_CONFIG_HOME", root() + "/config"}, {"XDG_CACHE_HOME", root() + "/cache"},
          {"TMPDIR", root() + "/tmp"},         {"KVS_PRODUCT_MODE", std::nullopt}};
}

namespace {

void RunApp(const std::function<void()>& body) {
  int argc = 1;
  char name[] = "corvane_update";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  body();
}

}  // namespace

void InChild(const std::function<void()>& body, const Folders* folders) {
  std::unique_ptr<Folders> own;
  if (folders == nullptr) {
    own = std::make_unique<Folders>();
    folders = own.get();
  }
  const auto r = testsupport::RunInChild(folders->Env(), [&] { RunApp(body); });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

void InNamespaces(const std::function<void()>& body) {
  Folders folders;
  const auto r = testsupport::RunInNamespaces(folders.Env(), [&] { RunApp(body); });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

void UseCloud(const cloud_peer::TestCloud& cloud, bool with_ca) {
  request::Origins o = request::DefaultOrigins();
  o.update_pro = cloud.BaseUrl();
  o.update_pro_ca = with_ca ? cloud.CaFile() : "";
  ASSERT_TRUE(request::SetOrigins(o));
}

void UseConfig(const std::string& key, const std::string& version) {
  const std::string path = std::string(qgetenv("HOME").constData()) + "/VersionConfig.json";
  WriteFile(path, "{\"appName\":\"ZentorShare\",\"appKey\":\"" + key + "\",\"version\":\"" + version + "\"}");
  ASSERT_TRUE(AppInfo::SetConfigFile(QString::fromStdString(path)));
}

size_t Lines(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

bool WaitQt(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  return testsupport::WaitFor(
      [&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return pred();
      },
      limit);
}

bool WaitResolved() {
  return WaitQt([] { return Lines("Resolvered ") > 0; });
}

std::string Answer(const std::map<std::string, std::optional<std::string>>& fields) {
  const std::pair<const char*, const char*> defaults[] = {
      {"name", "\"ZentorShare\""},
      {"versionCode", "\"R.1.2.4\""},
      {"downloadUrl", "\"https://update.corvane.example/ZentorShare.dmg\""},
      {"fileMd5", "\"d41d8cd98f00b204e9800998ecf8427e\""},
      {"hasUpdate", "true"},
      {"updateDesc", "\"new features\""},
      {"isForceUpdate", "false"},
      {"policyId", "\"p1\""},
  };
  std::string out = "{";
  for (const auto& d : defaults) {
    std::optional<std::string> value = d.second;
    const auto it = fields.find(d.first);
    if (it != fields.end()) value = it->second;
    if (!value) continue;
    if (out.size() > 1) out += ",";
    out += std::string("\"") + d.first + "\":" + *value;
  }
  return out + "}";
}

std::string RandomBytes(size_t size) {
  std::mt19937_64 gen(std::random_device{}());
  std::string out(size, '\0');
  for (auto& c : out) c = static_cast<char>(gen() & 0xff);
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::string Md5sumOf(const std::string& path) {
  const std::string out = testsupport::Shell("md5sum '" + path + "'");
  return out.substr(0, out.find(' '));
}

bool SameFiles(const std::string& a, const std::string& b) {
  return testsupport::Shell("cmp '" + a + "' '" + b + "' && echo SAME").find("SAME") != std::string::npos;
}

}  // namespace updatetest
