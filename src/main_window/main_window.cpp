#include "main_window/main_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "component/pincode_line_edit.h"
#include "controller/controller.h"
#include "data_center/data_center.h"
#include "interrupt_dialog/code_verify/code_verify_dialog.h"
#include "interrupt_dialog/connect_dialog.h"
#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"

using utils::kLogTag;

namespace {

constexpr int kWidth = 490;
constexpr int kHeight = 360;
constexpr int kSafeCodeDigits = 4;
const char kPincodePattern[] = "^[A-Za-z0-9]{0,8}$";

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent),
      connect_dialog_(std::make_unique<ConnectDialog>()),
      code_dialog_(std::make_unique<CodeVerifyDialog>()) {
  setObjectName(QStringLiteral("MainWindow"));
  setFixedSize(kWidth, kHeight);
  stack_ = new QStackedWidget(this);
  stack_->setObjectName(QStringLiteral("main_stack"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(stack_);
  InitConnectPage();

  connect(connect_dialog_.get(), &InterruptWidgetDialog::minorBtnClicked, this, &MainWindow::CancelConnect);
  connect(connect_dialog_.get(), &InterruptWidgetDialog::closeClicked, this, [this] {
    CancelConnect();
    connect_dialog_->hide();
  });
  connect(code_dialog_.get(), &CodeVerifyDialog::inputChanged, this, &MainWindow::OnSafeCodeChanged);
  connect(code_dialog_.get(), &CodeVerifyDialog::closeClicked, this, [this] { code_dialog_->Hide(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::InitConnectPage() {
  connect_page_ = new QWidget(stack_);
  connect_page_->setObjectName(QStringLiteral("connect_page"));
  // The code field paints the code itself; its own white text stays unseen.
  connect_page_->setAttribute(Qt::WA_StyledBackground, true);
  connect_page_->setStyleSheet(QStringLiteral("QWidget#connect_page { background-color: white; }"));
  pincode_edit_ = new PincodeLineEdit(connect_page_);
  pincode_edit_->setObjectName(QStringLiteral("pincode_edit"));
  pincode_edit_->SetRegExp(QString::fromLatin1(kPincodePattern));
  connect_button_ = new QPushButton(tr("Connect"), connect_page_);
  connect_button_->setObjectName(QStringLiteral("connect_btn"));
  connect_button_->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(connect_page_);
  layout->setContentsMargins(40, 60, 40, 60);
  layout->addStretch();
  layout->addWidget(pincode_edit_);
  layout->addSpacing(24);
  layout->addWidget(connect_button_);
  layout->addStretch();
  stack_->addWidget(connect_page_);
  stack_->setCurrentWidget(connect_page_);

  connect(connect_button_, &QPushButton::clicked, this, &MainWindow::OnConnectClicked);
  connect(pincode_edit_, &QLineEdit::returnPressed, this, &MainWindow::OnConnectClicked);
}

void MainWindow::SetController(QSharedPointer<Controller> controller) {
  if (controller_) disconnect(controller_.data(), nullptr, this, nullptr);
  controller_ = std::move(controller);
  if (!controller_) return;
  Controller* c = controller_.data();
  connect(c, &Controller::Connecting, this, &MainWindow::OnConnecting);
  connect(c, &Controller::Connected, this, &MainWindow::OnConnected);
  connect(c, &Controller::Canceled, this, &MainWindow::OnCanceled);
  connect(c, &Controller::RequestSafeCode, this, &MainWindow::OnRequestSafeCode);
}

void MainWindow::OnConnectClicked() {
  const QString code = pincode_edit_->GetPincode().toUpper();
  if (!controller_ || code.isEmpty()) return;
  controller_->Connect(code.toStdString(), {}, {});
}

void MainWindow::OnConnecting() {
  // A typed code names no receiver.
  connect_dialog_->ShowConnecting(QString(), QString());
}

void MainWindow::OnConnected(int error_code) {
  code_dialog_->Hide();
  if (error_code == 0) {
    connect_dialog_->hide();
    return;
  }
  auto* data = DataCenter::GetConnectionData();
  connect_dialog_->ShowError(error_code, data->isChangeLocalTips(), data->IsIgnoreError());
}

void MainWindow::OnCanceled() {
  code_dialog_->Hide();
  connect_dialog_->hide();
}

void MainWindow::OnRequestSafeCode() {
  code_dialog_->SetVerifyNumCount(kSafeCodeDigits);
  code_dialog_->show();
  code_dialog_->activateWindow();
}

void MainWindow::OnSafeCodeChanged(const QString& text) {
  if (text.size() < kSafeCodeDigits) {
    code_dialog_->SetVerifyStatus(CodeVerifyDialog::kVerifyInput);
    return;
  }
  if (!controller_) return;
  const bool accepted = controller_->CheckSafeModeCode(text.toInt());
  code_dialog_->SetVerifyStatus(accepted ? CodeVerifyDialog::kVerifySuccess : CodeVerifyDialog::kVerifyError);
}

void MainWindow::CancelConnect() {
  KVLOGI(kLogTag, "connect canceled by the user");
  if (controller_) controller_->Cancel();
}
