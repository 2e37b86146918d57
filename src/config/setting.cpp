#include "config/setting.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QStandardPaths>
#include <QVariantMap>

#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"

namespace {

// The keys stored under a fixed lower-case name; the others use ToStr.
const std::map<Setting::SettingKey, QString>& FixedNames() {
  static const std::map<Setting::SettingKey, QString> names{
      {Setting::kAutoMirror, "auto_mirror"},
      {Setting::kOpenViceScreen, "open_vice_screen"},
      {Setting::kKeepAspectRatio, "keep_aspect_ratio"},
      {Setting::kCaptureMouse, "capture_mouse"},
      {Setting::kEnableTouch, "enable_touch"},
      {Setting::kEnhanceVideoQuality, "enhance_video_quality"},
      {Setting::kEnableHardwareAcceleration, "enable_hardware_acceleration"},
      {Setting::kWeakNetwork, "weak_network"},
      {Setting::kDNDMode, "DND_mode"},
      {Setting::kPcSpeaker, "pc_speaker"},
      {Setting::kPinCodeLen, "pin_code_len"},
      {Setting::kLastVersion, "last_version"},
      {Setting::kFirstShowContentGuide, "first_show_content_guide"},
      {Setting::kPincodeCompetition, "pincode_competition"},
      {Setting::kJoinCast, "join_cast"},
      {Setting::kUserExpPlanVersion, "user_exp_plan_version"},
      {Setting::kSatisfactionSurveyShowVersion, "satisfaction_survey_show_version"},
      {Setting::kUuid, "uuid"},
      {Setting::kAgreeUserPlan, "agree_user_plan"},
      {Setting::kSelfCheckTimeout, "self_check_timeout"},
      {Setting::kCrashUploadPopVersion, "crash_upload_pop_version"},
      {Setting::kPolicyOtaId, "policy_ota_id"},
  };
  return names;
}

QVariant Default(Setting::SettingKey key) {
  switch (key) {
    case Setting::kCaptureMouse:
    case Setting::kEnableTouch:
    case Setting::kEnhanceVideoQuality:
    case Setting::kEnableHardwareAcceleration:
    case Setting::kWeakNetwork:
    case Setting::kFirstShowContentGuide:
    case Setting::kFirstOpen:
    case Setting::kPincodeCompetition:
    case Setting::k6_4FeatureGuide:
      return QVariant(true);
    case Setting::kAutoMirror:
    case Setting::kOpenViceScreen:
    case Setting::kKeepAspectRatio:
    case Setting::kEnableIQOMode:
    case Setting::kDNDMode:
    case Setting::kPcSpeaker:
    case Setting::kJoinCast:
    case Setting::kAgreeUserPlan:
    case Setting::kUltrasonicEnable:
    case Setting::kSwitchWifiConfirm:
    case Setting::kHasReqeustLocation:
    case Setting::kPPTFunction:
      return QVariant(false);
    case Setting::kPinCodeLen:
      return QVariant(6);
    case Setting::kSelfCheckTimeout:
      return QVariant(10);
    case Setting::kQuitApp:
    case Setting::kLinkTokenExpirationTime:
    case Setting::kTokenEncodePasswordType:
    case Setting::kUpdateGpuVersionTip:
      return QVariant(0);
    case Setting::kFilterApps:
      return QVariant(QVariantMap());
    case Setting::kLinkToken:
    case Setting::kLinkRefreshToken:
      return QVariant(QByteArray());
    default:
      return QVariant(QString());
  }
}

// Qt writes a lock file just after making it: one left empty was made by an
// instance killed in between, and Qt would hold each settings write for 30 s
// before taking it as stale. The settings are first read after the
// single-instance check, so no other instance is writing them.
void DropEmptyLock(const QString& path) {
  const QString lock = path + ".lock";
  const QFileInfo info(lock);
  if (!info.exists() || info.size() != 0) return;
  const bool removed = QFile::remove(lock);
  KVLOGW(utils::kLogTag, "settings lock {} left empty, removed {}", lock.toStdString(), removed);
}

}  // namespace

Setting* Setting::GetInstance() {
  static Setting instance;
  return &instance;
}

Setting::Setting()
    : path_(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("ZentorWispClient.ini")) {
  DropEmptyLock(path_);
  Load();
}

QString Setting::ToStr(SettingKey key) {
  const QMetaEnum meta = QMetaEnum::fromType<SettingKey>();
  const char* name = meta.valueToKey(key);
  return name ? QString::fromLatin1(name).mid(1) : QString();
}

QString Setting::GetConfigKey(SettingKey key) {
  auto it = FixedNames().find(key);
  return it != FixedNames().end() ? it->second : ToStr(key);
}

void Setting::Load() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  {
    QSettings file(path_, QSettings::IniFormat);
    values_.clear();
    for (int k = kAutoMirror; k <= kUpdateGpuVersionTip; ++k) {
      if (k == kInMain) continue;
      values_[SettingKey(k)] = Default(SettingKey(k));
    }
    for (auto& [key, value] : values_) value = file.value(GetConfigKey(key), value);
  }
  values_[kLinkToken] = QVariant(QByteArray());
  values_[kLinkRefreshToken] = QVariant(QByteArray());
  values_[kLinkTokenExpirationTime] = QVariant(0);
  KVLOGI(utils::kLogTag, "clean account token");
  values_[k6_4FeatureGuide] = QVariant(false);
  KVLOGI(utils::kLogTag, "clean 6.4 feature guide");
  values_[kQuitApp] = QVariant(1);
  values_[kEnhanceVideoQuality] = QVariant(true);
  Save();
}

bool Setting::GetSwitchValue(SettingKey key) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  QSettings file(path_, QSettings::IniFormat);
  const QVariant value = file.value(GetConfigKey(key), Default(key));
  if (value.type() == QVariant::Bool) return value.toBool();
  const QString text = value.toString().trimmed().toLower();
  if (text == QLatin1String("true") || text == QLatin1String("1")) return true;
  if (text == QLatin1String("false") || text == QLatin1String("0")) return false;
  KVLOGW(utils::kLogTag, "setting {} holds \"{}\", not a switch: read as false", GetConfigKey(key).toStdString(),
         value.toString().toStdString());
  return false;
}

void Setting::Save() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  QSettings file(path_, QSettings::IniFormat);
  if (!file.isWritable()) return;
  const bool created = !QFile::exists(path_);
  for (const auto& [key, value] : values_) file.setValue(GetConfigKey(key), value);
  file.sync();
  // The file holds the account tokens: owner only.
  if (created || (QFile::permissions(path_) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                QFile::WriteUser))) {
    ::chmod(QFile::encodeName(path_).constData(), S_IRUSR | S_IWUSR);
  }
}
