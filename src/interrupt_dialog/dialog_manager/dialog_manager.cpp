#include "interrupt_dialog/dialog_manager/dialog_manager.h"

#include "controller/controller.h"
#include "interrupt_dialog/about/about_dialog.h"
#include "interrupt_dialog/close_dialog.h"
#include "interrupt_dialog/driver_install/driver_install_dialog.h"
#include "interrupt_dialog/extended_function_dialog.h"
#include "interrupt_dialog/feedback/question_feedback_dialog.h"
#include "interrupt_dialog/login_dialog/account_delete_dialog.h"
#include "interrupt_dialog/login_dialog/link_offline_dialog.h"
#include "interrupt_dialog/login_dialog/login_dialog.h"
#include "interrupt_dialog/login_dialog/logout_dialog.h"
#include "interrupt_dialog/login_dialog/team_not_exist.h"
#include "interrupt_dialog/restart_dialog.h"
#include "interrupt_dialog/ultrasonic_fail_dialog.h"
#include "interrupt_dialog/update_gpu_dialog/update_gpu_dialog.h"
#include "interrupt_dialog/user_experience_plan/user_experience_plan_data.h"
#include "interrupt_dialog/user_experience_plan/user_experience_plan_dialog.h"
#include "kvlog/log_fmt.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

namespace {

using utils::kLogTag;

template <typename T>
T* As(const QPointer<QWidget>& field) {
  return static_cast<T*>(field.data());
}

}  // namespace

DialogManager* DialogManager::Instance() {
  static DialogManager instance;
  return &instance;
}

DialogManager::~DialogManager() {
  plan_data_.reset();
  controller_.reset();
}

QWidget* DialogManager::GetOrCreate(QPointer<QWidget> DialogManager::*field, QWidget* (DialogManager::*create)()) {
  DialogManager* self = Instance();
  if (QWidget* existing = self->*field) return existing;
  QWidget* built = (self->*create)();
  if (built) ScaleWindow(built);
  return built;
}

QWidget* DialogManager::CreateLoginDialog() {
  if (!login_dialog_) {
    if (Refused()) return nullptr;
    KVLOGI(kLogTag, "create dialog begin");
    login_dialog_ = new LoginDialog();
    KVLOGI(kLogTag, "create dialog end");
  }
  if (controller_) As<LoginDialog>(login_dialog_)->SetRequestContext(controller_->GetContext());
  return login_dialog_;
}

QWidget* DialogManager::CreateLogoutDialog() {
  if (!logout_dialog_) {
    if (Refused()) return nullptr;
    KVLOGI(kLogTag, "create dialog begin");
    logout_dialog_ = new LogoutDialog();
    KVLOGI(kLogTag, "create dialog end");
  }
  if (controller_) As<LogoutDialog>(logout_dialog_)->SetRequestContext(controller_->GetContext());
  return logout_dialog_;
}

QWidget* DialogManager::CreateRejectExperienceLogoutDialog() {
  if (!reject_experience_logout_dialog_) {
    if (Refused()) return nullptr;
    KVLOGI(kLogTag, "create dialog begin");
    reject_experience_logout_dialog_ = new LogoutDialog();
    KVLOGI(kLogTag, "create dialog end");
  }
  auto* dialog = As<LogoutDialog>(reject_experience_logout_dialog_);
  if (controller_) dialog->SetRequestContext(controller_->GetContext());
  dialog->SetDescription(tr("Refusing user experience plan will result in logging out"), Qt::AlignHCenter);
  return dialog;
}

QWidget* DialogManager::CreateAboutDialog() {
  if (!about_dialog_) {
    if (Refused()) return nullptr;
    KVLOGI(kLogTag, "create dialog begin");
    about_dialog_ = new AboutDialog();
    KVLOGI(kLogTag, "create dialog end");
  }
  if (controller_) As<AboutDialog>(about_dialog_)->SetController(controller_);
  return about_dialog_;
}

