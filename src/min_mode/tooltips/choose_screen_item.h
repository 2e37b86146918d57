// One entry of the screen-choice card: a receiver screen's name in a grey
// tile, framed in blue when selected. A press anywhere on it emits Clicked;
// its mouse moves never reach the window behind it.
#pragma once

#include <QString>
#include <QWidget>

class Ui_ChooseScreenItem;

class ChooseScreenItem : public QWidget {
  Q_OBJECT

 public:
  explicit ChooseScreenItem(QWidget* parent = nullptr);
  ~ChooseScreenItem() override;

  // The receiver's text, shown as plain text, elided to the tile.
  void SetName(const QString& name);
  QString GetName() const;
  void SetSelected(bool selected);
  // Shows or hides the tile only, so the entry keeps its place.
  void SetVisible(bool visible);

 signals:
  void Clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Ui_ChooseScreenItem* ui_ = nullptr;
  QString name_;
};
