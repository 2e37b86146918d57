#include "bugreport/data/report_info.h"

#include "bugreport/data/record_json.h"
#include "bugreport/log.h"
#include "bugreport/utils/file_utils.h"

namespace bugreport {

class ReportInfo::ReportInfoImpl {
 public:
  nlohmann::json properties;  // null until the first property is set
  std::map<std::string, std::string> files;
  std::map<std::string, std::string> dirs;

  void Add(const std::string& path, const std::string& name) {
    if (path.empty()) {
      BR_LOGW("add log file path is null, skip");
      return;
    }
    const utils::FileType type = utils::GetFileType(path);
    std::map<std::string, std::string>* target = nullptr;
    if (type == utils::kDirectory) {
      target = &dirs;
    } else if (type == utils::kRegular) {
      target = &files;
    } else if (type == utils::kNotFound) {
      BR_LOGE("log file not exist: {}", path);
      return;
    } else {
      BR_LOGW("unkown file type: {}, {}", utils::ToString(type), path);
      return;
    }
    if (target->count(path) != 0) {
      BR_LOGW("same log path [{}], skip", path);
      return;
    }
    target->emplace(path, name);
    BR_LOGI("append path {}, type: {}", path, utils::ToString(type));
  }
};

ReportInfo::ReportInfo() : impl_(std::make_unique<ReportInfoImpl>()) {}
ReportInfo::~ReportInfo() = default;

void ReportInfo::SetProperty(const std::string& key, const std::string& value) { impl_->properties[key] = value; }

std::string ReportInfo::GetContent() const {
  try {
    return DumpCompact(impl_->properties);
  } catch (const std::exception& e) {
    BR_LOGE("get report info fail, json error: {}", e.what());
    return "";
  }
}

void ReportInfo::AddLogFilePath(const std::string& path) { AddLogFile({path, ""}); }

void ReportInfo::AddLogFile(const std::pair<std::string, std::string>& file) { impl_->Add(file.first, file.second); }

void ReportInfo::SetLogFiles(const std::map<std::string, std::string>& files) {
  impl_->files.clear();
  impl_->dirs.clear();
  for (const auto& entry : files) impl_->Add(entry.first, entry.second);
}

std::map<std::string, std::string> ReportInfo::GetLogFilePaths() const { return impl_->files; }

std::map<std::string, std::string> ReportInfo::GetLogDirPaths() const { return impl_->dirs; }

const std::set<std::string>& default_key() {
  static const std::set<std::string> keys = {
      "name",       "message",    "type",      "code",      "stack",          "tid",     "sid",
      "version",    "extra",      "usrId",     "usrPhone",  "usrName",        "usrWeChat", "usrDescription",
      "cbbName",    "cbbVersion", "appSource", "appName",   "appPeriod",      "appStatus", "sysName",
      "sysVersion", "sysThread",  "sysLang",   "devId",     "devName",        "devRom",  "devCpu",
      "devGraph",   "devRes",     "devImei",   "devImsi",   "devNet",         "devMac",  "ts"};
  return keys;
}

std::string DumpCompact(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

nlohmann::json MakeBaseRecord(const BaseInfo& info) {
  nlohmann::json base = nlohmann::json::object();
  base["appName"] = info.appName;
  base["version"] = info.version;
  base["sysName"] = info.sysName;
  base["sysVersion"] = info.sysVersion;
  base["sysLang"] = info.sysLang;
  base["devId"] = info.devId;
  base["devName"] = info.devName;
  base["devVersion"] = info.devVersion;
  base["devRom"] = info.devRom;
  base["devGraph"] = info.devGraph;
  base["devNet"] = info.devNet;
  base["usrId"] = info.usrId;
  return base;
}

nlohmann::json BuildRecord(const nlohmann::json& base, const ReportInfo& info) {
  nlohmann::json record = base;
  try {
    const nlohmann::json properties = nlohmann::json::parse(info.GetContent());
    nlohmann::json extra;
    if (properties.is_object()) {
      const auto& known = default_key();
      for (const auto& item : properties.items()) {
        if (known.count(item.key()) == 0) extra[item.key()] = item.value();
      }
    }
    record.merge_patch(properties);
    record["extra"] = extra;
    if (!record.contains("name") && record.contains("appName")) record["name"] = record["appName"];
    if (!record.contains("message") && record.contains("type")) record["message"] = record["type"];
  } catch (const std::exception& e) {
    BR_LOGE("json parse fail, ec: {}", e.what());
    record = nlohmann::json::object();
  }
  return record;
}

}  // namespace bugreport
