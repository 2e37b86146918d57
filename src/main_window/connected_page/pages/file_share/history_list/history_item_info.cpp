#include "main_window/connected_page/pages/file_share/history_list/history_item_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

using nlohmann::json;

HistoryItemInfo::HistoryItemInfo(const QDateTime& time, const QString& path) : time_(time), path_(path) {}

uint32_t HistoryItemInfo::Seconds() const { return static_cast<uint32_t>(time_.toSecsSinceEpoch()); }

json HistoryItemInfo::ToJson() const {
  json value = json::object();
  value["path"] = path_.toStdString();
  value["time"] = Seconds();
  return value;
}

namespace {

// Integers keep their low 32 bits, floating values are truncated toward zero
// first; strings, arrays, objects and null throw the library's type error.
uint32_t ReadSeconds(const json& time) {
  if (!time.is_number_float()) return time.get<uint32_t>();
  const double value = std::trunc(time.get<double>());
  if (!std::isfinite(value)) throw std::out_of_range("time is not a finite number");
  // The low 32 bits of the whole number, without an out-of-range cast.
  double low = std::fmod(value, 4294967296.0);
  if (low < 0) low += 4294967296.0;
  return static_cast<uint32_t>(low);
}

}  // namespace

HistoryItemInfo HistoryItemInfo::CreateItemInfo(const json& value) {
  if (value.is_null()) throw std::logic_error("null json");
  const uint32_t seconds = ReadSeconds(value.at("time"));
  const std::string path = value.at("path").get<std::string>();
  return HistoryItemInfo(QDateTime::fromSecsSinceEpoch(seconds), QString::fromStdString(path));
}

bool HistoryItemInfo::operator<(const HistoryItemInfo& other) const { return Seconds() > other.Seconds(); }

namespace history_file {

ParseResult Parse(const std::string& text) {
  ParseResult result;
  json document;
  try {
    // The stream form stops after the first complete value.
    std::istringstream in(text);
    in >> document;
  } catch (const std::exception& e) {
    result.error = e.what();
    return result;
  }
  result.parsed = true;
  for (const json& element : document) {
    try {
      result.records.push_back(std::make_shared<HistoryItemInfo>(HistoryItemInfo::CreateItemInfo(element)));
    } catch (const std::exception& e) {
      result.element_errors.emplace_back(e.what());
    }
  }
  std::sort(
      result.records.begin(), result.records.end(),
      [](const std::shared_ptr<HistoryItemInfo>& a, const std::shared_ptr<HistoryItemInfo>& b) { return *a < *b; });
  return result;
}

std::string Render(const HistoryRecords& records) {
  json array = json::array();
  for (const auto& record : records) array.push_back(record->ToJson());
  return array.dump(4, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string WriteReplacing(const QString& path, const std::string& text) {
  // Written by hand: QSaveFile takes a short write at the size limit for success.
  const std::string target = QFile::encodeName(path).toStdString();
  std::string temp = target + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return std::strerror(errno);
  const auto fail = [&](int error) {
    ::close(fd);
    ::unlink(temp.c_str());
    return std::string(std::strerror(error));
  };
  struct stat old_file {};
  const mode_t mode = ::stat(target.c_str(), &old_file) == 0 ? (old_file.st_mode & 07777) : 0644;
  if (::fchmod(fd, mode) != 0) return fail(errno);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(n < 0 ? errno : EIO);
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return std::strerror(error);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return std::strerror(error);
  }
  return std::string();
}

}  // namespace history_file
