// A small dark tooltip window with an optional icon and one line of text;
// it resizes itself to its text and reports when the mouse enters it.
#pragma once

#include <QString>
#include <QWidget>

class Ui_Tooltips;

class Tooltips : public QWidget {
  Q_OBJECT

 public:
  explicit Tooltips(QWidget* parent = nullptr);
  ~Tooltips() override;

  void SetText(const QString& text);
  // An empty path hides the icon.
  void SetIcon(const QString& path);

 signals:
  void mouseEnter();

 protected:
  void enterEvent(QEvent* event) override;

 private:
  Ui_Tooltips* ui_ = nullptr;
};
