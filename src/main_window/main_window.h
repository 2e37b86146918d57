// The program's main window. For now it holds the connect page: the connect
// code field and "Connect" start an attempt through the controller, whose
// progress and failure the connect dialog shows; a receiver in safe mode
// asks for its four-digit code through the code dialog.
#pragma once

#include <QSharedPointer>
#include <QWidget>
#include <memory>

class Controller;
class ConnectDialog;
class CodeVerifyDialog;
class PincodeLineEdit;
class QPushButton;
class QStackedWidget;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  void SetController(QSharedPointer<Controller> controller);

 private:
  void InitConnectPage();
  void OnConnectClicked();
  void OnConnecting();
  void OnConnected(int error_code);
  void OnCanceled();
  void OnRequestSafeCode();
  void OnSafeCodeChanged(const QString& text);
  void CancelConnect();

  QSharedPointer<Controller> controller_;
  QStackedWidget* stack_ = nullptr;
  QWidget* connect_page_ = nullptr;
  PincodeLineEdit* pincode_edit_ = nullptr;
  QPushButton* connect_button_ = nullptr;
  // Windows of their own, held for the window's life.
  std::unique_ptr<ConnectDialog> connect_dialog_;
  std::unique_ptr<CodeVerifyDialog> code_dialog_;
};
