#include "main_window/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include "component/button/border_push_button.h"
#include "component/button/custom_push_button.h"
#include "component/button/style_template.h"
#include "component/mirror_menu/mirror_list/data_item.h"
#include "component/mirror_menu/mirror_list/mirror_list_data.h"
#include "component/pincode_line_edit.h"
#include "config/setting.h"
#include "connection/discover/dev_discover_mgr/dev_discover_mgr.h"
#include "controller/controller.h"
#include "controller/screen_share_service.h"
#include "data_center/data_center.h"
#include "data_center/link_session_data.h"
#include "interrupt_dialog/close_dialog.h"
#include "interrupt_dialog/code_verify/code_verify_dialog.h"
#include "interrupt_dialog/dialog_manager/dialog_manager.h"
#include "interrupt_dialog/connect_dialog.h"
#include "interrupt_dialog/notice_dialogs.h"
#include "interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.h"
#include "interrupt_dialog/save_log/savelog_loading_dialog.h"
#include "interrupt_dialog/ultrasonic_fail_dialog.h"
#include "kvlog/log_fmt.h"
#include "main_window/blocked_close.h"
#include "main_window/connected_page/connected_page.h"
#include "main_window/more_menu.h"
#include "main_window/quit_key.h"
#include "main_window/user_info_panel.h"
#include "mirror_manager/mirror_manager.h"
#include "orrin/utils/permission/permission_manager.h"
#include "request/request_host.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"
#include "utils/window_mode_manager.h"

using utils::kLogTag;

namespace {

// The connect page keeps the window narrow; the feature pages need room.
constexpr QSize kConnectSize(490, 640);
constexpr QSize kConnectedSize(960, 720);
constexpr int kSafeCodeDigits = 4;
constexpr int kQuitOnClose = 2;
constexpr int kMinimiseOnClose = 1;
const char kPincodePattern[] = "^[A-Za-z0-9]{0,8}$";
// Scanning starts this long after the window is made.
constexpr int kStartScanDelayMs = 100;
const char kPageStyle[] = ":/qss/main_window.qss";
constexpr int kButtonPixelSize = 14;
constexpr int kButtonHeight = 36;
constexpr int kButtonMaxWidth = 400;
constexpr int kButtonPadding = 16;
constexpr int kButtonMinWidth = 120;
constexpr int kRefreshMinWidth = 96;
constexpr int kCodeFieldHeight = 40;
constexpr int kCornerButton = 24;
constexpr int kCornerMargin = 12;
constexpr int kCornerTop = 4;
static_assert(kCornerTop + kCornerButton + 4 <= ConnectedPage::kTopBand, "the corner buttons fit their band");

// The more-menu button's three dots, in the texts' grey.
QIcon MoreIcon() {
  QPixmap pixmap(kCornerButton * 2, kCornerButton * 2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 150));
  for (int i = 0; i < 3; ++i) painter.drawEllipse(QPointF(12.0 + i * 12.0, kCornerButton), 3.6, 3.6);
  pixmap.setDevicePixelRatio(2.0);
  return QIcon(pixmap);
}

QPushButton* MakeCornerButton(QWidget* parent, const char* object_name, const QString& name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(object_name));
  button->setAccessibleName(name);
  button->setToolTip(name);
  button->setFixedSize(kCornerButton, kCornerButton);
  button->setIconSize(QSize(kCornerButton, kCornerButton));
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 12px; background: transparent; }"
                                       "QPushButton:hover { background-color: rgba(0, 0, 0, 0.06); }"));
  return button;
}

// Rows as wide as the list: the view elides a longer name instead of
// scrolling sideways. A right-to-left name is laid out in its own direction,
// from the list's left edge, so that "…" stands where it is cut.
class ColumnWideRows : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(0, QStyledItemDelegate::sizeHint(option, index).height());
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!option->text.isRightToLeft()) return;
    option->direction = Qt::RightToLeft;
    option->displayAlignment = Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter;
  }
};

// A row names the receiver, else its hotspot; never its code or password.
QString RowText(const connection::DeviceInfo& device) {
  if (!device.dev_name.empty()) return QString::fromStdString(device.dev_name);
  if (!device.wifi_info.ssid.empty()) return QString::fromStdString(device.wifi_info.ssid);
  return QCoreApplication::translate("MainWindow", "Unknown device");
}

