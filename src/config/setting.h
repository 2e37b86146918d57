// The user's persistent settings: forty keys in "ZentorWispClient.ini" in the
// application-data folder. Reads always consult the file; a write stores the
// value in the in-memory map and rewrites every key of the map.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <map>
#include <mutex>

class Setting : public QObject {
  Q_OBJECT

 public:
  enum SettingKey {
    kAutoMirror = 0,
    kOpenViceScreen,
    kKeepAspectRatio,
    kCaptureMouse,
    kEnableTouch,
    kEnhanceVideoQuality,
    kEnableHardwareAcceleration,
    kEnableIQOMode,
    kWeakNetwork,
    kDNDMode,
    kPcSpeaker,
    kPinCodeLen,
    kLastVersion,
    kFirstShowContentGuide,
    kFirstOpen,
    kPincodeCompetition,
    kJoinCast,
    kUserExpPlanVersion,
    kSatisfactionSurveyShowVersion,
    kUuid,
    kAgreeUserPlan,
    kSelfCheckTimeout,
    kLastPid,
    kCrashUploadPopVersion,
    kPolicyOtaId,
    kFilterApps,
    kQuitApp,
    kUltrasonicEnable,
    kSwitchWifiConfirm,
    kInMain,
    kPermissionListShowVersion,
    kLinkToken,
    kLinkRefreshToken,
    kLinkTokenExpirationTime,
    kLinkLastPhoneNumber,
    kHasReqeustLocation,
    k6_4FeatureGuide,
    kTokenEncodePasswordType,
    kPPTFunction,
    kUpdateGpuVersionTip,
  };
  Q_ENUM(SettingKey)

  static Setting* GetInstance();

  // The key's name in the file.
  static QString GetConfigKey(SettingKey key);
  // The enumerator's name without its leading "k".
  static QString ToStr(SettingKey key);

  // The file's value converted; false, 0 or empty when missing or not convertible.
  template <typename T>
  T GetValueInternal(SettingKey key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    QSettings file(path_, QSettings::IniFormat);
    const QVariant value = file.value(GetConfigKey(key), QVariant());
    if (!value.isValid()) return T();
    if (value.canConvert<T>()) {
      QVariant copy = value;
      if (copy.convert(qMetaTypeId<T>())) return copy.value<T>();
    }
    return T();
  }

  // A switch of the file: a bool, "true"/"false" in any case, "1" or "0";
  // anything else reads as false with a warning. Missing: the default.
  bool GetSwitchValue(SettingKey key);

  template <typename T>
  void SetValueInternal(SettingKey key, const T& value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    values_[key] = QVariant::fromValue(value);
    Save();
  }

  template <typename T>
  static void SetValue(SettingKey key, const T& value) {
    GetInstance()->SetValueInternal(key, value);
  }

  void Load();
  void Save();

  const QString& path() const { return path_; }

 private:
  Setting();

  std::recursive_mutex mutex_;
  std::map<SettingKey, QVariant> values_;
  QString path_;
};

// A variant is stored as given: an invalid one clears the key's value.
template <>
inline void Setting::SetValueInternal<QVariant>(SettingKey key, const QVariant& value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  values_[key] = value;
  Save();
}
