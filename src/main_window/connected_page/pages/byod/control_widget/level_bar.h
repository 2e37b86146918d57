// The microphone's input-level bar: ten segments, the first N lit for a
// level N from 1 to 10, none for any other level. The look follows the
// dynamic property "level" through the style sheet.
#pragma once

#include <QWidget>

namespace Ui {
class LevelBar;
}

class LevelBar : public QWidget {
  Q_OBJECT

 public:
  explicit LevelBar(QWidget* parent = nullptr);
  ~LevelBar() override;

  virtual void SetLevel(int level);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Ui::LevelBar* ui_;
  int level_ = 0;
};