// Rebuilds the rows only when their texts change, keeping the current row.
void ShowRows(QListWidget* list, const connection::DeviceList& devices) {
  QStringList texts;
  for (const auto& device : devices) texts << RowText(device);
  bool same = list->count() == texts.size();
  for (int i = 0; same && i < texts.size(); ++i) same = list->item(i)->text() == texts[i];
  if (same) return;
  const QString current = list->currentItem() ? list->currentItem()->text() : QString();
  list->clear();
  list->addItems(texts);
  // A name too long for the column ends in "…"; the tool tip shows it whole.
  for (int i = 0; i < list->count(); ++i) list->item(i)->setToolTip(utils::PlainToolTip(texts[i]));
  const int row = current.isEmpty() ? -1 : texts.indexOf(current);
  if (row >= 0) list->setCurrentRow(row);
}

// A list of outside names (receivers, screens and windows), one line a row.
QListWidget* MakeNameList(QWidget* parent, const char* object_name, const QString& name = QString()) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(object_name));
  if (!name.isEmpty()) list->setAccessibleName(name);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setFrameShape(QFrame::NoFrame);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setTextElideMode(Qt::ElideRight);
  list->setItemDelegate(new ColumnWideRows(list));
  list->setWordWrap(false);
  return list;
}

QFont ButtonFont() {
  QFont font;
  font.setPixelSize(kButtonPixelSize);
  return font;
}

// The dialogs' main button: filled, white text.
void StylePrimary(CustomPushButton* button, const QString& text, const ColorSeries& colors, int min_width) {
  button->SetSize(QSize(min_width, kButtonHeight), QSize(kButtonMaxWidth, kButtonHeight));
  button->SetColor(colors);
  button->SetPadding(kButtonPadding);
  button->SetText(text, ButtonFont(), Qt::white);
}

// The dialogs' second button: outlined, blue text; its border adds a pixel
// above and below, so it stands as high as the main button beside it.
void StyleSecondary(BorderPushButton* button, const QString& text, int min_width) {
  button->SetSize(QSize(min_width, kButtonHeight - 2), QSize(kButtonMaxWidth, kButtonHeight - 2));
  button->SetColor(kBlueSeries);
  button->SetPadding(kButtonPadding);
  button->SetText(text, ButtonFont(), kBlueSeries.normal);
}

// The list in a grid cell of its own with the text over it while it has
// no row.
QGridLayout* WithEmptyText(QListWidget* list, const char* object_name, const QString& text) {
  auto* cell = new QGridLayout;
  cell->setContentsMargins(0, 0, 0, 0);
  cell->addWidget(list, 0, 0);
  auto* label = new QLabel(text, list->parentWidget());
  label->setObjectName(QString::fromLatin1(object_name));
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setContentsMargins(12, 0, 12, 0);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  cell->addWidget(label, 0, 0);
  // From the model alone: it signals its reset also while the list is being
  // destroyed.
  QAbstractItemModel* model = list->model();
  auto follow = [model, label] { label->setVisible(model->rowCount() == 0); };
  QObject::connect(model, &QAbstractItemModel::rowsInserted, label, follow);
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, label, follow);
  QObject::connect(model, &QAbstractItemModel::modelReset, label, follow);
  follow();
  return cell;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : MainWindow(std::make_unique<connection::DevDiscoverMgr>(), parent) {}

