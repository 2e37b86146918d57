// The user-information panel: the signed-in user's avatar and name, with
// entries for the login dialog (another account or organisation), the logout
// dialog and the account-deletion page. The avatar is fetched once per
// address through the controller's request context.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSharedPointer>
#include <QString>
#include <memory>

#include "component/custom_menu.h"

class Controller;

namespace request {
class ImageRequest;
}

class UserInfoPanel : public CustomMenu {
  Q_OBJECT

 public:
  explicit UserInfoPanel(QWidget* parent = nullptr);

  void SetController(QSharedPointer<Controller> controller);
  // The user's avatar (a round picture) or the stand-in while none is known.
  QPixmap Avatar(int size) const;
  // Re-reads the user and the dialogs' availability.
  // The dialogs are asked only when ask_dialogs (asking may build them).
  void Refresh(bool ask_dialogs = true);

 signals:
  void LoginClicked();
  void LogoutClicked();
  void DeleteAccountClicked();
  // The avatar or the name changed.
  void UserChanged();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void OnUserInfoChanged();

  QSharedPointer<Controller> controller_;
  QLabel* avatar_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* team_ = nullptr;
  QPushButton* login_ = nullptr;
  QPushButton* logout_ = nullptr;
  QPushButton* delete_account_ = nullptr;
  std::shared_ptr<request::ImageRequest> avatar_request_;
  QString avatar_url_;
};