QWidget* DialogManager::CreateUserExperiencePlanDialog() {
  if (!user_experience_plan_dialog_) {
    KVLOGI(kLogTag, "create dialog begin");
    user_experience_plan_dialog_ = new UserExperiencePlanDialog();
    KVLOGI(kLogTag, "create dialog end");
  }
  auto* plan = As<UserExperiencePlanDialog>(user_experience_plan_dialog_);
  plan->SetData(GetUserExperiencePlanData());
  if (controller_) {
    plan->SetRequestContext(controller_->GetContext());
    plan->SetController(controller_);
  }
  return user_experience_plan_dialog_;
}

QWidget* DialogManager::CreateFeedbackDialog() {
  if (!feedback_dialog_) {
    KVLOGI(kLogTag, "create dialog begin");
    feedback_dialog_ = new QuestionFeedbackDialog();
    KVLOGI(kLogTag, "create dialog end");
  }
  return feedback_dialog_;
}

QWidget* DialogManager::CreateTeamNotExistDialog() {
  if (!team_not_exist_dialog_) {
    KVLOGI(kLogTag, "create dialog begin");
    team_not_exist_dialog_ = new TeamNotExist();
    KVLOGI(kLogTag, "create dialog end");
  }
  return team_not_exist_dialog_;
}

QWidget* DialogManager::CreateUltrasonicFailDialog() {
  if (!ultrasonic_fail_dialog_) {
    KVLOGI(kLogTag, "create dialog begin");
    ultrasonic_fail_dialog_ = new UltrasonicFailDialog();
    KVLOGI(kLogTag, "create dialog end");
  }
  return ultrasonic_fail_dialog_;
}

QWidget* DialogManager::CreateLinkOfflineDialog() {
  if (!offline_dialog_) {
    if (Refused()) return nullptr;
    KVLOGI(kLogTag, "create dialog begin");
    offline_dialog_ = new LinkOfflineDialog();
    KVLOGI(kLogTag, "create dialog end");
  }
  return offline_dialog_;
}

QWidget* DialogManager::CreateAccountDeleteDialog() {
  if (!account_delete_dialog_) {
    if (Refused()) return nullptr;
    KVLOGI(kLogTag, "create dialog begin");
    account_delete_dialog_ = new AccountDeleteDialog();
    KVLOGI(kLogTag, "create dialog end");
  }
  if (controller_) As<AccountDeleteDialog>(account_delete_dialog_)->SetController(controller_);
  return account_delete_dialog_;
}

QWidget* DialogManager::CreateRestartDialog() {
  if (!restart_dialog_) {
    if (Refused()) return nullptr;
    KVLOGI(kLogTag, "create dialog begin");
    restart_dialog_ = new RestartDialog();
    KVLOGI(kLogTag, "create dialog end");
  }
  if (controller_) As<RestartDialog>(restart_dialog_)->controller_ = controller_;
  return restart_dialog_;
}

QWidget* DialogManager::CreateCloseDialog() {
  if (!close_dialog_) {
    if (Refused()) return nullptr;
    KVLOGI(kLogTag, "create dialog begin");
    close_dialog_ = new CloseDialog();
    KVLOGI(kLogTag, "create dialog end");
  }
  return close_dialog_;
}

QWidget* DialogManager::CreateUpdateGpuDialog() {
  if (!update_gpu_dialog_) {
    KVLOGI(kLogTag, "create dialog begin");
    update_gpu_dialog_ = new UpdateGpuDialog();
    KVLOGI(kLogTag, "create dialog end");
  }
  return update_gpu_dialog_;
}

QWidget* DialogManager::CreateExtendedFunctionDialog() {
  if (!extended_function_dialog_) {
    if (Refused()) return nullptr;
    KVLOGI(kLogTag, "create dialog begin");
    extended_function_dialog_ = new ExtendedFunctionDialog();
    KVLOGI(kLogTag, "create dialog end");
  }
  if (controller_) As<ExtendedFunctionDialog>(extended_function_dialog_)->SetController(controller_);
  return extended_function_dialog_;
}