MainWindow::MainWindow(std::unique_ptr<connection::DevDiscoverMgr> discover_mgr, QWidget* parent)
    : QWidget(parent),
      discover_mgr_(std::move(discover_mgr)),
      connect_dialog_(std::make_unique<ConnectDialog>()),
      code_dialog_(std::make_unique<CodeVerifyDialog>()) {
  setObjectName(QStringLiteral("MainWindow"));
  // A list row's tool tip (a name cut short) shows on hover, also while
  // another window is the active one.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  // Hiding or closing this window never ends the program by itself.
  setAttribute(Qt::WA_QuitOnClose, false);
  stack_ = new QStackedWidget(this);
  stack_->setObjectName(QStringLiteral("main_stack"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(stack_);
  InitConnectPage();
  InitMirrorPage();
  connected_page_ = new ConnectedPage(mirror_page_, stack_);
  stack_->addWidget(connected_page_);
  InitDeviceLists();
  InitMenus();

  connect(connect_dialog_.get(), &InterruptWidgetDialog::minorBtnClicked, this, &MainWindow::CancelConnect);
  connect(connect_dialog_.get(), &InterruptWidgetDialog::closeClicked, this, [this] {
    CancelConnect();
    connect_dialog_->hide();
  });
  connect(code_dialog_.get(), &CodeVerifyDialog::inputChanged, this, &MainWindow::OnSafeCodeChanged);
  connect(code_dialog_.get(), &CodeVerifyDialog::closeClicked, this, [this] {
    code_dialog_->Hide();
    // Back to the attempt it replaced, whose Cancel ends it.
    if (code_replaced_connecting_) connect_dialog_->show();
    code_replaced_connecting_ = false;
  });
}

MainWindow::~MainWindow() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  if (!discover_mgr_) return;
  disconnect(discover_mgr_.get(), nullptr, this, nullptr);
  discover_mgr_.reset();
}

void MainWindow::InitConnectPage() {
  connect_page_ = new QWidget(stack_);
  connect_page_->setObjectName(QStringLiteral("connect_page"));
  connect_page_->setStyleSheet(component::ReadStyleTemplate(QString::fromLatin1(kPageStyle)));
  // The code field paints the code itself; its own white text stays unseen
  // on the white panel.
  auto* code_panel = new QWidget(connect_page_);
  code_panel->setObjectName(QStringLiteral("code_panel"));
  code_panel->setAttribute(Qt::WA_StyledBackground, true);
  pincode_edit_ = new PincodeLineEdit(code_panel);
  pincode_edit_->setObjectName(QStringLiteral("pincode_edit"));
  pincode_edit_->SetRegExp(QString::fromLatin1(kPincodePattern));
  pincode_edit_->setAccessibleName(tr("Connect code"));
  pincode_edit_->setMinimumHeight(kCodeFieldHeight);
  auto* code_layout = new QHBoxLayout(code_panel);
  code_layout->setContentsMargins(20, 8, 20, 8);
  code_layout->addWidget(pincode_edit_);
  auto* connect_button = new CustomPushButton(connect_page_);
  connect_button->setObjectName(QStringLiteral("connect_btn"));
  StylePrimary(connect_button, tr("Connect"), kBlueSeries, kButtonMinWidth);
  connect_button_ = connect_button;
  const QString near_name = tr("Near devices");
  const QString lan_name = tr("LAN devices");
  near_list_ = MakeNameList(connect_page_, "near_list", near_name);
  lan_list_ = MakeNameList(connect_page_, "lan_list", lan_name);
  auto* refresh_button = new BorderPushButton(connect_page_);
  refresh_button->setObjectName(QStringLiteral("refresh_btn"));
  StyleSecondary(refresh_button, tr("Refresh"), kRefreshMinWidth);
  refresh_button_ = refresh_button;
  // Two columns of equal width; a title too long for its column wraps, and
  // the lists start on one line below the titles.
  auto* lists = new QGridLayout;
  lists->setHorizontalSpacing(16);
  lists->setVerticalSpacing(10);
  const std::tuple<QString, QListWidget*, const char*, const char*, QString> columns[] = {
      {near_name, near_list_, "near_title", "near_empty", tr("Looking for devices nearby")},
      {lan_name, lan_list_, "lan_title", "lan_empty", tr("Looking for devices on this network")}};
  int column = 0;
  for (const auto& [title, list, name, empty_name, empty_text] : columns) {
    auto* label = new QLabel(title, connect_page_);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    label->setBuddy(list);
    lists->addWidget(label, 0, column);
    lists->addLayout(WithEmptyText(list, empty_name, empty_text), 1, column);
    lists->setColumnStretch(column, 1);
    ++column;
  }
  lists->setRowStretch(1, 1);
  auto* refresh_row = new QHBoxLayout;
  refresh_row->addStretch();
  refresh_row->addWidget(refresh_button_);
  auto* layout = new QVBoxLayout(connect_page_);
  layout->setContentsMargins(32, 32, 32, 24);
  layout->setSpacing(0);
  layout->addWidget(code_panel);
  layout->addSpacing(16);
  layout->addWidget(connect_button_);
  layout->addSpacing(28);
  layout->addLayout(lists, 1);
  layout->addSpacing(16);
  layout->addLayout(refresh_row);
  stack_->addWidget(connect_page_);
  ShowStackPage(connect_page_);

  connect(connect_button_, &QPushButton::clicked, this, &MainWindow::OnConnectClicked);
  connect(pincode_edit_, &QLineEdit::returnPressed, this, &MainWindow::OnConnectClicked);
}

void MainWindow::InitMirrorPage() {
  // The connected page's screen page.
  mirror_page_ = new QWidget(stack_);
  mirror_page_->setObjectName(QStringLiteral("mirror_page"));
  mirror_page_->setStyleSheet(component::ReadStyleTemplate(QString::fromLatin1(kPageStyle)));
  source_list_ = MakeNameList(mirror_page_, "source_list");
  mirror_button_ = new CustomPushButton(mirror_page_);
  mirror_button_->setObjectName(QStringLiteral("mirror_btn"));
  auto* disconnect_button = new BorderPushButton(mirror_page_);
  disconnect_button->setObjectName(QStringLiteral("disconnect_btn"));
  StyleSecondary(disconnect_button, tr("Disconnect"), kButtonMinWidth);
  disconnect_button_ = disconnect_button;
  // Both take the keyboard focus, as plain buttons do.
  mirror_button_->setFocusPolicy(Qt::StrongFocus);
  disconnect_button_->setFocusPolicy(Qt::StrongFocus);
  SetSharing(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(disconnect_button_);
  buttons->addStretch();
  buttons->addWidget(mirror_button_);
  auto* layout = new QVBoxLayout(mirror_page_);
  layout->setContentsMargins(34, 20, 34, 20);
  layout->setSpacing(16);
  layout->addLayout(WithEmptyText(source_list_, "source_empty", tr("Looking for screens and windows to share")), 1);
  layout->addLayout(buttons);

  connect(source_list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { OnSourcePicked(source_list_->row(item)); });
  connect(mirror_button_, &QPushButton::clicked, this, &MainWindow::OnMirrorClicked);
  connect(disconnect_button_, &QPushButton::clicked, this, &MainWindow::OnDisconnectClicked);
}

void MainWindow::InitMenus() {
  corner_ = new QWidget(this);
  corner_->setObjectName(QStringLiteral("corner"));
  auto* corner_layout = new QHBoxLayout(corner_);
  corner_layout->setContentsMargins(0, 0, 0, 0);
  corner_layout->setSpacing(8);
  user_button_ = MakeCornerButton(corner_, "user_btn", tr("Account"));
  more_button_ = MakeCornerButton(corner_, "more_btn", tr("More"));
  more_button_->setIcon(MoreIcon());
  corner_layout->addWidget(user_button_);
  corner_layout->addWidget(more_button_);
  corner_->adjustSize();

  more_menu_ = new MoreMenu(this);
  more_menu_->hide();
  user_panel_ = new UserInfoPanel(this);
  user_panel_->hide();
  UpdateUserButton();
  PlaceCorner();

  connect(more_button_, &QPushButton::clicked, this, [this] { ToggleMenu(more_menu_, more_button_); });
  connect(user_button_, &QPushButton::clicked, this, &MainWindow::OnUserButtonClicked);
  connect(user_panel_, &UserInfoPanel::UserChanged, this, &MainWindow::UpdateUserButton);
  connect(more_menu_, &MoreMenu::FeedbackClicked, this, [this] {
    HideMenus();
    ShowManagedDialog(DialogManager::GetFeedbackDialog());
  });
  connect(more_menu_, &MoreMenu::SaveLogClicked, this, [this] {
    HideMenus();
    if (savelog_dialog_) savelog_dialog_->ShowAndSaveLog();
  });
  connect(more_menu_, &MoreMenu::AboutClicked, this, [this] {
    HideMenus();
    ShowManagedDialog(DialogManager::GetAboutDialog());
  });
  connect(more_menu_, &MoreMenu::UltrasonicClicked, this, &MainWindow::OnUltrasonicClicked);
  connect(more_menu_, &MoreMenu::QuitClicked, this, [this] {
    HideMenus();
    Quit();
  });
  connect(user_panel_, &UserInfoPanel::LoginClicked, this, [this] {
    HideMenus();
    ShowManagedDialog(DialogManager::GetLoginDialog());
  });
  connect(user_panel_, &UserInfoPanel::LogoutClicked, this, [this] {
    HideMenus();
    ShowManagedDialog(DialogManager::GetLogoutDialog());
  });
  connect(user_panel_, &UserInfoPanel::DeleteAccountClicked, this, [this] {
    HideMenus();
    const QUrl page(QString::fromStdString(GetZentorSaasHost()));
    KVLOGI(kLogTag, "open account deletion page {}", page.toString().toStdString());
    if (page.isValid()) QDesktopServices::openUrl(page);
  });

  // Ctrl+Q in every window of the program, as the more-menu's Quit; clicks
  // outside an open panel and Escape close it.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  // Quit and its other ways stay open under a modal dialog, so does the close.
  blocked_close_ = std::make_unique<BlockedCloseFilter>(this, [this] {
    KVLOGI(kLogTag, "main window close under a modal dialog");
    OnUserClose();
  });
}

void MainWindow::ShowManagedDialog(QWidget* dialog) {
  if (!dialog) {
    KVLOGE(kLogTag, "dialog unavailable");
    return;
  }
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

void MainWindow::ToggleMenu(CustomMenu* menu, QWidget* anchor) {
  const bool open = menu->isVisible();
  HideMenus();
  if (open) return;
  menu->adjustSize();
  const QPoint below = anchor->mapTo(this, QPoint(anchor->width(), anchor->height() + 4));
  const int x = std::max(kCornerMargin, below.x() - menu->Size(true).width());
  menu->Move(QPoint(x, below.y()), true);
  menu->show();
  menu->raise();
}

void MainWindow::HideMenus() {
  if (more_menu_) more_menu_->hide();
  if (user_panel_) user_panel_->hide();
}

void MainWindow::PlaceCorner() {
  if (!corner_) return;
  corner_->move(width() - corner_->width() - kCornerMargin, kCornerTop);
  corner_->raise();
  UpdateCornerRect();
}

QRect MainWindow::CornerRect() const {
  if (!corner_ || !isVisible() || isMinimized()) return {};
  return QRect(corner_->mapToGlobal(QPoint(0, 0)), corner_->size());
}

void MainWindow::UpdateCornerRect() {
  const QRect rect = CornerRect();
  if (rect == corner_rect_) return;
  corner_rect_ = rect;
  emit CornerRectChanged(rect);
}

void MainWindow::UpdateUserButton() {
  if (!user_button_ || !user_panel_) return;
  user_button_->setIcon(QIcon(user_panel_->Avatar(kCornerButton * 2)));
}

void MainWindow::OnUserButtonClicked() {
  if (DataCenter::GetLinkSessionData()->GetLoginStatus() == kLoggedOut) {
    HideMenus();
    ShowManagedDialog(DialogManager::GetLoginDialog());
    return;
  }
  ToggleMenu(user_panel_, user_button_);
}

void MainWindow::OnUltrasonicClicked(bool on) {
  if (on) {
    // Listening needs the microphone, and the panel's answer Bluetooth.
    auto* permissions = kvs::utils::PermissionManager::GetInstance();
    std::optional<UltrasonicFailDialog::FailReason> reason;
    if (!permissions->CheckMicrophoneAccess()) {
      reason = UltrasonicFailDialog::kMicrophoneOff;
    } else if (!permissions->CheckBluetoothAccess()) {
      reason = UltrasonicFailDialog::kBluetoothOff;
    }
    if (reason) {
      KVLOGW(kLogTag, "ultrasonic discovery cannot start: {}",
             *reason == UltrasonicFailDialog::kMicrophoneOff ? "no microphone" : "no bluetooth");
      HideMenus();
      if (auto* dialog = qobject_cast<UltrasonicFailDialog*>(DialogManager::GetUltrasonicFailDialog())) {
        dialog->SetFailReason(*reason);
        ShowManagedDialog(dialog);
      }
      return;
    }
  }
  KVLOGI(kLogTag, "ultrasonic discovery switched {}", on ? "on" : "off");
  Setting::SetValue(Setting::kUltrasonicEnable, on);
  DataCenter::GetUltrasonicData()->SetEnable(on);
  more_menu_->Refresh();
}

void MainWindow::Quit() {
  HideMenus();
  if (satisfaction_survey_dialog_ && satisfaction_survey_dialog_->ShouldShow()) {
    KVLOGI(kLogTag, "quit after the satisfaction survey");
    quit_after_survey_ = true;
    satisfaction_survey_dialog_->show();
    satisfaction_survey_dialog_->raise();
    satisfaction_survey_dialog_->activateWindow();
    return;
  }
  KVLOGI(kLogTag, "quit");
  QCoreApplication::exit(0);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  HideMenus();
  PlaceCorner();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  UpdateCornerRect();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Not a shortcut: Qt gives an application shortcut of this window to no
  // window while a modal dialog is up, nor to any without an active window.
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (IsQuitKey(*key)) {
      if (!key->isAutoRepeat()) Quit();
      return true;
    }
  }
  const bool open = (more_menu_ && more_menu_->isVisible()) || (user_panel_ && user_panel_->isVisible());
  if (open && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    HideMenus();
    return true;
  }
  if (open && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    const bool inside = more_menu_->isAncestorOf(widget) || widget == more_menu_ || user_panel_->isAncestorOf(widget) ||
                        widget == user_panel_ || corner_->isAncestorOf(widget);
    if (!inside) HideMenus();
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::ShowStackPage(QWidget* page) {
  setFixedSize(page == connect_page_ ? kConnectSize : kConnectedSize);
  stack_->setCurrentWidget(page);
  PlaceCorner();
}

void MainWindow::SetSatisfactionSurveyDialog(QSharedPointer<SatisfactionSurveyDialog> dialog) {
  if (satisfaction_survey_dialog_) disconnect(satisfaction_survey_dialog_.data(), nullptr, this, nullptr);
  satisfaction_survey_dialog_ = std::move(dialog);
  quit_after_survey_ = false;
  if (!satisfaction_survey_dialog_) return;
  SatisfactionSurveyDialog* survey = satisfaction_survey_dialog_.data();
  connect(survey, &SatisfactionSurveyDialog::clickClose, this, [this, survey] {
    survey->hide();
    if (!quit_after_survey_) return;
    quit_after_survey_ = false;
    KVLOGI(kLogTag, "quit");
    QCoreApplication::exit(0);
  });
}

void MainWindow::SetSwitchDeviceDialog(QSharedPointer<SwitchDeviceDialog> dialog) {
  switch_device_dialog_ = std::move(dialog);
}

void MainWindow::SetSavelogDialog(QSharedPointer<SavelogLoadingDialog> dialog) {
  savelog_dialog_ = std::move(dialog);
  more_menu_->SetSaveLogAvailable(!savelog_dialog_.isNull());
}

void MainWindow::SetMirrorPageData(std::shared_ptr<MirrorListData> data) {
  if (mirror_list_data_) disconnect(mirror_list_data_.get(), nullptr, this, nullptr);
  mirror_list_data_ = std::move(data);
  sources_.clear();
  source_list_->clear();
  if (!mirror_list_data_) return;
  // Published on the list worker; handled here on the main thread.
  connect(mirror_list_data_.get(), &MirrorListData::SourceListChanged, this, &MainWindow::OnSourceListChanged,
          Qt::QueuedConnection);
}

void MainWindow::SetMirrorManager(std::shared_ptr<MirrorManager> manager) {
  mirror_manager_ = manager;
  connected_page_->SetMirrorManager(std::move(manager));
}

void MainWindow::SetWindowModeManager(WindowModeManager* manager) {
  if (window_mode_manager_) disconnect(window_mode_manager_, nullptr, this, nullptr);
  window_mode_manager_ = manager;
  if (window_mode_manager_) connect(window_mode_manager_, &WindowModeManager::ShowBig, this, &MainWindow::BringUp);
}

void MainWindow::BringUp() {
  showNormal();
  raise();
  activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!event->spontaneous()) {
    QWidget::closeEvent(event);
    return;
  }
  event->ignore();
  OnUserClose();
}

void MainWindow::OnUserClose() {
  const int rule = Setting::GetInstance()->GetValueInternal<int>(Setting::kQuitApp);
  KVLOGI(kLogTag, "main window close, QuitApp {}", rule);
  if (rule == kQuitOnClose) {
    Quit();
  } else if (rule == kMinimiseOnClose) {
    showMinimized();
  } else {
    AskOnClose();
  }
}

void MainWindow::AskOnClose() {
  auto* dialog = qobject_cast<CloseDialog*>(DialogManager::GetCloseDialog());
  if (!dialog) {
    KVLOGE(kLogTag, "close dialog unavailable");
    return;
  }
  if (close_dialog_ == dialog) {
    dialog->Show();
    dialog->activateWindow();
    return;
  }
  close_dialog_ = dialog;
  connect(dialog, &CloseDialog::Quit, this, [this, dialog] {
    if (dialog->IsChecked()) Setting::SetValue(Setting::kQuitApp, kQuitOnClose);
    dialog->hide();
    Quit();
  });
  connect(dialog, &CloseDialog::Background, this, [this, dialog] {
    if (dialog->IsChecked()) Setting::SetValue(Setting::kQuitApp, kMinimiseOnClose);
    dialog->hide();
    showMinimized();
  });
  connect(dialog, &CloseDialog::Cancel, dialog, &QWidget::hide);
  dialog->Show();
  dialog->activateWindow();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  UpdateVisibleFlag();
}

void MainWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  UpdateVisibleFlag();
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) UpdateVisibleFlag();
}

void MainWindow::UpdateVisibleFlag() {
  DataCenter::GetAppData()->SetMainWindowVisiable(isVisible() && !isMinimized());
  UpdateCornerRect();
}

void MainWindow::ShowMirrorPage() {
  ShowStackPage(connected_page_);
  connected_page_->ShowEntry(ConnectedPage::kScreen);
  BringUp();
}

void MainWindow::SetController(QSharedPointer<Controller> controller) {
  if (controller_) disconnect(controller_.data(), nullptr, this, nullptr);
  controller_ = std::move(controller);
  connected_page_->SetController(controller_);
  user_panel_->SetController(controller_);
  if (!controller_) return;
  Controller* c = controller_.data();
  connect(c, &Controller::Connecting, this, &MainWindow::OnConnecting);
  connect(c, &Controller::Connected, this, &MainWindow::OnConnected);
  connect(c, &Controller::Canceled, this, &MainWindow::OnCanceled);
  connect(c, &Controller::RequestSafeCode, this, &MainWindow::OnRequestSafeCode);
  connect(c, &Controller::Disconnected, this, &MainWindow::OnDisconnected);
  connect(c, &Controller::ServiceInitSuccess, this, [this](ServiceClass service_class) {
    if (static_cast<int>(service_class) == 0) OnServiceInitSuccess();
  });
  OnServiceInitSuccess();
}

void MainWindow::OnServiceInitSuccess() {
  auto service = controller_ ? controller_->GetScreenShareService() : nullptr;
  if (!service) return;
  // A later session hands the same service again: one connection each.
  connect(service.get(), &ScreenShareService::Started, this, [this] { SetSharing(true); }, Qt::QueuedConnection);
  connect(service.get(), &ScreenShareService::Stopped, this, [this] { SetSharing(false); }, Qt::QueuedConnection);
}

void MainWindow::OnConnectClicked() {
  const QString code = pincode_edit_->GetPincode().toUpper();
  if (!controller_ || code.isEmpty()) return;
  controller_->Connect(code.toStdString(), lan_devices_, near_devices_);
}

void MainWindow::InitDeviceLists() {
  connect(near_list_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { OnDeviceActivated(near_list_, near_list_->row(item)); });
  connect(lan_list_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { OnDeviceActivated(lan_list_, lan_list_->row(item)); });
  if (!discover_mgr_) return;
  connect(refresh_button_, &QPushButton::clicked, this, [this] { discover_mgr_->ForceRefresh(); });
  // Published on the manager's loop thread.
  connect(discover_mgr_.get(), &connection::DevDiscoverMgr::NearDevicesChanged, this,
          &MainWindow::OnNearDevicesChanged, Qt::QueuedConnection);
  connect(discover_mgr_.get(), &connection::DevDiscoverMgr::LANDevicesChanged, this,
          &MainWindow::OnLanDevicesChanged, Qt::QueuedConnection);
  discover_mgr_->Init();
  QTimer::singleShot(kStartScanDelayMs, this, [this] { discover_mgr_->StartScan(); });
}

void MainWindow::OnNearDevicesChanged(const connection::DeviceList& devices) {
  near_devices_ = devices;
  ShowRows(near_list_, near_devices_);
}

void MainWindow::OnLanDevicesChanged(const connection::DeviceList& devices) {
  lan_devices_ = devices;
  ShowRows(lan_list_, lan_devices_);
}

void MainWindow::OnDeviceActivated(QListWidget* list, int row) {
  const connection::DeviceList& devices = list == near_list_ ? near_devices_ : lan_devices_;
  if (!controller_ || row < 0 || static_cast<size_t>(row) >= devices.size()) return;
  controller_->Connect(devices[static_cast<size_t>(row)]);
}

void MainWindow::SetPublishPaused(bool paused) {
  if (!discover_mgr_ || paused == publish_paused_) return;
  publish_paused_ = paused;
  if (paused) {
    discover_mgr_->PausePublish();
  } else {
    discover_mgr_->ResumePublish();
  }
}

void MainWindow::OnConnecting() {
  // Steps queued before a cancel arrive after it: they show nothing.
  if (controller_ && controller_->IsCanceled()) return;
  // The lists stay as they are while an attempt runs.
  SetPublishPaused(true);
  // A typed code names no receiver.
  connect_dialog_->ShowConnecting(QString(), QString());
}

void MainWindow::OnConnected(int error_code) {
  code_dialog_->Hide();
  code_replaced_connecting_ = false;
  if (error_code == 0) {
    // Stopping also ends the pause.
    publish_paused_ = false;
    if (discover_mgr_) discover_mgr_->StopScan();
    connect_dialog_->hide();
    ShowStackPage(connected_page_);
    connected_page_->ShowEntry(ConnectedPage::kScreen);
    auto_mirror_pending_ = Setting::GetInstance()->GetValueInternal<bool>(Setting::kAutoMirror);
    return;
  }
  SetPublishPaused(false);
  auto* data = DataCenter::GetConnectionData();
  connect_dialog_->ShowError(error_code, data->isChangeLocalTips(), data->IsIgnoreError());
}

void MainWindow::OnCanceled() {
  SetPublishPaused(false);
  code_dialog_->Hide();
  code_replaced_connecting_ = false;
  connect_dialog_->hide();
}

void MainWindow::OnRequestSafeCode() {
  // The code dialog takes the connecting dialog's place rather than opening
  // over it.
  if (connect_dialog_->isVisible()) {
    code_replaced_connecting_ = true;
    connect_dialog_->hide();
  }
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

void MainWindow::OnDisconnected() {
  auto_mirror_pending_ = false;
  SetSharing(false);
  if (switch_device_dialog_) switch_device_dialog_->hide();
  ShowStackPage(connect_page_);
  if (discover_mgr_) discover_mgr_->StartScan();
}

void MainWindow::OnSourceListChanged() {
  if (!mirror_list_data_) return;
  sources_ = mirror_list_data_->GetSourceList();
  source_list_->clear();
  for (size_t i = 0; i < sources_.size(); ++i) {
    source_list_->addItem(sources_[i]->GetName());
    source_list_->item(static_cast<int>(i))->setToolTip(utils::PlainToolTip(sources_[i]->GetName()));
    if (sources_[i]->IsSelected()) source_list_->setCurrentRow(static_cast<int>(i));
  }
  if (!auto_mirror_pending_ || sources_.empty()) return;
  auto_mirror_pending_ = false;
  if (mirror_manager_ && !mirror_manager_->IsMirroring()) {
    KVLOGI(kLogTag, "auto mirror start");
    mirror_manager_->StartMirror();
  }
}

void MainWindow::OnSourcePicked(int row) {
  if (row < 0 || static_cast<size_t>(row) >= sources_.size() || !mirror_list_data_) return;
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->SetSelected(static_cast<int>(i) == row);
  source_list_->setCurrentRow(row);
  emit mirror_list_data_->SelectedChanged();
}

void MainWindow::OnMirrorClicked() {
  if (!mirror_manager_) return;
  if (sharing_ || mirror_manager_->IsMirroring()) {
    mirror_manager_->StopMirror();
  } else {
    mirror_manager_->StartMirror();
  }
}

void MainWindow::OnDisconnectClicked() {
  if (!switch_device_dialog_) return;
  switch_device_dialog_->show();
  switch_device_dialog_->activateWindow();
}

void MainWindow::SetSharing(bool sharing) {
  sharing_ = sharing;
  // Red while it stops a share, as on the statistics page.
  StylePrimary(mirror_button_, sharing ? tr("Stop") : tr("Start"), sharing ? kRedSeries : kBlueSeries, kButtonMinWidth);
}
