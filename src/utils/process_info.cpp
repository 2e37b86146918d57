#include "utils/process_info.h"

#include <lcms2.h>

#include <QFile>
#include <QString>
#include <vector>

#include "kvlog/log_fmt.h"
#include "platform/color_profile.h"
#include "platform/display_list.h"
#include "orrin/utils/permission/system_info.h"
#include "platform/system_version.h"
#include "utils/log_tag.h"

int ProcessInfo::Compare(std::string version) {
  static const bool logged = [] {
    const platform::SystemVersion current = platform::SystemVersion::Current();
    KVLOGI(utils::kLogTag, "system_version = {}.{}.{}", current.major, current.minor, current.patch);
    return true;
  }();
  (void)logged;
  return kvs::utils::ProcessInfo::Compare(std::move(version));
}

bool ProcessInfo::Available(std::string version) { return Compare(std::move(version)) >= 0; }

namespace {

// ColorSync copies paths and descriptions into 1024-byte buffers.
constexpr int kMaxUtf8 = 1023;
// Larger files are no display profile.
constexpr qint64 kMaxProfileBytes = 64 << 20;

}  // namespace

std::wstring ProcessInfo::GetIccFilePath() {
  auto displays = platform::DisplayList::Get();
  const uint32_t main = displays ? displays->MainDisplayId() : 0;
  if (main == 0) return {};
  auto profiles = platform::ColorProfiles::Get();
  if (!profiles) return {};
  const std::string path = profiles->CurrentProfilePath(main);
  if (path.size() > size_t(kMaxUtf8)) return {};
  return QString::fromStdString(path).toStdWString();
}

std::wstring ProcessInfo::GetIccConfigName(const std::wstring& path) {
  const QString name = QString::fromStdWString(path);
  if (name.isEmpty()) return {};
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxProfileBytes) return {};
  const QByteArray data = file.read(kMaxProfileBytes);
  if (data.isEmpty()) return {};
  cmsHPROFILE profile = cmsOpenProfileFromMem(data.constData(), cmsUInt32Number(data.size()));
  if (!profile) return {};
  std::wstring description;
  const cmsUInt32Number bytes = cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", nullptr, 0);
  if (bytes > 0) {
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", buffer.data(), cmsUInt32Number(buffer.size() * sizeof(wchar_t)));
    description.assign(buffer.data());
  }
  cmsCloseProfile(profile);
  if (QString::fromStdWString(description).toUtf8().size() > kMaxUtf8) return {};
  return description;
}
