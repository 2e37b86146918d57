// One row of the permission list: name, explanation and an action button.
// While visible the row polls its check every 200 ms, shows "Go to open" /
// "Install" or the greyed "Opened" / "Installed", and reports a change of its
// cached state through permissionAllowChange.
#pragma once

#include <QWidget>
#include <functional>

#include "interrupt_dialog/permission/permission_type.h"

class QTimer;
class Ui_PermissionListItem;

enum InstallType {
  kOpenPermission = 0,
  kInstallDriver = 1,
};

class PermissionListItem : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool permissionAllow READ getPermissionAllow WRITE setPermissionAllow NOTIFY permissionAllowChange)

 public:
  explicit PermissionListItem(QWidget* parent = nullptr);
  ~PermissionListItem() override;

  void Init(const QString& name, const QString& explanation, std::function<bool()> check,
            std::function<void()> action, PermissionType type, InstallType install_type);
  bool getPermissionAllow() const { return permission_allow_; }
  PermissionType GetType() const { return type_; }
  // The check itself, not the cached state; false without a check.
  bool Check() const;

 signals:
  void permissionAllowChange();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void setPermissionAllow(bool allow);
  void Poll();

  bool permission_allow_ = false;
  PermissionType type_ = kScreenRecord;
  InstallType install_type_ = kOpenPermission;
  std::function<bool()> check_;
  std::function<void()> action_;
  QString explanation_;
  QTimer* timer_ = nullptr;  // made by Init
  Ui_PermissionListItem* ui_ = nullptr;
};
