#include "interrupt_dialog/login_dialog/team_not_exist.h"

#include "interrupt_dialog/login_dialog/account_notice.h"

TeamNotExist::TeamNotExist(QWidget* parent) : InterruptWidgetDialog(parent) {
  FillAccountNotice(*this, tr("Organization no longer exists"),
                    tr("The organization you were using has been dissolved or you have been removed from it."),
                    tr("Got it"));
}
