#include "bugreport/reporter.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <string>

#include "bugreport/data/record_json.h"
#include "bugreport/log.h"
#include "bugreport/utils/file_utils.h"
#include "bugreport/utils/linux/zip_folder_linux.h"
#include "bugreport/worker/worker.h"

namespace bugreport {

int ReadReportId(const std::string& body, std::string* id) {
  id->clear();
  try {
    const nlohmann::json reply = nlohmann::json::parse(body);
    if (!reply.is_object()) throw std::runtime_error("reply is not an object");
    *id = reply.value("id", std::string());
    return 0;
  } catch (const std::exception& e) {
    BR_LOGE("parse json error, get id fail, ec: {}", e.what());
    id->clear();
    return kInvalidData;
  }
}

std::string EncodePathSegment(const std::string& segment) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : segment) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0f]);
    }
  }
  return out;
}

namespace {

constexpr char kZipName[] = "log_collection.zip";
constexpr char kErrorFileName[] = "error_reason.txt";

// What a running report reads; shared with its task so it outlives the reporter.
struct Context {
  std::shared_ptr<std::atomic<bool>> alive;
  nlohmann::json base;
  std::string secret;
  std::string url_path;
  std::shared_ptr<Client> client;
};

void UpdateAuthSign(Context& ctx) {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const std::string time = std::to_string(now);
  ctx.client->SetHeaderItem("x-auth-sign", GetStringMd5("&time=" + time + "&appSecret=" + ctx.secret));
  ctx.client->SetHeaderItem("x-auth-time", time);
}

int UploadInfoData(Context& ctx, const std::string& body, std::string* id) {
  id->clear();
  if (!ctx.alive->load()) return 0;
  const HttpResult res = ctx.client->PostJson(ctx.url_path + "/bug", body);
  BR_LOGI("report feedback info status: {}, response: {}", res.status, res.body);
  if (res.status != 0) return res.status;
  return ReadReportId(res.body, id);
}

int UploadFileData(Context& ctx, const std::string& id, const std::string& path) {
  if (!ctx.alive->load()) return -1;
  const HttpResult res = ctx.client->PostFile(ctx.url_path + "/log/" + EncodePathSegment(id), path);
  BR_LOGI("report feedback log file status: {}, response: {}", res.status, res.body);
  return res.status;
}

int UploadFileString(Context& ctx, const std::string& id, const std::string& content) {
  if (!ctx.alive->load()) return -1;
  const HttpResult res =
      ctx.client->PostFileString(ctx.url_path + "/log/" + EncodePathSegment(id), content, kErrorFileName);
  BR_LOGI("report feedback log file status: {}, response: {}", res.status, res.body);
  return res.status;
}

// Writes the archive; returns the zip code and sets the path of a written archive.
int HandleFile(const ReportInfo& info, std::string* zip_path) {
  zip_path->clear();
  const auto files = info.GetLogFilePaths();
  const auto dirs = info.GetLogDirPaths();
  if (files.empty() && dirs.empty()) {
    BR_LOGI("file is null");
    return 0;
  }
  const std::string first = dirs.empty() ? files.begin()->first : dirs.begin()->first;
  const std::string path = utils::JoinPath(utils::GetParentDir(first), kZipName);
  BR_LOGI("zip start, name: {}", path);
  if (!ZipFileAndDir(files, dirs, path)) {
    BR_LOGE("log [{}] zip fail", path);
    return kZipFailed;
  }
  BR_LOGI("zip end, name: {}", path);
  *zip_path = path;
  return 0;
}

// Removes the archive when the report ends, whatever the outcome.
struct ArchiveRemover {
  const std::string& path;
  ~ArchiveRemover() {
    if (path.empty() || utils::GetFileType(path) == utils::kNotFound) return;
    const bool removed = utils::RemoveFile(path);
    BR_LOGI("remove [{}] result: {}", path, removed ? "true" : "false");
  }
};

int RunReport(Context& ctx, const std::shared_ptr<ReportInfo>& info) {
  if (!info) return kInvalidData;
  const nlohmann::json record = BuildRecord(ctx.base, *info);
  if (record.empty()) return kInvalidData;
  UpdateAuthSign(ctx);
  std::string body;
  try {
    body = DumpCompact(record);
  } catch (const std::exception& e) {
    BR_LOGE("json parse fail, ec: {}", e.what());
    return kInvalidData;
  }
  std::string id;
  const int status = UploadInfoData(ctx, body, &id);
  if (status != 0) {
    BR_LOGE("report fail, status: {}", status);
    return status;
  }
  std::string zip_path;
  const int zip_code = HandleFile(*info, &zip_path);
  ArchiveRemover remover{zip_path};
  if (!zip_path.empty()) BR_LOGI("zip file size: {}", utils::GetFileSize(zip_path));
  if (zip_code != 0) {
    const int upload = UploadFileString(ctx, id, "zip fail, zip error code: " + std::to_string(zip_code));
    return upload != 0 ? upload : zip_code;
  }
  if (!zip_path.empty()) return UploadFileData(ctx, id, zip_path);
  BR_LOGI("no zip file, skip upload files");
  return 0;
}

}  // namespace

class Reporter::ReporterImpl {
 public:
  ReporterImpl(const BaseInfo& info, const ClientOptions& options) : ctx(std::make_shared<Context>()) {
    ctx->alive = std::make_shared<std::atomic<bool>>(true);
    BR_LOGI("bugreport version: {}", GetVersionName() + GetCommitId());
    ctx->base = MakeBaseRecord(info);
    ctx->secret = info.appSecret;
    ctx->url_path = info.path;
    if (ctx->url_path.empty() || ctx->url_path.back() != '/') ctx->url_path += "/";
    ctx->url_path += info.appId;
    ctx->client = std::make_shared<Client>(info.host, info.protocol, info.caFile, options);
    ctx->client->SetHeaderItem("x-auth-app", info.appId);
    worker.Start();
    BR_LOGI("host: {}, url path: {}", info.host, ctx->url_path);
  }

  ~ReporterImpl() {
    ctx->alive->store(false);
    worker.Stop();
  }

  nlohmann::json InfoToJson(const ReportInfo& info) const { return BuildRecord(ctx->base, info); }

  std::shared_ptr<Context> ctx;
  Worker worker;
};

Reporter::Reporter(const BaseInfo& info, const ClientOptions& options)
    : impl_(std::make_unique<ReporterImpl>(info, options)) {}

Reporter::~Reporter() = default;

void Reporter::AsyncReport(std::shared_ptr<ReportInfo> info, Callback callback) {
  std::shared_ptr<Context> ctx = impl_->ctx;
  impl_->worker.PushBack([ctx, info = std::move(info), callback = std::move(callback)] {
    if (!ctx->alive->load()) return;
    int result = -1;
    try {
      result = RunReport(*ctx, info);
    } catch (const std::exception& e) {
      BR_LOGE("report task fail, ec: {}", e.what());
      result = -1;
    } catch (...) {
      BR_LOGE("report task fail");
      result = -1;
    }
    if (!callback) return;
    try {
      callback(result);
    } catch (...) {
      BR_LOGE("report callback threw");
    }
  });
}

}  // namespace bugreport
