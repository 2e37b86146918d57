// The drop zone of the file-share page: files dropped on it or picked in its
// file dialog are handed to the page as URLs.
#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class QFileDialog;

namespace Ui {
class DragArea;
}

class DragArea : public QWidget {
  Q_OBJECT

 public:
  explicit DragArea(QWidget* parent = nullptr);
  ~DragArea() override;

  void SetDisable(bool disable);

 signals:
  void AddFilesByDrag(const QList<QUrl>& files);
  void AddFilesByDialog(const QList<QUrl>& files);
  void Clicked();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Connected by pointer: not invokable by name.
  void OpenFileDialog();
  void CloseFileDialog();
  void OnConnectedChanged(bool connected);
  void OnMirrorStart(bool mirroring);

  void InitSlots();
  void InitFileDialog();

  Ui::DragArea* ui_;
  QFileDialog* file_dialog_ = nullptr;
  // The choice of the current dialog already went out as URLs.
  bool urls_delivered_ = false;
  bool drag_hover_ = false;
  bool pressed_ = false;
};
