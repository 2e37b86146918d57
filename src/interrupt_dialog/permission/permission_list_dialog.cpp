#include "interrupt_dialog/permission/permission_list_dialog.h"

#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

#include "component/button/color_series.h"
#include "interrupt_dialog/permission/permission_list_item.h"
#include "ui_interrupt_widget_dialog.h"

namespace {
// Directly under the title.
constexpr int kRowIndex = 4;
constexpr int kRowGap = 16;
}  // namespace

PermissionListDialog::PermissionListDialog() : InterruptWidgetDialog(nullptr) {
  SetIconUrl(QUrl(QStringLiteral(":/image/permission_icon@2x.png")));
  SetTitle(tr("Due to system privacy requirements, please enable the following permissions"));
  SetMainButtonText(QString(), Qt::white, kBlueSeries);
  SetMinorButtonText(tr("Open invalid?"), QColor(QStringLiteral("#FF4981F2")), kBlueSeries);
  ui_->content_layout->removeWidget(ui_->description);
  ui_->description->hide();
  connect(this, &InterruptWidgetDialog::minorBtnClicked, this, [this] { invalid_permission_.show(); });
  connect(this, &InterruptWidgetDialog::closeClicked, this, &QWidget::hide);
}

PermissionListDialog::~PermissionListDialog() = default;

void PermissionListDialog::AddPermissionItem(PermissionListItem* item) {
  if (!item) return;
  ui_->content_layout->insertWidget(kRowIndex, item);
  ui_->content_layout->insertSpacerItem(kRowIndex, new QSpacerItem(0, kRowGap, QSizePolicy::Fixed, QSizePolicy::Fixed));
  connect(item, &PermissionListItem::permissionAllowChange, this, &PermissionListDialog::OnItemPerimissionChange);
  items_.emplace_back(item);
  if (item->GetType() == kLocation) setWindowModality(Qt::WindowModal);
  UpdateSize();
}

void PermissionListDialog::JudgeAndShow() {
  for (const auto& item : items_) {
    if (item && !item->Check()) {
      show();
      emit checkPermissionAccessed(false);
      return;
    }
  }
  emit checkPermissionAccessed(true);
}

void PermissionListDialog::OnItemPerimissionChange() {
  for (const auto& item : items_) {
    if (item && !item->getPermissionAllow()) {
      emit checkPermissionAccessed(false);
      return;
    }
  }
  hide();
  emit checkPermissionAccessed(true);
}
