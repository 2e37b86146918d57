// The shared state models: their change signals, the per-id connection
// models, the mDNS version look-up, and the models that start from the
// privacy permissions.
#include <QSignalSpy>
#include <atomic>
#include <thread>

#include "app_test_support.h"
#include "config/setting.h"
#include "data_center/data_center.h"
#include "platform/permission/permission_store.h"
#include "testsupport/log_file.h"

namespace {

using apptest::InFreshDataFolder;

size_t LogLines(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

TEST(MirrorDataTest, ScreenInfoSignalsOnlyOnChange) {
  InFreshDataFolder([](const std::string&) {
    MirrorData data;
    QSignalSpy list(&data, &MirrorData::ReceiverScreenNameListChanged);
    QSignalSpy current(&data, &MirrorData::ReceiverCurrentScreenNameChanged);

    data.OnNotifyReceiverScreenInfo({"A", "B"}, "A", "");
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(data.GetReceiverCurrentScreenName(), "A");
    EXPECT_EQ(data.GetReceiverScreenNameList(), QStringList({"A", "B"}));
    EXPECT_TRUE(data.ChooseReceiverScreenEnabled());

    EXPECT_EQ(LogLines("same receiver screen info"), 0u);
    data.OnNotifyReceiverScreenInfo({"A", "B"}, "A", "");
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(LogLines("same receiver screen info"), 1u);

    data.OnNotifyReceiverScreenInfo({"A", "B"}, "A", "B");
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(current.count(), 2);
    EXPECT_EQ(data.GetReceiverCurrentScreenName(), "B");

    // The same names in another order are a new list.
    data.OnNotifyReceiverScreenInfo({"B", "A"}, "A", "B");
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(current.count(), 2);

    data.OnNotifyReceiverScreenInfo({}, "", "");
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(current.count(), 3);
    EXPECT_TRUE(data.GetReceiverCurrentScreenName().isEmpty());
    EXPECT_FALSE(data.ChooseReceiverScreenEnabled());

    data.SetReceiverCurrentScreenName("C");
    data.SetReceiverCurrentScreenName("C");
    EXPECT_EQ(current.count(), 4);

    QSignalSpy mirror(&data, &MirrorData::MirrorStatusChanged);
    data.SetMirrorStatus(true);
    data.SetMirrorStatus(true);
    data.SetMirrorStatus(false);
    ASSERT_EQ(mirror.count(), 3);
    EXPECT_TRUE(mirror[1][0].toBool());
    EXPECT_FALSE(mirror[2][0].toBool());
    EXPECT_FALSE(data.IsMirroring());
  });
}

TEST(ConnectionDataTest, SignalsAndRecords) {
  ConnectionData data;
  QSignalSpy spy(&data, &ConnectionData::ConnectChanged);
  data.SetConnected(true);
  data.SetConnected(true);
  ASSERT_EQ(spy.count(), 2);
  EXPECT_TRUE(spy[1][0].toBool());
  EXPECT_TRUE(data.IsConnected());

  const ConnectionData::ConnectStatus status{-7, 1234, true, false, true, event::kProfile, event::kSuccessDirect};
  data.SetConnectStatus(status);
  const auto back = data.GetConnectStatus();
  EXPECT_EQ(back.result, -7);
  EXPECT_EQ(back.elapsed_ms, 1234);
  EXPECT_TRUE(back.switch_wifi);
  EXPECT_FALSE(back.p2p);
  EXPECT_TRUE(back.profile);
  EXPECT_EQ(back.connect_way, event::kProfile);
  EXPECT_EQ(back.success_way, event::kSuccessDirect);

  data.SetSWConnectStatus({300, 5, 700});
  const auto sw = data.GetSWConnectStatus();
  EXPECT_EQ(sw.duration_ms, 300);
  EXPECT_EQ(sw.result, 5);
  EXPECT_EQ(sw.second_duration_ms, 700);

  const auto p2p = data.GetP2PConnectStatus();
  EXPECT_EQ(p2p.duration_ms, 0);
  EXPECT_EQ(p2p.result, 0);
  EXPECT_EQ(p2p.second_duration_ms, 0);
  EXPECT_FALSE(data.isChangeLocalTips());

  data.SetBeaconDeviceType(true, true, false, false, event::kExceptionCodeMatch);
  EXPECT_EQ(data.GetBeaconMatchWay(), event::kExceptionCodeMatch);
  data.SetIgnoreError(true);
  EXPECT_TRUE(data.IsIgnoreError());
  data.SetReceiverBssid("aa:bb:cc:dd:ee:ff");
  EXPECT_EQ(data.GetReceiverBssid(), "aa:bb:cc:dd:ee:ff");
}

TEST(DataCenterTest, PerIdConnectionModels) {
  InFreshDataFolder([](const std::string&) {
    DataCenter* center = DataCenter::Instance();
    EXPECT_EQ(center, DataCenter::Instance());
    EXPECT_EQ(DataCenter::GetConnectionData(), DataCenter::GetConnectionData());
    EXPECT_NE(DataCenter::GetLinkSessionData(), nullptr);

    EXPECT_EQ(center->GetConnectionData(7), nullptr);
    center->RemoveConnectionData(7);  // unknown: nothing happens
    center->CreateConnectionData(7);
    auto first = center->GetConnectionData(7);
    ASSERT_NE(first, nullptr);
    first->SetConnected(true);
    center->CreateConnectionData(7);
    auto second = center->GetConnectionData(7);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->IsConnected());
    EXPECT_TRUE(first->IsConnected());  // the holder keeps the old model
    EXPECT_EQ(center->GetConnectionData(8), nullptr);
    center->RemoveConnectionData(7);
    EXPECT_EQ(center->GetConnectionData(7), nullptr);
    EXPECT_TRUE(first->IsConnected());
  });
}

kvs::utils::MdnsInfo Entry(std::string ip, std::string second, std::string code, std::string version) {
  kvs::utils::MdnsInfo info;
  info.ip = std::move(ip);
  info.local_ip = std::move(second);
  info.pin_code = std::move(code);
  info.receiver_app_version = std::move(version);
  return info;
}

TEST(DataCenterTest, ReceiverVersionFromIpOrCode) {
  const std::vector<kvs::utils::MdnsInfo> list = {
      Entry("", "10.0.0.9", "", "v-empty"),            // no A record, no code: never matches
      Entry("10.0.0.1", "192.168.5.1", "", "v-a"),     // A record and second address
      Entry("", "10.0.0.2", "1234", "v-code"),         // code only (its second address is not used)
      Entry("10.0.0.3", "", "5678", "v-no-second"),    // empty second address
  };
  const struct {
    const char* ip;
    const char* code;
    const char* version;
  } cases[] = {
      {"10.0.0.1", "", "v-a"},
      {"192.168.5.1", "", "v-a"},
      {"172.16.0.1", "1234", "v-code"},
      {"10.0.0.2", "", ""},
      {"10.0.0.9", "", ""},
      {"", "", "v-no-second"},
      {"10.0.0.3", "1234", "v-code"},  // first match in list order
      {"10.0.0.77", "9999", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetReceiverVersionFromIpPincode(list, c.ip, c.code), c.version) << c.ip << " / " << c.code;
  }
  EXPECT_EQ(GetReceiverVersionFromIpPincode({}, "10.0.0.1", "1234"), "");
}

TEST(DataCenterTest, ByodUltrasonicAndAppModels) {
  InFreshDataFolder([](const std::string&) {
    ByodData byod;
    QSignalSpy mic(&byod, &ByodData::micphoneStartedChange);
    byod.SetSpeakerStart(true);
    byod.SetSpeakerStart(true);
    EXPECT_TRUE(byod.property("micphoneStarted").toBool());
    EXPECT_TRUE(byod.GetSpeakerHasStarted());
    byod.SetSpeakerStart(false);
    EXPECT_EQ(mic.count(), 2);
    EXPECT_EQ(LogLines("SetSpeakerStart: true"), 2u);
    EXPECT_EQ(LogLines("SetSpeakerStart: false"), 1u);

    UltrasonicData ultrasonic;
    QSignalSpy enable(&ultrasonic, &UltrasonicData::EnableChanged);
    ultrasonic.SetEnable(true);
    ultrasonic.SetEnable(true);
    EXPECT_EQ(enable.count(), 2);
    EXPECT_TRUE(ultrasonic.IsEnable());
    const auto lines = testsupport::GrepOwnLog("SET ENABLE = true");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("[E]"), std::string::npos) << lines[0];

    AppData app;
    EXPECT_FALSE(app.GetMainWindowVisiable());
    app.SetMainWindowVisiable(true);
    EXPECT_TRUE(app.GetMainWindowVisiable());
  });
}

