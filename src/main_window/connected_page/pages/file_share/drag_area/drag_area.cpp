#include "main_window/connected_page/pages/file_share/drag_area/drag_area.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include "data_center/data_center.h"
#include "kvlog/log_fmt.h"
#include "ui_drag_area.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

namespace {

int ScaledRound(double value) { return static_cast<int>(value + 0.5); }

}  // namespace

DragArea::DragArea(QWidget* parent) : QWidget(parent), ui_(new Ui::DragArea) {
  ui_->setupUi(this);
  // Named by its hint, the text it shows.
  setAccessibleName(ui_->text->text());
  setAcceptDrops(true);
  setCursor(Qt::PointingHandCursor);
  InitSlots();
}

DragArea::~DragArea() { delete ui_; }

void DragArea::InitSlots() {
  connect(this, &DragArea::Clicked, this, &DragArea::OpenFileDialog);
  connect(DataCenter::GetConnectionData(), &ConnectionData::ConnectChanged, this, &DragArea::OnConnectedChanged);
  connect(DataCenter::GetMirrorData(), &MirrorData::MirrorStatusChanged, this, &DragArea::OnMirrorStart);
}

void DragArea::SetDisable(bool disable) {
  KVLOGI(utils::kLogTag, "DragArea SetDisable: {}", disable);
  setAcceptDrops(!disable);
  blockSignals(disable);
  setCursor(disable ? Qt::WaitCursor : Qt::PointingHandCursor);
}

void DragArea::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  if (data && data->hasUrls() && !data->urls().isEmpty()) {
    drag_hover_ = true;
    update();
    event->acceptProposedAction();
  }
  QWidget::dragEnterEvent(event);
}

void DragArea::dragLeaveEvent(QDragLeaveEvent* event) {
  drag_hover_ = false;
  update();
  QWidget::dragLeaveEvent(event);
}

void DragArea::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
  drag_hover_ = false;
  update();
  if (!urls.isEmpty()) emit AddFilesByDrag(urls);
  QWidget::dropEvent(event);
}

void DragArea::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
  QWidget::mousePressEvent(event);
}

void DragArea::mouseReleaseEvent(QMouseEvent* event) {
  if (pressed_ && rect().contains(mapFromGlobal(event->globalPos()))) emit Clicked();
  pressed_ = false;
  QWidget::mouseReleaseEvent(event);
}

void DragArea::paintEvent(QPaintEvent* event) {
  const double scale = ScaleCache();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  int width = 0;
  if (drag_hover_) {
    width = ScaledRound(2 * scale);
    painter.setBrush(QColor(QStringLiteral("#4C4981F2")));
    painter.setPen(QPen(QColor(QStringLiteral("#FF4981F2")), width, Qt::SolidLine));
  } else {
    width = ScaledRound(1 * scale);
    QPen pen(QColor(QStringLiteral("#FFADBBD7")), width);
    pen.setDashPattern({2, 4});
    painter.setPen(pen);
    painter.setBrush(QColor(QStringLiteral("#FFFBFCFD")));
  }
  const int radius = ScaledRound(8 * scale);
  painter.drawRoundedRect(QRect(width, width, this->width() - 2 * width, height() - 2 * width), radius, radius,
                          Qt::AbsoluteSize);
  painter.end();
  QWidget::paintEvent(event);
}

void DragArea::OpenFileDialog() {
  KVLOGI(utils::kLogTag, "call OpenFileDialog");
  if (!file_dialog_) InitFileDialog();
  urls_delivered_ = false;
  file_dialog_->open();
}

void DragArea::InitFileDialog() {
  KVLOGI(utils::kLogTag, "init fileDialog");
  file_dialog_ = new QFileDialog(this, QString(), QString(), QString());
  file_dialog_->setFileMode(QFileDialog::ExistingFiles);
  file_dialog_->setViewMode(QFileDialog::Detail);
  connect(file_dialog_, &QFileDialog::urlsSelected, this, [this](const QList<QUrl>& urls) {
    urls_delivered_ = true;
    emit AddFilesByDialog(urls);
  });
  // Qt's own (non-native) dialog reports the accepted choice as paths only;
  // a native one sends the URLs first, then the same choice as paths.
  connect(file_dialog_, &QFileDialog::filesSelected, this, [this](const QStringList& files) {
    if (urls_delivered_) return;
    urls_delivered_ = true;
    QList<QUrl> urls;
    for (const QString& file : files) urls.push_back(QUrl::fromLocalFile(file));
    emit AddFilesByDialog(urls);
  });
}

void DragArea::CloseFileDialog() {
  KVLOGI(utils::kLogTag, "call CloseFileDialog");
  if (file_dialog_) {
    KVLOGW(utils::kLogTag, "close dialog");
    file_dialog_->reject();
    file_dialog_->close();
  }
}

void DragArea::OnConnectedChanged(bool) { CloseFileDialog(); }

void DragArea::OnMirrorStart(bool) { CloseFileDialog(); }
