#include "main_window/connected_page/connected_page.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "component/button/style_template.h"
#include "controller/byod_client_service.h"
#include "controller/code_verify_client_service.h"
#include "controller/controller.h"
#include "main_window/connected_page/pages/byod/byod_page.h"
#include "main_window/connected_page/pages/file_share/file_share_page.h"
#include "main_window/connected_page/pages/statistics_page/statistics_page.h"
#include "mirror_manager/mirror_manager.h"

namespace {

constexpr int kSideWidth = 150;

}  // namespace

ConnectedPage::ConnectedPage(QWidget* screen_page, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("connected_page"));
  side_list_ = new QListWidget(this);
  side_list_->setObjectName(QStringLiteral("side_list"));
  side_list_->setAccessibleName(tr("Features"));
  side_list_->setFixedWidth(kSideWidth);
  side_list_->setSelectionMode(QAbstractItemView::SingleSelection);
  side_list_->setFrameShape(QFrame::NoFrame);
  // A name too long for the column takes a second line.
  side_list_->setWordWrap(true);
  side_list_->setStyleSheet(component::ReadStyleTemplate(QStringLiteral(":/qss/main_window.qss")));
  side_list_->addItems({tr("Screen"), tr("Statistics"), tr("BYOM"), tr("File Share")});

  page_stack_ = new QStackedWidget(this);
  page_stack_->setObjectName(QStringLiteral("page_stack"));
  page_stack_->addWidget(screen_page);
  statistics_page_ = new StatisticsPage(page_stack_);
  page_stack_->addWidget(statistics_page_);
  byod_page_ = new ByodPage(page_stack_);
  page_stack_->addWidget(byod_page_);
  // The stack takes it over.
  file_share_page_ = new FileSharePage();
  page_stack_->addWidget(file_share_page_);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(side_list_);
  // The pages start below a band of their own for the window's Account and
  // More buttons.
  auto* pages = new QVBoxLayout;
  pages->setContentsMargins(0, kTopBand, 0, 0);
  pages->setSpacing(0);
  pages->addWidget(page_stack_, 1);
  layout->addLayout(pages, 1);

  connect(side_list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row < page_stack_->count()) page_stack_->setCurrentIndex(row);
  });
  connect(statistics_page_, &StatisticsPage::switchToScreenPage, this, [this] { ShowEntry(kScreen); });
  ShowEntry(kScreen);
}

ConnectedPage::~ConnectedPage() = default;

void ConnectedPage::ShowEntry(Entry entry) {
  side_list_->setCurrentRow(entry);
  page_stack_->setCurrentIndex(entry);
}

void ConnectedPage::SetController(QSharedPointer<Controller> controller) {
  if (controller_) disconnect(controller_.data(), nullptr, this, nullptr);
  controller_ = controller;
  if (!controller_) return;
  statistics_page_->SetController(controller);
  byod_page_->SetController(controller);
  file_share_page_->SetController(controller);
  // Services report from the SDK's threads.
  connect(controller_.data(), &Controller::ServiceInitSuccess, this, &ConnectedPage::OnServiceInitSuccess,
          Qt::QueuedConnection);
}

void ConnectedPage::SetMirrorManager(std::shared_ptr<MirrorManager> manager) {
  statistics_page_->SetMirrorManager(std::move(manager));
}

void ConnectedPage::OnServiceInitSuccess(ServiceClass service_class) {
  if (!controller_) return;
  if (service_class == kBYODClient) {
    byod_page_->SetByodManager(controller_->GetBYODClientService());
  } else if (service_class == kCodeVerifyClient) {
    byod_page_->SetCodeVerifyManager(controller_->GetCodeVerifyClientService());
  }
}
