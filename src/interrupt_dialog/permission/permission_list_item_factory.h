// Builds the permission list's row for a permission type, with its texts,
// its check and its action.
#pragma once

#include <QObject>

#include "interrupt_dialog/permission/permission_type.h"

class PermissionListItem;
class QWidget;

class PermissionListItemFactory : public QObject {
  Q_OBJECT

 public:
  // A type outside 0 to 5 gets a bare row: no texts, no check, no timer.
  static PermissionListItem* CreateItem(PermissionType type, QWidget* parent);
};
