#include "component/check_box/check_box.h"

#include <QEvent>
#include <QFile>

#include "component/button/style_template.h"
#include "kvlog/log_fmt.h"
#include "ui_check_box.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

namespace {
const QString kCheckBoxQssFileName = QStringLiteral(":/qss/check_box.qss");
constexpr int kDefaultFontPixelSize = 14;
}  // namespace

CheckBox::CheckBox(QWidget* parent) : QWidget(parent), ui_(new Ui_CheckBox) {
  ui_->setupUi(this);
  connect(ui_->indicator, &QCheckBox::toggled, this, &CheckBox::Toggled);
  ui_->text->installEventFilter(this);
}

CheckBox::~CheckBox() { delete ui_; }

void CheckBox::SetIndicate(const QUrl& checked_image, const QUrl& unchecked_image, const QSize& checked_size,
                           const QSize& unchecked_size) {
  checked_image_ = checked_image;
  unchecked_image_ = unchecked_image;
  checked_size_ = checked_size;
  unchecked_size_ = unchecked_size;
  UpdateStyle();
}

void CheckBox::SetText(const QString& text, const QFont& font, const ColorSeries& colors) {
  text_ = text;
  font_ = font;
  ui_->text->setText(text_);
  colors_ = colors;
  UpdateStyle();
}

void CheckBox::UpdateText(const QString& text) {
  text_ = text;
  ui_->text->setText(text_);
  UpdateStyle();
}

void CheckBox::SetChecked(bool checked) { ui_->indicator->setChecked(checked); }

bool CheckBox::IsChecked() const { return ui_->indicator->isChecked(); }

bool CheckBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->text &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
    ui_->indicator->setChecked(!ui_->indicator->isChecked());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void CheckBox::UpdateStyle() {
  QFile file(kCheckBoxQssFileName);
  if (!file.open(QIODevice::ReadOnly)) {
    KVLOGE(utils::kLogTag, "open file {} error", kCheckBoxQssFileName.toStdString());
    return;
  }
  const QByteArray bytes = file.readAll();
  // The text ends at the first zero byte.
  const QString style = QString::fromLatin1(bytes.constData(), static_cast<int>(qstrnlen(bytes.constData(), bytes.size())));
  if (style.isEmpty()) {
    KVLOGE(utils::kLogTag, "file {} read error", kCheckBoxQssFileName.toStdString());
    return;
  }
  using component::Scaled;
  const int font_size = font_.pixelSize() < 0 ? Scaled(kDefaultFontPixelSize) : Scaled(font_.pixelSize());
  // Two passes: %1-%4, then %5-%9.
  const QString first = style.arg(Conver::GetRGBAString(colors_.normal), QString::number(font_size),
                                  Conver::GetRGBAString(colors_.hover), checked_image_.path(QUrl::FullyDecoded));
  setStyleSheet(first.arg(QString::number(Scaled(checked_size_.width())),
                          QString::number(Scaled(checked_size_.height())),
                          unchecked_image_.path(QUrl::FullyDecoded),
                          QString::number(Scaled(unchecked_size_.width())),
                          QString::number(Scaled(unchecked_size_.height()))));
}
