#include "interrupt_dialog/permission/permission_dialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QUrl>
#include <QVBoxLayout>

#include "kvlog/log_fmt.h"
#include "orrin/utils/permission/permission_manager.h"
#include "ui_interrupt_widget_dialog.h"
#include "utils/log_tag.h"

namespace {

constexpr int kPollIntervalMs = 200;
constexpr int kFirstInsertIndex = 4;
constexpr int kPermissionTextPixelSize = 14;
const char kIconUrl[] = ":/image/permission_icon@2x.png";
// Never opened: a click on a link runs the action instead.
const char kLinkTarget[] = "#open";
const char kPromptLinkStyle[] = "text-decoration:none;color:#2B8CFF";
const char kGuideLinkStyle[] = "text-decoration:none;color:#4981F2";

QString Link(const QString& text, const char* style) {
  return QStringLiteral("<a style=\"%1\" href=\"%2\">%3</a>")
      .arg(QLatin1String(style), QLatin1String(kLinkTarget), text);
}

// A label over the description's place: rich text, wrapped, 14-pixel font.
QLabel* MakeTextLabel(QWidget* parent, const QRect& geometry, const QColor& color, Qt::Alignment align) {
  auto* label = new QLabel(parent);
  label->setGeometry(geometry);
  label->setTextFormat(Qt::RichText);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPixelSize(kPermissionTextPixelSize);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::All, label->foregroundRole(), color);
  label->setPalette(palette);
  label->setAlignment(align);
  return label;
}

}  // namespace

InvalidPermission::InvalidPermission() : InterruptWidgetDialog(nullptr) {
  SetTitle(tr("Please follow the steps below"));
  SetIconUrl(QUrl(QString::fromLatin1(kIconUrl)));
  SetMainButtonText(QString(), Qt::white, kBlueSeries);
  SetMinorButtonText(QString(), kBlueSeries.normal, kBlueSeries);

  const QString steps[] = {
      tr("Click here to enter privacy management"),
      tr("Find and click on the \"Screen Recording\" permission (or other permissions)"),
      tr("Select this application and click \"-\" at the bottom to delete permissions"),
      tr("Click here to enter the file location"),
      tr("Drag this app from the Finder into the screen recording permission list (or other permission list)"),
  };
  const QRect geometry = ui_->description->geometry();
  ui_->content_layout->removeWidget(ui_->description);
  ui_->description->hide();
  for (int i = 0; i < 5; ++i) {
    QString text = steps[i].toHtmlEscaped();
    if (i == 0 || i == 3) text = Link(QLatin1Char(' ') + text + QLatin1Char(' '), kGuideLinkStyle);
    QLabel* label = MakeTextLabel(nullptr, geometry, QColor(QStringLiteral("#E1000000")), Qt::AlignLeft);
    label->setText(QString::number(i + 1) + QStringLiteral(". ") + text);
    if (i == 0) {
      connect(label, &QLabel::linkActivated, this,
              [] { kvs::utils::PermissionManager::GetInstance()->RequestScreenCaptureAccess(); });
    } else if (i == 3) {
      connect(label, &QLabel::linkActivated, this, [this] { OpenBundleFolder(); });
    }
    ui_->content_layout->insertWidget(kFirstInsertIndex + i, label);
  }
  connect(this, &InterruptWidgetDialog::closeClicked, this, &QWidget::hide);
}

InvalidPermission::~InvalidPermission() = default;

// The folder that holds the application bundle: three levels above the
// executable's own folder (Contents/MacOS inside the bundle).
void InvalidPermission::OpenBundleFolder() {
  QDir dir(QCoreApplication::applicationDirPath());
  for (int i = 0; i < 3; ++i) dir.cdUp();
  const QString path = dir.absolutePath();
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  KVLOGI(utils::kLogTag, "open dir {} ", path.toStdString());
}

PermissionDialog::PermissionDialog(QWidget* parent) : InterruptWidgetDialog(parent) {
  timer_ = new QTimer(this);
  timer_->setInterval(kPollIntervalMs);
  connect(timer_, &QTimer::timeout, this, [this] {
    if (check_ && check_()) emit checkPermissionAccessed(true);
  });
}

PermissionDialog::~PermissionDialog() = default;

void PermissionDialog::Init(const QString& title, const QString& reason, const QString& settings_name,
                            CheckFunc check, OpenFunc open, PermissionType type) {
  check_ = std::move(check);
  open_ = std::move(open);
  type_ = type;

  SetTitle(title);
  SetIconUrl(QUrl(QString::fromLatin1(kIconUrl)));
  SetMainButtonText(tr("Go to open"), Qt::white, kBlueSeries);
  SetMinorButtonText(tr("Open invalid?"), kBlueSeries.normal, kBlueSeries);
  if (type == kLocation) setWindowModality(Qt::WindowModal);
  adjustSize();
  resize(sizeHint());

  const QString sentence =
      type == kScreenRecord
          ? tr("Please click go to %1,find and check this application in the application list")
          : tr("Please click go to %1,find and check this application in the application list, no need to restart");
  const QString text =
      reason.toHtmlEscaped() + sentence.toHtmlEscaped().arg(Link(settings_name.toHtmlEscaped(), kPromptLinkStyle));
  QLabel* label = MakeTextLabel(this, ui_->description->geometry(), QColor(QStringLiteral("#80000000")),
                                Qt::AlignHCenter);
  label->setText(text);
  connect(label, &QLabel::linkActivated, this, [this] { RunOpen(); });
  ui_->content_layout->removeWidget(ui_->description);
  ui_->description->hide();
  ui_->content_layout->insertWidget(kFirstInsertIndex, label);

  connect(this, &InterruptWidgetDialog::closeClicked, this, &QWidget::hide);
  connect(this, &InterruptWidgetDialog::mainBtnClicked, this, [this] { RunOpen(); });
  connect(this, &InterruptWidgetDialog::minorBtnClicked, this, [this] { invalid_permission_.show(); });
}

void PermissionDialog::RunOpen() {
  if (open_) open_();
}

void PermissionDialog::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  emit checkPermissionAccessed(false);
  timer_->start(kPollIntervalMs);
}

void PermissionDialog::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  timer_->stop();
}
