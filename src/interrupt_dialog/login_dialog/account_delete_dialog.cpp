#include "interrupt_dialog/login_dialog/account_delete_dialog.h"

#include "interrupt_dialog/login_dialog/account_notice.h"

AccountDeleteDialog::AccountDeleteDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  FillAccountNotice(*this, tr("Account deleted"),
                    tr("This account has been deleted and can no longer be used. Please log in with another account."),
                    tr("Got it"));
}