TEST(DataCenterTest, BluetoothModelStartsFromPermission) {
  for (const int authorization : {3, 2}) {
    InFreshDataFolder([authorization](const std::string&) {
      platform::SimulatedPermissions()->SetBluetoothAuthorization(authorization);
      BluetoothData data;
      const bool granted = authorization == 3;
      EXPECT_EQ(data.IsEnable(), granted);
      QSignalSpy spy(&data, &BluetoothData::EnableChanged);
      data.SetEnable(granted);
      EXPECT_EQ(spy.count(), 0);

      // A direct slot still reads the previous value.
      std::vector<bool> seen;
      QObject::connect(&data, &BluetoothData::EnableChanged, &data, [&] { seen.push_back(data.IsEnable()); },
                       Qt::DirectConnection);
      data.SetEnable(!granted);
      ASSERT_EQ(spy.count(), 1);
      EXPECT_EQ(spy[0][0].toBool(), !granted);
      EXPECT_EQ(seen, std::vector<bool>{granted});
      EXPECT_EQ(data.IsEnable(), !granted);
    });
  }
}

TEST(DataCenterTest, TouchbackFollowsSwitchAndAccessibility) {
  // Untrusted: off, and the switch is rewritten to false.
  InFreshDataFolder([](const std::string&) {
    Setting::SetValue(Setting::kEnableTouch, true);
    platform::SimulatedPermissions()->SetAccessibilityTrusted(false);
    TouchbackData data;
    EXPECT_FALSE(data.IsOpend());
    EXPECT_TRUE(data.IsEnabled());
    EXPECT_FALSE(Setting::GetInstance()->GetValueInternal<bool>(Setting::kEnableTouch));
  });
  // Trusted over a stored false: off; toggling stores and signals.
  InFreshDataFolder([](const std::string&) {
    Setting::SetValue(Setting::kEnableTouch, false);
    TouchbackData data;
    EXPECT_FALSE(data.IsOpend());
    QSignalSpy toggled(&data, &TouchbackData::toggled);
    data.SetToggled(true);
    EXPECT_TRUE(data.IsOpend());
    EXPECT_TRUE(Setting::GetInstance()->GetValueInternal<bool>(Setting::kEnableTouch));
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_TRUE(toggled[0][0].toBool());

    QSignalSpy enable(&data, &TouchbackData::enableChanged);
    data.SetEnable(false);
    data.SetEnable(false);
    EXPECT_EQ(enable.count(), 2);
    EXPECT_FALSE(data.IsEnabled());
  });
  // Trusted over a stored true: on.
  InFreshDataFolder([](const std::string&) {
    Setting::SetValue(Setting::kEnableTouch, true);
    TouchbackData data;
    EXPECT_TRUE(data.IsOpend());
  });
}

