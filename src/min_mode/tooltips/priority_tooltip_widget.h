// The base of the mini-mode tooltip cards: the bar shows the candidate of
// highest priority; a card only changes its own priority and announces it.
#pragma once

#include <QWidget>

class PriorityTooltipWidget : public QWidget {
  Q_OBJECT

 public:
  explicit PriorityTooltipWidget(QWidget* parent = nullptr) : QWidget(parent) {}

  // Read and written directly by the bar.
  int priority = 0;

 signals:
  void priorityChange();
};
