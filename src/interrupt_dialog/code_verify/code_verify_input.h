// The row of digit boxes over a hidden line edit that holds the typed code.
// A validator lets through only decimal digits, at most the box count.
#pragma once

#include <QTimer>
#include <QWidget>
#include <mutex>

class Ui_CodeVerifyInput;

class CodeVerifyInput : public QWidget {
  Q_OBJECT

 public:
  // The count travels as one byte: at most this many boxes.
  static constexpr int kMaxCount = 255;

  explicit CodeVerifyInput(QWidget* parent = nullptr);
  ~CodeVerifyInput() override;

  // Rebuilds the boxes (0 to kMaxCount, clamped); the typed text stays.
  void SetVerifyNumCount(int count);
  void SetRegExp(const QString& pattern);
  // Empties the text and repaints at once.
  void Reset();

 signals:
  void inputChanged(const QString& text);

 public slots:
  void UpdateShowText(const QString& text);
  // One blink of the box after the last digit.
  void UpdateCursor();

 private:
  Ui_CodeVerifyInput* ui_ = nullptr;
  std::mutex mutex_;
  QTimer timer_;
  int count_ = 0;
};
