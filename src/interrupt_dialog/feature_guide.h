// The overlay page that introduces the three main features; "Try it now"
// hides it and emits Confirm.
#pragma once

#include <QWidget>

class Ui_FeatureGuide;

class FeatureGuide : public QWidget {
  Q_OBJECT

 public:
  explicit FeatureGuide(QWidget* parent = nullptr);
  ~FeatureGuide() override;

 signals:
  // The guide is already hidden when this arrives.
  void Confirm();

 private:
  Ui_FeatureGuide* ui_ = nullptr;
};
