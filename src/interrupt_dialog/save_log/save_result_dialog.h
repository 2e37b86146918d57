// The outcome of a log export: icon, title, description and one button in
// the rounded frame.
#pragma once

#include <QString>

#include "component/movable_widget.h"

class InterruptWidgetBorder;
class Ui_SaveResultDialog;

class SaveResultDialog : public MovableWidget {
  Q_OBJECT

 public:
  SaveResultDialog();
  ~SaveResultDialog() override;

  void SetTitle(const QString& text);
  void SetDescription(const QString& text);
  void SetIconPath(const QString& path);
  void SetButtonText(const QString& text);

 signals:
  void buttonClicked();
  void closeClicked();

 private:
  Ui_SaveResultDialog* ui_ = nullptr;
  InterruptWidgetBorder* border_ = nullptr;
};
