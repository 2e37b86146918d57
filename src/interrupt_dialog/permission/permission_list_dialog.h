// The permissions and installs a feature needs, as rows on the common modal
// frame. Hides itself once every row is granted and reports the overall
// result through checkPermissionAccessed.
#pragma once

#include <QPointer>
#include <vector>

#include "interrupt_dialog/interrupt_widget_dialog.h"
#include "interrupt_dialog/permission/permission_dialog.h"

class PermissionListItem;

class PermissionListDialog : public InterruptWidgetDialog {
  Q_OBJECT

 public:
  PermissionListDialog();
  ~PermissionListDialog() override;

  // Each new row goes directly under the title, above the rows added before.
  void AddPermissionItem(PermissionListItem* item);
  // Shows the dialog when a row's check fails; emits the result either way.
  void JudgeAndShow();

 signals:
  void checkPermissionAccessed(bool is_access);

 public slots:
  void OnItemPerimissionChange();

 private:
  std::vector<QPointer<PermissionListItem>> items_;
  InvalidPermission invalid_permission_;
};
