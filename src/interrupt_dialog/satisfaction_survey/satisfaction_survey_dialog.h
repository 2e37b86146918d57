// The satisfaction survey: once per client version a consenting user is
// asked, when closing the program, for a recommendation score from 1 to 10
// and an optional comment, both sent to analytics.
#pragma once

#include <QSharedPointer>
#include <QString>

#include "component/movable_widget.h"

class Controller;
class InterruptWidgetBorder;
class QButtonGroup;
class Ui_SatisfactionSurveyDialog;

class SatisfactionSurveyDialog : public MovableWidget {
  Q_OBJECT

 public:
  // The comment's limit in UTF-16 code units.
  static constexpr int kMaxCommentLength = 400;

  explicit SatisfactionSurveyDialog(QWidget* parent = nullptr);
  ~SatisfactionSurveyDialog() override;

  bool ShouldShow();
  void SetController(QSharedPointer<Controller> controller);

  // The client version the dialog works with; empty: the build's.
  static void SetClientVersionForTesting(const QString& version);

 signals:
  void clickClose();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void InitUI();
  void InitConnection();
  void OnCommentChanged();

  Ui_SatisfactionSurveyDialog* ui_ = nullptr;
  bool connected_this_run_ = false;
  InterruptWidgetBorder* border_ = nullptr;
  QButtonGroup* score_group_ = nullptr;
  QSharedPointer<Controller> controller_;
  int score_ = -1;
};
