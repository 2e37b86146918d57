#include "interrupt_dialog/feature_guide.h"

#include <QBoxLayout>
#include <QFont>
#include <QLabel>
#include <algorithm>

#include "component/button/color_series.h"
#include "ui_feature_guide.h"
#include "utils/translate.h"

namespace {

// Nothing follows the link: the label opens no browser and no handler is connected.
const QString kLinkLabel = QStringLiteral(
    "<a style=\"text-decoration:none;color:#4981F2\" href=\"https://www.corvane.example\">%1</a>");

// A card's caption sits in the card's lower part, under the picture. When the
// font in use wraps it to more lines than that part holds, the caption moves
// up so that it shows whole.
void FitCaption(QWidget* card, QBoxLayout* layout, QLabel* caption) {
  caption->ensurePolished();
  QMargins margins = layout->contentsMargins();
  const int room = card->maximumHeight() - margins.top() - margins.bottom();
  const int needed = caption->heightForWidth(caption->maximumWidth());
  if (needed <= room) return;
  margins.setTop(std::max(0, margins.top() - (needed - room)));
  layout->setContentsMargins(margins);
}

}  // namespace

FeatureGuide::FeatureGuide(QWidget* parent) : QWidget(parent), ui_(new Ui_FeatureGuide) {
  ui_->setupUi(this);
  setAttribute(Qt::WA_TranslucentBackground);

  ui_->confirm->SetSize(QSize(240, 36), QSize(400, 36));
  ui_->confirm->SetColor(kBlueSeries);
  ui_->confirm->SetPadding(10);
  QFont font;
  font.setPixelSize(14);
  ui_->confirm->SetText(tr("Try it now"), font, Qt::white);

  const QString lang = utils::GetUiLang();
  if (lang == QLatin1String("zh_CN") || lang == QLatin1String("en") || lang == QLatin1String("zh_HK") ||
      lang == QLatin1String("zh_TW")) {
    ui_->des->setText(tr("Meet more") + kLinkLabel.arg(tr("meeting")) + tr("needs"));
  }

  FitCaption(ui_->screen, ui_->screen_layout, ui_->screen_lab);
  FitCaption(ui_->fileshare, ui_->fileshare_layout, ui_->fileshare_lab);
  FitCaption(ui_->devctrl, ui_->devctrl_layout, ui_->devctrl_lab);

  connect(ui_->confirm, &QPushButton::clicked, this, &QWidget::hide);
  connect(ui_->confirm, &QPushButton::clicked, this, &FeatureGuide::Confirm);
}

FeatureGuide::~FeatureGuide() { delete ui_; }
