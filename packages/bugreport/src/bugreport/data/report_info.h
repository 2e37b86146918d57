// The fixed description sent with every bug report, and one report's
// properties with its log files and folders.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "bugreport/client/protocol.h"

namespace bugreport {

struct BaseInfo {
  Protocol protocol = kHttps;
  std::string host;
  std::string path;
  std::string appId;
  std::string appSecret;  // only used inside the request signature
  std::string appName;
  std::string version;
  std::string sysName;
  std::string sysVersion;
  std::string sysLang;
  std::string devId;
  std::string devName;
  std::string devVersion;
  std::string devRom;
  std::string devGraph;
  std::string devNet;
  std::string usrId;
  // PEM file of the CA that signs the service's certificate; empty: the
  // system trust store.
  std::string caFile;
};

class ReportInfo {
 public:
  ReportInfo();
  ~ReportInfo();
  ReportInfo(const ReportInfo&) = delete;
  ReportInfo& operator=(const ReportInfo&) = delete;

  void SetProperty(const std::string& key, const std::string& value);
  // The properties as compact JSON ("null" while none is set; empty on failure).
  std::string GetContent() const;

  void AddLogFilePath(const std::string& path);
  // (path, name): name is the archive folder receiving the file or the folder's content.
  void AddLogFile(const std::pair<std::string, std::string>& file);
  void SetLogFiles(const std::map<std::string, std::string>& files);
  std::map<std::string, std::string> GetLogFilePaths() const;
  std::map<std::string, std::string> GetLogDirPaths() const;

 private:
  class ReportInfoImpl;
  std::unique_ptr<ReportInfoImpl> impl_;
};

}  // namespace bugreport
