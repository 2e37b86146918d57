// The settings store, one store per child process over a fresh data folder.
#include <sys/stat.h>

#include <QDir>
#include <QVariantMap>
#include <thread>

#include "app_test_support.h"
#include "config/setting.h"
#include "testsupport/log_file.h"
#include "testsupport/namespaces.h"

namespace {

using apptest::FileBytes;
using apptest::FileKeys;
using apptest::InFreshDataFolder;
using apptest::IniPath;

size_t Lines(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

// The value read back in the key's own type, as text.
QString ReadBack(Setting::SettingKey key, QVariant::Type type) {
  Setting* s = Setting::GetInstance();
  switch (type) {
    case QVariant::Bool:
      return s->GetValueInternal<bool>(key) ? "true" : "false";
    case QVariant::Int:
      return QString::number(s->GetValueInternal<int>(key));
    case QVariant::LongLong:
      return QString::number(s->GetValueInternal<long long>(key));
    case QVariant::ByteArray:
      return QString::fromLatin1(s->GetValueInternal<QByteArray>(key).toHex());
    case QVariant::Map:
      return QString::number(s->GetValueInternal<QVariantMap>(key).size());
    default:
      return s->GetValueInternal<QString>(key);
  }
}

TEST(SettingTest, FreshStartSeedsEveryKey) {
  InFreshDataFolder([](const std::string& folder) {
    Setting* s = Setting::GetInstance();
    EXPECT_EQ(s->path().toStdString(), IniPath(folder));
    struct Row {
      Setting::SettingKey key;
      const char* name;
      QVariant::Type type;
      const char* value;
    };
    const Row rows[] = {
        {Setting::kAutoMirror, "auto_mirror", QVariant::Bool, "false"},
        {Setting::kOpenViceScreen, "open_vice_screen", QVariant::Bool, "false"},
        {Setting::kKeepAspectRatio, "keep_aspect_ratio", QVariant::Bool, "false"},
        {Setting::kCaptureMouse, "capture_mouse", QVariant::Bool, "true"},
        {Setting::kEnableTouch, "enable_touch", QVariant::Bool, "true"},
        {Setting::kEnhanceVideoQuality, "enhance_video_quality", QVariant::Bool, "true"},
        {Setting::kEnableHardwareAcceleration, "enable_hardware_acceleration", QVariant::Bool, "true"},
        {Setting::kEnableIQOMode, "EnableIQOMode", QVariant::Bool, "false"},
        {Setting::kWeakNetwork, "weak_network", QVariant::Bool, "true"},
        {Setting::kDNDMode, "DND_mode", QVariant::Bool, "false"},
        {Setting::kPcSpeaker, "pc_speaker", QVariant::Bool, "false"},
        {Setting::kPinCodeLen, "pin_code_len", QVariant::Int, "6"},
        {Setting::kLastVersion, "last_version", QVariant::String, ""},
        {Setting::kFirstShowContentGuide, "first_show_content_guide", QVariant::Bool, "true"},
        {Setting::kFirstOpen, "FirstOpen", QVariant::Bool, "true"},
        {Setting::kPincodeCompetition, "pincode_competition", QVariant::Bool, "true"},
        {Setting::kJoinCast, "join_cast", QVariant::Bool, "false"},
        {Setting::kUserExpPlanVersion, "user_exp_plan_version", QVariant::String, ""},
        {Setting::kSatisfactionSurveyShowVersion, "satisfaction_survey_show_version", QVariant::String, ""},
        {Setting::kUuid, "uuid", QVariant::String, ""},
        {Setting::kAgreeUserPlan, "agree_user_plan", QVariant::Bool, "false"},
        {Setting::kSelfCheckTimeout, "self_check_timeout", QVariant::Int, "10"},
        {Setting::kLastPid, "LastPid", QVariant::String, ""},
        {Setting::kCrashUploadPopVersion, "crash_upload_pop_version", QVariant::String, ""},
        {Setting::kPolicyOtaId, "policy_ota_id", QVariant::String, ""},
        {Setting::kFilterApps, "FilterApps", QVariant::Map, "0"},
        {Setting::kQuitApp, "QuitApp", QVariant::Int, "1"},
        {Setting::kUltrasonicEnable, "UltrasonicEnable", QVariant::Bool, "false"},
        {Setting::kSwitchWifiConfirm, "SwitchWifiConfirm", QVariant::Bool, "false"},
        {Setting::kInMain, "InMain", QVariant::Bool, "false"},
        {Setting::kPermissionListShowVersion, "PermissionListShowVersion", QVariant::String, ""},
        {Setting::kLinkToken, "LinkToken", QVariant::ByteArray, ""},
        {Setting::kLinkRefreshToken, "LinkRefreshToken", QVariant::ByteArray, ""},
        {Setting::kLinkTokenExpirationTime, "LinkTokenExpirationTime", QVariant::LongLong, "0"},
        {Setting::kLinkLastPhoneNumber, "LinkLastPhoneNumber", QVariant::String, ""},
        {Setting::kHasReqeustLocation, "HasReqeustLocation", QVariant::Bool, "false"},
        {Setting::k6_4FeatureGuide, "6_4FeatureGuide", QVariant::Bool, "false"},
        {Setting::kTokenEncodePasswordType, "TokenEncodePasswordType", QVariant::Int, "0"},
        {Setting::kPPTFunction, "PPTFunction", QVariant::Bool, "false"},
        {Setting::kUpdateGpuVersionTip, "UpdateGpuVersionTip", QVariant::Int, "0"},
    };
    ASSERT_EQ(std::size(rows), 40u);
    const QStringList keys = FileKeys(folder);
    EXPECT_EQ(keys.size(), 39);
    EXPECT_FALSE(keys.contains("InMain"));
    for (size_t i = 0; i < std::size(rows); ++i) {
      const Row& r = rows[i];
      SCOPED_TRACE(r.name);
      EXPECT_EQ(int(r.key), int(i));
      EXPECT_EQ(Setting::GetConfigKey(r.key).toStdString(), r.name);
      EXPECT_EQ(ReadBack(r.key, r.type).toStdString(), r.value);
      if (r.key != Setting::kInMain) { EXPECT_TRUE(keys.contains(r.name)); }
    }
    EXPECT_EQ(Lines("clean account token"), 1u);
    EXPECT_EQ(Lines("clean 6.4 feature guide"), 1u);
    struct stat st {};
    ASSERT_EQ(::stat(IniPath(folder).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  });
}

TEST(SettingTest, SecondStartResetsTheStartKeys) {
  InFreshDataFolder([](const std::string& folder) {
    {
      QSettings file(QString::fromStdString(IniPath(folder)), QSettings::IniFormat);
      file.setValue("QuitApp", 2);
      file.setValue("LinkToken", QByteArray("\x01\x02\x03", 3));
      file.setValue("LinkTokenExpirationTime", qlonglong(4102444800));
      file.setValue("enhance_video_quality", false);
      file.setValue("6_4FeatureGuide", true);
      file.setValue("Foo", "bar");
      file.setValue("join_cast", true);
    }
    Setting* s = Setting::GetInstance();
    EXPECT_EQ(s->GetValueInternal<int>(Setting::kQuitApp), 1);
    EXPECT_TRUE(s->GetValueInternal<QByteArray>(Setting::kLinkToken).isEmpty());
    EXPECT_EQ(s->GetValueInternal<long long>(Setting::kLinkTokenExpirationTime), 0);
    EXPECT_TRUE(s->GetValueInternal<bool>(Setting::kEnhanceVideoQuality));
    EXPECT_FALSE(s->GetValueInternal<bool>(Setting::k6_4FeatureGuide));
    // Other values stay, and so does a key of another version.
    EXPECT_TRUE(s->GetValueInternal<bool>(Setting::kJoinCast));
    EXPECT_TRUE(FileKeys(folder).contains("Foo"));
    QSettings file(QString::fromStdString(IniPath(folder)), QSettings::IniFormat);
    EXPECT_EQ(file.value("Foo").toString(), "bar");
  });
}

TEST(SettingTest, ReadsConvertTheFileText) {
  InFreshDataFolder([](const std::string& folder) {
    Setting* s = Setting::GetInstance();
    const QString path = QString::fromStdString(IniPath(folder));
    auto put = [&](Setting::SettingKey key, const QVariant& value) {
      QSettings file(path, QSettings::IniFormat);
      file.setValue(Setting::GetConfigKey(key), value);
    };
    EXPECT_EQ(s->GetValueInternal<int>(Setting::kPinCodeLen), 6);
    put(Setting::kPinCodeLen, "abc");
    EXPECT_EQ(s->GetValueInternal<int>(Setting::kPinCodeLen), 0);
    struct Row {
      const char* text;
      bool value;
    };
    for (const Row& r : {Row{"", false}, Row{"0", false}, Row{"FALSE", false}, Row{"no", true}, Row{"x", true},
                         Row{"1", true}}) {
      SCOPED_TRACE(r.text);
      put(Setting::kAutoMirror, QString(r.text));
      EXPECT_EQ(s->GetValueInternal<bool>(Setting::kAutoMirror), r.value);
    }
    EXPECT_FALSE(s->GetValueInternal<bool>(Setting::kInMain));
    put(Setting::kLinkTokenExpirationTime, "4102444800");
    EXPECT_EQ(s->GetValueInternal<long long>(Setting::kLinkTokenExpirationTime), 4102444800LL);
  });
}

TEST(SettingTest, SwitchReadsOnlyBooleanTextAndWarnsOfOtherText) {
  InFreshDataFolder([](const std::string& folder) {
    Setting* s = Setting::GetInstance();
    const QString path = QString::fromStdString(IniPath(folder));
    // Seeded false.
    EXPECT_FALSE(s->GetSwitchValue(Setting::kUltrasonicEnable));
    struct Row {
      const char* text;
      bool value;
      bool warns;
    };
    const Row rows[] = {{"true", true, false}, {"TRUE", true, false}, {"1", true, false},
                        {"false", false, false}, {"False", false, false}, {"0", false, false},
                        {"yes", false, true}, {"on", false, true}, {"", false, true}};
    for (const Row& r : rows) {
      SCOPED_TRACE(r.text);
      {
        QSettings file(path, QSettings::IniFormat);
        file.setValue("UltrasonicEnable", QString(r.text));
      }
      const std::string warning = std::string("setting UltrasonicEnable holds \"") + r.text + "\", not a switch";
      const size_t before = Lines(warning);
      EXPECT_EQ(s->GetSwitchValue(Setting::kUltrasonicEnable), r.value);
      EXPECT_EQ(Lines(warning), before + (r.warns ? 1u : 0u));
      // The file keeps what the user wrote.
      QSettings file(path, QSettings::IniFormat);
      EXPECT_EQ(file.value("UltrasonicEnable").toString().toStdString(), r.text);
    }
    // Written by the program: a bool again.
    s->SetValueInternal(Setting::kUltrasonicEnable, true);
    EXPECT_TRUE(s->GetSwitchValue(Setting::kUltrasonicEnable));
  });
}

TEST(SettingTest, WriteRewritesEveryKey) {
  InFreshDataFolder([](const std::string& folder) {
    Setting* s = Setting::GetInstance();
    {
      QSettings file(QString::fromStdString(IniPath(folder)), QSettings::IniFormat);
      file.setValue("uuid", "edited by hand");
    }
    EXPECT_EQ(s->GetValueInternal<QString>(Setting::kUuid), "edited by hand");
    s->SetValueInternal(Setting::kAutoMirror, true);
    EXPECT_TRUE(s->GetValueInternal<bool>(Setting::kAutoMirror));
    EXPECT_EQ(s->GetValueInternal<QString>(Setting::kUuid), "");

    Setting::SetValue(Setting::kLinkToken, QByteArray("cipher"));
    Setting::SetValue(Setting::kLinkRefreshToken, QByteArray("refresh"));
    EXPECT_EQ(s->GetValueInternal<QByteArray>(Setting::kLinkToken), QByteArray("cipher"));
    Setting::SetValue(Setting::kLinkToken, QVariant());
    Setting::SetValue(Setting::kLinkRefreshToken, QVariant());
    EXPECT_TRUE(s->GetValueInternal<QByteArray>(Setting::kLinkToken).isEmpty());
    EXPECT_TRUE(s->GetValueInternal<QByteArray>(Setting::kLinkRefreshToken).isEmpty());
    Setting::SetValue(Setting::kLastVersion, QString("R.6.7.8.27-master"));
    EXPECT_EQ(s->GetValueInternal<QString>(Setting::kLastVersion), "R.6.7.8.27-master");
    EXPECT_EQ(FileKeys(folder).size(), 39);
  });
}

TEST(SettingTest, ReadOnlyFolderKeepsTheFile) {
  testsupport::TempDir dir("corvane-data");
  const std::string folder = dir.path();
  // A first start leaves a file behind.
  auto first = testsupport::RunInChild({{"XDG_DATA_HOME", folder}}, [] {
    Setting::GetInstance()->SetValueInternal(Setting::kUuid, QString("first"));
  });
  ASSERT_TRUE(first.Ok()) << first.out << first.err;
  const QByteArray before = FileBytes(IniPath(folder));
  ASSERT_FALSE(before.isEmpty());
  auto r = testsupport::RunInNamespaces({{"XDG_DATA_HOME", folder}}, [&] {
    const std::string reason = testsupport::RemountReadOnly(folder);
    ASSERT_TRUE(reason.empty()) << reason;
    Setting* s = Setting::GetInstance();
    const size_t lines = testsupport::ReadOwnLog().size();
    s->SetValueInternal(Setting::kUuid, QString("second"));
    EXPECT_EQ(s->GetValueInternal<QString>(Setting::kUuid), "first");
    EXPECT_EQ(FileBytes(IniPath(folder)), before);
    EXPECT_EQ(testsupport::ReadOwnLog().size(), lines);
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
  EXPECT_EQ(FileBytes(IniPath(folder)), before);
}

// The main thread and an account reply's thread write at once (run under
// ThreadSanitizer too).
TEST(SettingTest, ConcurrentWritesKeepTheFileWhole) {
  InFreshDataFolder([](const std::string& folder) {
    Setting* s = Setting::GetInstance();
    constexpr int kRounds = 1000;
    std::thread worker([&] {
      for (int i = 0; i < kRounds; ++i) {
        s->SetValueInternal(Setting::kLinkToken, QByteArray::number(i));
        s->SetValueInternal(Setting::kLinkRefreshToken, QByteArray::number(-i));
        s->SetValueInternal(Setting::kTokenEncodePasswordType, i % 2);
        s->SetValueInternal(Setting::kLinkTokenExpirationTime, static_cast<long long>(i));
      }
    });
    for (int i = 0; i < kRounds; ++i) {
      s->SetValueInternal(Setting::kAutoMirror, i % 2 == 0);
      (void)s->GetValueInternal<bool>(Setting::kAutoMirror);
    }
    worker.join();
    EXPECT_EQ(FileKeys(folder).size(), 39);
    EXPECT_EQ(s->GetValueInternal<long long>(Setting::kLinkTokenExpirationTime), kRounds - 1);
    EXPECT_EQ(s->GetValueInternal<QByteArray>(Setting::kLinkToken), QByteArray::number(kRounds - 1));
  }, /*in_memory=*/true);
}

}  // namespace
