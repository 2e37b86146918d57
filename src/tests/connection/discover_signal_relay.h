// Carries the discovery manager's lists to the main thread (queued, as the
// connect page receives them), where a QSignalSpy reads them safely.
#pragma once

#include <QObject>

#include "connection/device_info.h"

namespace distest {

class ListRelay : public QObject {
  Q_OBJECT

 signals:
  void Near(const connection::DeviceList& devices);
  void Lan(const connection::DeviceList& devices);
};

}  // namespace distest
