// The owner of the application's long-lived dialogs: builds each once as a
// top-level window, hands it the controller or its request context, scales
// them, hands them out and deletes them when the application quits. Main
// thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QWidget>
#include <atomic>

class Controller;
class UserExperiencePlanData;

class DialogManager : public QObject {
  Q_OBJECT

 public:
  static DialogManager* Instance();

  static void CreateAllDialog();
  static void ScaleAllDialog();
  static QSharedPointer<Controller> GetController();
  static QSharedPointer<UserExperiencePlanData> GetUserExperiencePlanData();

  // Null when the manager refuses to build the dialog (after Release).
  static QWidget* GetLoginDialog();
  static QWidget* GetLogoutDialog();
  static QWidget* GetAboutDialog();
  static QWidget* GetUserExperiencePlanDialog();
  static QWidget* GetUpdateGpuDialog();
  static QWidget* GetFeedbackDialog();
  static QWidget* GetTeamNotExistDialog();
  static QWidget* GetUltrasonicFailDialog();
  static QWidget* GetExtendedFunctionDialog();
  static QWidget* GetCloseDialog();
  static QWidget* GetDriverInstallDialog();
  // Shows the account-offline notice when the manager built it.
  static void ShowLinkOfflineDialog();

  void SetController(QSharedPointer<Controller> controller);
  void Release();

  QWidget* CreateLoginDialog();
  QWidget* CreateLogoutDialog();
  QWidget* CreateRejectExperienceLogoutDialog();
  QWidget* CreateAboutDialog();
  QWidget* CreateUserExperiencePlanDialog();
  QWidget* CreateFeedbackDialog();
  QWidget* CreateTeamNotExistDialog();
  QWidget* CreateUltrasonicFailDialog();
  QWidget* CreateLinkOfflineDialog();
  QWidget* CreateAccountDeleteDialog();
  QWidget* CreateRestartDialog();
  QWidget* CreateCloseDialog();
  QWidget* CreateUpdateGpuDialog();
  QWidget* CreateExtendedFunctionDialog();
  QWidget* CreateDriverInstallDialog();

  // The dialogs without getter, as they are, for tests.
  QWidget* PeekRejectExperienceLogoutDialog() const { return reject_experience_logout_dialog_; }
  QWidget* PeekLinkOfflineDialog() const { return offline_dialog_; }
  QWidget* PeekAccountDeleteDialog() const { return account_delete_dialog_; }
  QWidget* PeekRestartDialog() const { return restart_dialog_; }

 private:
  DialogManager() = default;
  ~DialogManager() override;

  // Builds through the creator, then scales what it built.
  static QWidget* GetOrCreate(QPointer<QWidget> DialogManager::*field, QWidget* (DialogManager::*create)());
  bool Refused() const { return released_.load(); }

  QPointer<QWidget> login_dialog_;
  QPointer<QWidget> logout_dialog_;
  QPointer<QWidget> reject_experience_logout_dialog_;
  QPointer<QWidget> about_dialog_;
  QPointer<QWidget> user_experience_plan_dialog_;
  QPointer<QWidget> feedback_dialog_;
  QPointer<QWidget> team_not_exist_dialog_;
  QPointer<QWidget> ultrasonic_fail_dialog_;
  QPointer<QWidget> update_gpu_dialog_;
  QPointer<QWidget> driver_install_dialog_;
  QPointer<QWidget> offline_dialog_;
  QPointer<QWidget> account_delete_dialog_;
  QPointer<QWidget> extended_function_dialog_;
  QPointer<QWidget> restart_dialog_;
  QPointer<QWidget> close_dialog_;
  QSharedPointer<Controller> controller_;
  QSharedPointer<UserExperiencePlanData> plan_data_;
  std::atomic<bool> released_{false};
};
