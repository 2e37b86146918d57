// The single-permission prompt on the common modal frame, and the guide for
// a permission the settings show as granted that does not take effect.
#pragma once

#include <QTimer>
#include <functional>

#include "interrupt_dialog/interrupt_widget_dialog.h"
#include "interrupt_dialog/permission/permission_type.h"

class QLabel;

// Five steps: remove the application from the permission list and add it again.
class InvalidPermission : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  InvalidPermission();
  ~InvalidPermission() override;

 private:
  void OpenBundleFolder();
};

class PermissionDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  using CheckFunc = std::function<bool()>;
  using OpenFunc = std::function<void()>;

  explicit PermissionDialog(QWidget* parent = nullptr);
  ~PermissionDialog() override;

  // Called once, right after construction.
  void Init(const QString& title, const QString& reason, const QString& settings_name, CheckFunc check,
            OpenFunc open, PermissionType type);

 signals:
  void checkPermissionAccessed(bool is_access);

 protected:
  // Emits false, then polls every 200 ms while shown.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void RunOpen();

  PermissionType type_ = kScreenRecord;
  InvalidPermission invalid_permission_;
  // Made at construction, so a dialog the factory gave no texts still has one.
  QTimer* timer_ = nullptr;
  CheckFunc check_;
  OpenFunc open_;
};
