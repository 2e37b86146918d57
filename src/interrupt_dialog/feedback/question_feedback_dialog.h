// The "Question Feedback" form: problem type, description, name, phone and
// whether to upload the logs. Commit hands the answers to its reporter,
// hides the form and shows the uploading notice until the outcome.
#pragma once

#include "component/movable_widget.h"
#include "interrupt_dialog/feedback/feedback_notices.h"

class Feedback;
class InterruptWidgetBorder;
class Ui_QuestionFeedbackDialog;

class QuestionFeedbackDialog : public MovableWidget {
  Q_OBJECT

 public:
  explicit QuestionFeedbackDialog(QWidget* parent = nullptr);
  ~QuestionFeedbackDialog() override;

  void Submit();
  void SetCommitBtn();
  void ResetUI();

  Feedback* GetFeedback() const { return feedback_; }

 signals:
  void SubmitFeedbackSuccess();
  void SubmitFeedbackFailed();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void InitUI();
  void InitSelectUI();
  void InitContacInfotUI();
  void InitCommitBtn();
  void InitConnection();
  void HandleSuccess();
  void HandleFailure();

  Ui_QuestionFeedbackDialog* ui_ = nullptr;
  Feedback* feedback_ = nullptr;
  QuestionFeedbackFailDialog fail_dialog_;
  QuestionFeedbackSuccessDialog success_dialog_;
  QuestionFeedbackLoadingDialog loading_dialog_;
  InterruptWidgetBorder* border_ = nullptr;
};