QWidget* DialogManager::CreateDriverInstallDialog() {
  if (!driver_install_dialog_) {
    if (Refused()) return nullptr;
    KVLOGI(kLogTag, "create dialog begin");
    driver_install_dialog_ = new DriverInstallDialog();
    KVLOGI(kLogTag, "create dialog end");
  }
  return driver_install_dialog_;
}

void DialogManager::CreateAllDialog() {
  DialogManager* self = Instance();
  KVLOGI(kLogTag, "create all dialog begin");
  self->CreateLoginDialog();
  self->CreateLogoutDialog();
  self->CreateRejectExperienceLogoutDialog();
  self->CreateAboutDialog();
  self->CreateUserExperiencePlanDialog();
  self->CreateFeedbackDialog();
  self->CreateTeamNotExistDialog();
  self->CreateUltrasonicFailDialog();
  self->CreateLinkOfflineDialog();
  self->CreateAccountDeleteDialog();
  self->CreateRestartDialog();
  self->CreateCloseDialog();
  self->CreateUpdateGpuDialog();
  KVLOGI(kLogTag, "create all dialog end");
}

void DialogManager::ScaleAllDialog() {
  DialogManager* self = Instance();
  const struct {
    QPointer<QWidget> DialogManager::*field;
    const char* name;
  } rows[] = {
      {&DialogManager::login_dialog_, "login"},
      {&DialogManager::logout_dialog_, "logout"},
      {&DialogManager::reject_experience_logout_dialog_, "reject_experience_logout"},
      {&DialogManager::about_dialog_, "about"},
      {&DialogManager::user_experience_plan_dialog_, "user_experience_plan"},
      {&DialogManager::feedback_dialog_, "feedback"},
      {&DialogManager::team_not_exist_dialog_, "team_not_exist"},
      {&DialogManager::ultrasonic_fail_dialog_, "ultrasonic_fail_dialog_"},
      {&DialogManager::offline_dialog_, "offline_dialog_"},
      {&DialogManager::account_delete_dialog_, "account_delete_dialog_"},
      {&DialogManager::restart_dialog_, "restart_dialog_"},
      {&DialogManager::close_dialog_, "close_dialog_"},
      {&DialogManager::update_gpu_dialog_, "update_gpu_dialog_"},
  };
  for (const auto& row : rows) {
    QWidget* dialog = self->*row.field;
    if (!dialog) continue;
    KVLOGI(kLogTag, "Scale {} dialog", row.name);
    ScaleWindow(dialog);
  }
}

QSharedPointer<Controller> DialogManager::GetController() { return Instance()->controller_; }

QSharedPointer<UserExperiencePlanData> DialogManager::GetUserExperiencePlanData() {
  DialogManager* self = Instance();
  if (!self->plan_data_) {
    KVLOGI(kLogTag, "create UserExperiencePlanData begin");
    self->plan_data_ = QSharedPointer<UserExperiencePlanData>(new UserExperiencePlanData());
    KVLOGI(kLogTag, "create UserExperiencePlanData end");
  }
  return self->plan_data_;
}

void DialogManager::ShowLinkOfflineDialog() {
  QWidget* dialog = Instance()->offline_dialog_;
  if (!dialog) {
    KVLOGW(kLogTag, "no offline dialog to show");
    return;
  }
  dialog->show();
  dialog->raise();
}

