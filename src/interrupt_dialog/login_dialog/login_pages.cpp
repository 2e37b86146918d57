#include "interrupt_dialog/login_dialog/login_pages.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

LoginPageBase::LoginPageBase(const QString& title, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  title_ = new QLabel(title, this);
  title_->setObjectName(QStringLiteral("page_title"));
  title_->setAlignment(Qt::AlignHCenter);
  QFont font = title_->font();
  font.setPixelSize(18);
  font.setBold(true);
  title_->setFont(font);
  layout->addWidget(title_);
  layout->addStretch(1);
  setMinimumSize(360, 420);
}

QString LoginPageBase::Title() const { return title_->text(); }

LoginPage::LoginPage(QWidget* parent) : LoginPageBase(tr("Log in with mobile number"), parent) {}

TeamPage::TeamPage(QWidget* parent) : LoginPageBase(tr("Choose your organization"), parent) {}

WechatBindPage::WechatBindPage(QWidget* parent) : LoginPageBase(tr("Bind your mobile number"), parent) {}
