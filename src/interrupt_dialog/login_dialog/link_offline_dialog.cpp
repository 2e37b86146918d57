#include "interrupt_dialog/login_dialog/link_offline_dialog.h"

#include "interrupt_dialog/login_dialog/account_notice.h"

LinkOfflineDialog::LinkOfflineDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  FillAccountNotice(*this, tr("Account offline"),
                    tr("Your login has expired or your account has logged in on another device. Please log in again."),
                    tr("Got it"));
}
