// Builds a ready prompt for a permission type.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "interrupt_dialog/permission/permission_dialog.h"
#include "interrupt_dialog/permission/permission_type.h"

class PermissionDialogFactory : public QObject {
  Q_OBJECT

 public:
  // Types 0 to 2 get their texts, check and open action; other types a bare
  // dialog nobody shows.
  static QSharedPointer<PermissionDialog> CreatePermissionDialog(PermissionType type);

 private:
  PermissionDialogFactory() = default;
};