TEST(DataCenterTest, WorkerThreadsWriteWhileMainReads) {
  InFreshDataFolder([](const std::string&) {
    MdnsData* mdns = DataCenter::GetMdnsData();
    MirrorData* mirror = DataCenter::GetMirrorData();
    ConnectionData* connection = DataCenter::GetConnectionData();
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    workers.emplace_back([&] {
      for (int i = 0; !stop; ++i) mdns->SetMdnsInfo({Entry("10.0.0." + std::to_string(i % 200), "", "", "v")});
    });
    workers.emplace_back([&] {
      for (int i = 0; !stop; ++i) mirror->SetMirrorStatus(i % 2 == 0);
    });
    workers.emplace_back([&] {
      for (int i = 0; !stop; ++i) {
        connection->SetConnectStatus({i, i, false, false, false, event::kMdns, event::kSuccessSw});
        connection->SetSWConnectStatus({i, i, i});
        connection->SetIgnoreError(i % 2 == 0);
        connection->SetBeaconDeviceType(true, false, true, false, event::kItemClick);
      }
    });
    size_t reads = 0;
    for (int i = 0; i < 2000; ++i) {
      reads += mdns->GetMdnsInfo().size();
      (void)mirror->IsMirroring();
      const auto status = connection->GetConnectStatus();
      EXPECT_EQ(status.result, status.elapsed_ms);  // copied whole
      const auto sw = connection->GetSWConnectStatus();
      EXPECT_EQ(sw.duration_ms, sw.second_duration_ms);
      (void)connection->IsIgnoreError();
      (void)connection->GetBeaconMatchWay();
    }
    stop = true;
    for (auto& t : workers) t.join();
    EXPECT_LE(reads, 2000u);
  });
}

}  // namespace