QWidget* DialogManager::GetLoginDialog() {
  return GetOrCreate(&DialogManager::login_dialog_, &DialogManager::CreateLoginDialog);
}
QWidget* DialogManager::GetLogoutDialog() {
  return GetOrCreate(&DialogManager::logout_dialog_, &DialogManager::CreateLogoutDialog);
}
QWidget* DialogManager::GetAboutDialog() {
  return GetOrCreate(&DialogManager::about_dialog_, &DialogManager::CreateAboutDialog);
}
QWidget* DialogManager::GetUserExperiencePlanDialog() {
  return GetOrCreate(&DialogManager::user_experience_plan_dialog_, &DialogManager::CreateUserExperiencePlanDialog);
}
QWidget* DialogManager::GetUpdateGpuDialog() {
  return GetOrCreate(&DialogManager::update_gpu_dialog_, &DialogManager::CreateUpdateGpuDialog);
}
QWidget* DialogManager::GetFeedbackDialog() {
  return GetOrCreate(&DialogManager::feedback_dialog_, &DialogManager::CreateFeedbackDialog);
}
QWidget* DialogManager::GetTeamNotExistDialog() {
  return GetOrCreate(&DialogManager::team_not_exist_dialog_, &DialogManager::CreateTeamNotExistDialog);
}
QWidget* DialogManager::GetUltrasonicFailDialog() {
  return GetOrCreate(&DialogManager::ultrasonic_fail_dialog_, &DialogManager::CreateUltrasonicFailDialog);
}
QWidget* DialogManager::GetExtendedFunctionDialog() {
  return GetOrCreate(&DialogManager::extended_function_dialog_, &DialogManager::CreateExtendedFunctionDialog);
}
QWidget* DialogManager::GetCloseDialog() {
  return GetOrCreate(&DialogManager::close_dialog_, &DialogManager::CreateCloseDialog);
}
QWidget* DialogManager::GetDriverInstallDialog() {
  return GetOrCreate(&DialogManager::driver_install_dialog_, &DialogManager::CreateDriverInstallDialog);
}

void DialogManager::SetController(QSharedPointer<Controller> controller) {
  controller_.swap(controller);
  controller.reset();
  if (!controller_) return;
  if (about_dialog_) As<AboutDialog>(about_dialog_)->SetController(controller_);
  if (login_dialog_) As<LoginDialog>(login_dialog_)->SetRequestContext(controller_->GetContext());
  if (logout_dialog_) As<LogoutDialog>(logout_dialog_)->SetRequestContext(controller_->GetContext());
  if (reject_experience_logout_dialog_) {
    As<LogoutDialog>(reject_experience_logout_dialog_)->SetRequestContext(controller_->GetContext());
  }
  if (user_experience_plan_dialog_) {
    As<UserExperiencePlanDialog>(user_experience_plan_dialog_)->SetRequestContext(controller_->GetContext());
  }
  if (account_delete_dialog_) As<AccountDeleteDialog>(account_delete_dialog_)->SetController(controller_);
  if (extended_function_dialog_) {
    As<ExtendedFunctionDialog>(extended_function_dialog_)->SetController(controller_);
  }
  if (restart_dialog_) As<RestartDialog>(restart_dialog_)->controller_ = controller_;
  if (user_experience_plan_dialog_) {
    As<UserExperiencePlanDialog>(user_experience_plan_dialog_)->SetController(controller_);
  }
}

void DialogManager::Release() {
  KVLOGI(kLogTag, "release");
  released_.store(true);
  controller_.reset();
  KVLOGI(kLogTag, "delete all dialog begin");
  QPointer<QWidget>* fields[] = {
      &login_dialog_,
      &logout_dialog_,
      &reject_experience_logout_dialog_,
      &about_dialog_,
      &user_experience_plan_dialog_,
      &feedback_dialog_,
      &team_not_exist_dialog_,
      &ultrasonic_fail_dialog_,
      &offline_dialog_,
      &account_delete_dialog_,
      &extended_function_dialog_,
      &restart_dialog_,
      &close_dialog_,
      &update_gpu_dialog_,
  };
  for (QPointer<QWidget>* field : fields) {
    QWidget* dialog = *field;
    if (!dialog) continue;
    KVLOGI(kLogTag, "delete dialog begin");
    if (dialog->isVisible()) {
      KVLOGI(kLogTag, "hide dialog");
      dialog->hide();
    }
    delete dialog;
    *field = nullptr;
    KVLOGI(kLogTag, "delete dialog end");
  }
  KVLOGI(kLogTag, "delete all dialog end");
}
