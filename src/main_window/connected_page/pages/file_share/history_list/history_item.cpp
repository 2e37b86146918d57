#include "main_window/connected_page/pages/file_share/history_list/history_item.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>
#include <QUrl>
#include <cmath>

#include "component/tooltips/tooltips.h"
#include "kvlog/log_fmt.h"
#include "main_window/connected_page/pages/file_share/history_list/history_item_info.h"
#include "platform/workspace/file_reveal.h"
#include "ui_history_item.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

HistoryItem::HistoryItem(const QString& folder, QWidget* parent)
    : QWidget(parent), ui_(new Ui_HistoryItem), folder_(folder), tooltip_(new Tooltips(this)) {
  ui_->setupUi(this);
  InitUI();
  InitSlots();
  ui_->cancel->installEventFilter(this);
  ui_->open_->installEventFilter(this);
}

HistoryItem::~HistoryItem() { delete ui_; }

void HistoryItem::InitUI() {
  ui_->icon_->setScaledContents(true);
  // Names come from the other side, from the history file or the disk: text, never markup.
  ui_->name_->setTextFormat(Qt::PlainText);
  ui_->del_->setFocusPolicy(Qt::NoFocus);
  ui_->open_->setFocusPolicy(Qt::NoFocus);
  setFocusPolicy(Qt::NoFocus);
  tooltip_->setFixedHeight(45);
  tooltip_->SetText(tr("View in local file"));
  ui_->cancel->SetImageCluster(QStringLiteral(":/image/fileshare_cancel/file_cancel_nor_%1.png"), 24, 40,
                               QStringLiteral(":/image/fileshare_cancel/file_cancel_hover_%1.png"));
  ui_->cancel->hide();
  ui_->del_->show();
}

void HistoryItem::InitSlots() {
  connect(ui_->del_, &QPushButton::clicked, this, [this] { emit DeleteClicked(); });
  connect(ui_->open_, &QPushButton::clicked, this, [this] { OpenFolder(); });
  connect(tooltip_, &Tooltips::mouseEnter, this, [this] { tooltip_->hide(); });
}

void HistoryItem::SetIcon(const QPixmap& icon) { ui_->icon_->setPixmap(icon); }

void HistoryItem::SetName(const QString& name) {
  if (name != name_) name_ = name;
  QFont font = ui_->name_->font();
  font.setPixelSize(14);
  ui_->name_->setFont(font);
  const QFontMetrics metrics(font);
  const int width = ui_->name_->width();

  QString suffix;
  QString display = name;
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot > 0 && dot < name.size() - 1) {
    suffix = name.mid(dot + 1);
    display = suffix + name.left(dot + 1);
  }
  QString shown = metrics.elidedText(display, Qt::ElideRight, width);
  if (!suffix.isEmpty()) {
    if (shown.startsWith(suffix)) {
      shown = shown.mid(suffix.size()) + suffix;
    } else {
      shown = metrics.elidedText(name, Qt::ElideRight, width);
    }
  }
  // One run beside the icon, as the offer banner shows it: a right-to-left
  // name keeps its extension with it and the line's start.
  ui_->name_->setText(utils::IsolatedLine(shown));
  ui_->name_->setToolTip(utils::PlainToolTip(name));
}

void HistoryItem::SetSizeText(const QString& text) { ui_->size_->setText(text); }

void HistoryItem::SetLoading(bool loading) {
  ui_->del_->setVisible(!loading);
  ui_->cancel->setVisible(loading);
}

void HistoryItem::SetTooltopVisible(bool visible) {
  if (!tooltip_) return;
  if (visible && ui_->open_->underMouse()) {
    const QPoint at = ui_->open_->mapTo(this, QPoint(0, 0));
    const int gap = static_cast<int>(std::lround(2 * ScaleCache()));
    const QPoint local(at.x() + (ui_->open_->width() - tooltip_->width()) / 2, at.y() - tooltip_->height() - gap);
    tooltip_->move(mapToGlobal(local));
    tooltip_->show();
    return;
  }
  tooltip_->hide();
}

void HistoryItem::OpenFolder() {
  const QUrl url = QUrl::fromLocalFile(folder_);
  if (!url.isValid() || folder_.isEmpty()) {
    KVLOGI(utils::kLogTag, "open folder {}, fail, url not valid", folder_.toStdString());
    return;
  }
  report_.OpenDirectory();
  const QString path = folder_ + QStringLiteral("/") + name_;
  KVLOGI(utils::kLogTag, "open folder {}, file: {}", folder_.toStdString(), path.toStdString());
  if (QFile::exists(path)) {
    KVLOGI(utils::kLogTag, "open file {}", (url.toString() + QStringLiteral("/") + name_).toStdString());
    // The file manager selects it; the name, chosen by the other side, is
    // one argument of an argument vector.
    platform::RevealFile(path.toStdString());
    return;
  }
  QDesktopServices::openUrl(url);
}

bool HistoryItem::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->cancel) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      emit DeleteClicked();
    }
  } else if (watched == ui_->open_ && tooltip_) {
    switch (event->type()) {
      case QEvent::Enter:
        QTimer::singleShot(0, this, [this] { SetTooltopVisible(true); });
        break;
      case QEvent::Leave:
      case QEvent::Wheel:
        QTimer::singleShot(0, this, [this] { SetTooltopVisible(false); });
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void HistoryItem::paintEvent(QPaintEvent* event) {
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  QWidget::paintEvent(event);
}

void HistoryItem::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!name_.isEmpty()) SetName(name_);
}
