// The statistics page's panel of mirroring options: seven rows whose states
// come from the settings (touch-back from its model), are stored back on
// each toggle, reported to analytics and, for a running share, handed to
// the screen-share service or the SDK session.
#pragma once

#include <QSharedPointer>
#include <QWidget>

#include "event_report/setting_event_report.h"

namespace Ui {
class Options;
}

class Controller;
class OptionItem;
class PermissionDialog;

class Options : public QWidget {
  Q_OBJECT

 public:
  explicit Options(QWidget* parent = nullptr);
  ~Options() override;

  // Without one every handler stores its setting and skips the share.
  void SetController(QSharedPointer<Controller> controller);

 signals:
  void FullScreenChanged(bool);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class StatisticsTestPeer;  // tests only

  void InitTouchBack();
  void InitSessionAudit();
  void InitWeakNet();
  void InitHardware();
  void InitFullScreen();
  void InitEnhancedQuality();
  void InitPcSpeaker();

  void SetTouchBack(bool on);
  void SetSessionAudit(bool on);
  void SetWeakNet(bool on);
  void SetHardware(bool on);
  void SetFullScreen(bool on);
  void SetEnhancedQuality(bool on);
  void SetPcSpeaker(bool on);
  void OnPermissionAccessed(bool granted);
  void OnSpeakerStartedChanged();

  Ui::Options* ui_;
  QSharedPointer<Controller> controller_;
  event::SettingEventReport report_;
  QSharedPointer<PermissionDialog> permission_dialog_;
};
