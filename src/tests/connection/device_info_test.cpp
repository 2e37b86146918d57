// The receiver record: empty state, copies and moves, the log line, and the
// Qt meta-types that carry records through queued signals.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaType>
#include <QObject>
#include <QThread>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "connection/connector/connector_define.h"
#include "connection/device_info.h"

namespace {

using connection::DeviceInfo;
using connection::DeviceList;
using connection::DiscoverWay;

// A record with every field set.
DeviceInfo Full(const std::shared_ptr<int>& attach) {
  DeviceInfo d;
  d.wifi_info = {"Room-7", "pass-1", "a0:b1:c2:e4:f5:a6", "wx", 36, 2};
  d.ip_infos[0] = {"192.168.49.1", 7382};
  d.ip_infos[1] = {"10.1.2.3", 7383};
  d.pin_code = "AB12CD34";
  d.attached = attach;
  d.p2p_info = {"e4:f5:a6", "192.168.153.254", 7384, true};
  d.dev_name = "Room";
  d.extra = "ex";
  d.discover_way = connection::kWifiBeacon | connection::kP2p;
  d.rssi = {{connection::kWifiBeacon, -40}, {connection::kP2p, -41}};
  return d;
}

void ExpectEmpty(const DeviceInfo& d) {
  EXPECT_TRUE(d.wifi_info.ssid.empty() && d.wifi_info.password.empty() && d.wifi_info.bssid.empty() &&
              d.wifi_info.extra.empty());
  EXPECT_EQ(d.wifi_info.channel, 0);
  EXPECT_EQ(d.wifi_info.channel_flags, 0);
  ASSERT_EQ(d.ip_infos.size(), 2u);
  for (const auto& ip : d.ip_infos) {
    EXPECT_TRUE(ip.ip.empty());
    EXPECT_EQ(ip.port, 0);
  }
  EXPECT_TRUE(d.pin_code.empty());
  EXPECT_TRUE(d.attached.expired());
  EXPECT_TRUE(d.p2p_info.bssid.empty() && d.p2p_info.ip.empty());
  EXPECT_EQ(d.p2p_info.port, 0);
  EXPECT_FALSE(d.p2p_info.enable);
  EXPECT_TRUE(d.dev_name.empty());
  EXPECT_TRUE(d.extra.empty());
  EXPECT_EQ(d.discover_way, 0u);
  EXPECT_TRUE(d.rssi.empty());
}

void ExpectSame(const DeviceInfo& a, const DeviceInfo& b) {
  EXPECT_EQ(a.wifi_info.ssid, b.wifi_info.ssid);
  EXPECT_EQ(a.wifi_info.password, b.wifi_info.password);
  EXPECT_EQ(a.wifi_info.bssid, b.wifi_info.bssid);
  EXPECT_EQ(a.wifi_info.extra, b.wifi_info.extra);
  EXPECT_EQ(a.wifi_info.channel, b.wifi_info.channel);
  EXPECT_EQ(a.wifi_info.channel_flags, b.wifi_info.channel_flags);
  ASSERT_EQ(a.ip_infos.size(), b.ip_infos.size());
  for (size_t i = 0; i < a.ip_infos.size(); ++i) {
    EXPECT_EQ(a.ip_infos[i].ip, b.ip_infos[i].ip);
    EXPECT_EQ(a.ip_infos[i].port, b.ip_infos[i].port);
  }
  EXPECT_EQ(a.pin_code, b.pin_code);
  EXPECT_EQ(a.attached.lock(), b.attached.lock());
  EXPECT_EQ(a.p2p_info.bssid, b.p2p_info.bssid);
  EXPECT_EQ(a.p2p_info.ip, b.p2p_info.ip);
  EXPECT_EQ(a.p2p_info.port, b.p2p_info.port);
  EXPECT_EQ(a.p2p_info.enable, b.p2p_info.enable);
  EXPECT_EQ(a.dev_name, b.dev_name);
  EXPECT_EQ(a.extra, b.extra);
  EXPECT_EQ(a.discover_way, b.discover_way);
  EXPECT_EQ(a.rssi, b.rssi);
}

TEST(DeviceInfoTest, DefaultEqualsReset) {
  ExpectEmpty(DeviceInfo());
  auto attach = std::make_shared<int>(1);
  DeviceInfo d = Full(attach);
  d.reset();
  ExpectEmpty(d);
  EXPECT_EQ(attach.use_count(), 1) << "attached never keeps its object";

  connection::WifiInfo w{"s", "p", "b", "e", 6, 1};
  w.reset();
  EXPECT_TRUE(w.ssid.empty() && w.password.empty() && w.bssid.empty() && w.extra.empty());
  EXPECT_EQ(w.channel + w.channel_flags, 0);
}

TEST(DeviceInfoTest, CopyKeepsEverythingMoveEmptiesTheSource) {
  auto attach = std::make_shared<int>(7);
  const DeviceInfo original = Full(attach);

  DeviceInfo copied(original);
  ExpectSame(copied, original);
  EXPECT_EQ(copied.rssi.at(connection::kP2p), -41);
  EXPECT_EQ(copied.attached.lock(), attach);
  DeviceInfo assigned;
  assigned = original;
  ExpectSame(assigned, original);

  DeviceInfo source = Full(attach);
  DeviceInfo moved(std::move(source));
  ExpectSame(moved, original);
  ExpectEmpty(source);  // NOLINT(bugprone-use-after-move): the source's state is the point

  DeviceInfo source2 = Full(attach);
  DeviceInfo target;
  target = std::move(source2);
  ExpectSame(target, original);
  ExpectEmpty(source2);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(attach.use_count(), 1);
}

TEST(DeviceInfoTest, DumpNamesTheWaysButNeverMdns) {
  const struct {
    std::string name;
    uint32_t ways;
    std::string dump;
  } cases[] = {
      {"", 1, "UNKNOWN DEVICE "},
      {"Room", 31, "Room wifibeacon ble ultrasound p2p "},
      {"Room", 6, "Room wifibeacon ble "},
      {"Room 4", 8 | 1, "Room 4 ultrasound "},
      {"", 0, "UNKNOWN DEVICE "},
  };
  for (const auto& c : cases) {
    DeviceInfo d;
    d.dev_name = c.name;
    d.discover_way = c.ways;
    EXPECT_EQ(d.Dump(), c.dump) << c.name << " " << c.ways;
  }
}

TEST(DeviceInfoTest, KeyConstantsAndStepValues) {
  EXPECT_STREQ(connection::kWifiStepDevNameKey, "WifiStepDevName");
  EXPECT_STREQ(connection::kWifiStepSsidKey, "WifiStepSsid");
  EXPECT_STREQ(connection::kWifiStepBssidKey, "WifiStepBssid");
  EXPECT_STREQ(connection::kWifiStepCodeKey, "WifiStepCode");
  EXPECT_STREQ(connection::kConfigGatewayIpKey, "gateway_ip");
  EXPECT_STREQ(connection::kConfigVexaBindIpKey, "vexa_bind_ip");
  const int steps[] = {connection::kStepStart, connection::kStepTcpCheck, connection::kStepWifi,
                       connection::kStepConnect, connection::kStepMdns, connection::kStepLinkCode};
  EXPECT_EQ(std::vector<int>(std::begin(steps), std::end(steps)), (std::vector<int>{0, 1, 2, 3, 4, 6}));
}

// Emits a list from whatever thread calls Send.
class ListSender : public QObject {
  Q_OBJECT
 public:
  void Send(const DeviceList& list) { emit ListChanged(list); }
  void SendWay(DiscoverWay way) { emit WayChanged(way); }
 signals:
  void ListChanged(DeviceList list);
  void WayChanged(DiscoverWay way);
};

TEST(DeviceInfoTest, RegisteredTypesCrossAQueuedConnectionIntact) {
  for (const char* name : {"DiscoverWay", "DeviceInfo", "DeviceList"}) EXPECT_NE(QMetaType::type(name), 0) << name;
  EXPECT_NE(QMetaType::typeFlags(QMetaType::type("DiscoverWay")) & QMetaType::IsEnumeration, 0);
  EXPECT_NE(QMetaType::typeFlags(QMetaType::type("DeviceInfo")) & QMetaType::NeedsConstruction, 0);
  EXPECT_EQ(QMetaType::type("DeviceInfo"), qMetaTypeId<DeviceInfo>());
  EXPECT_EQ(QMetaType::type("connection::DeviceInfo"), qMetaTypeId<DeviceInfo>());

  auto attach = std::make_shared<int>(3);
  DeviceInfo second;
  second.dev_name = "Second";
  second.pin_code = "123456";
  second.discover_way = connection::kUltrasound;
  second.rssi[connection::kUltrasound] = 0;
  const DeviceList sent{Full(attach), second};

  ListSender sender;
  QObject receiver;
  std::optional<DeviceList> got;
  std::optional<DiscoverWay> way;
  QThread* delivered_on = nullptr;
  QObject::connect(&sender, &ListSender::ListChanged, &receiver,
                   [&](DeviceList list) {
                     delivered_on = QThread::currentThread();
                     got = list;
                   },
                   Qt::QueuedConnection);
  QObject::connect(&sender, &ListSender::WayChanged, &receiver, [&](DiscoverWay w) { way = w; },
                   Qt::QueuedConnection);
  std::unique_ptr<QThread> thread(QThread::create([&] {
    sender.Send(sent);
    sender.SendWay(connection::kBle);
  }));
  thread->start();
  thread->wait();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((!got || !way) && std::chrono::steady_clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(got.has_value());
  ASSERT_EQ(got->size(), 2u);
  ExpectSame((*got)[0], sent[0]);
  ExpectSame((*got)[1], sent[1]);
  EXPECT_EQ(delivered_on, QCoreApplication::instance()->thread());
  ASSERT_TRUE(way.has_value());
  EXPECT_EQ(*way, connection::kBle);
}

}  // namespace

#include "device_info_test.moc"
