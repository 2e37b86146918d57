// One entry of the mirror menu's source list: a screen, the virtual extended
// display or an application window, with its preview picture. Id, type and
// name never change; the preview is guarded by the item's mutex, the
// selection is atomic (the menu sets it while the list worker reads it).
#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>

class DataItem : public QObject {
  Q_OBJECT

 public:
  enum Type { kScreen = 0, kVirtualScreen = 1, kApp = 2 };

  DataItem(uint64_t id, Type type, const QString& name, QObject* parent = nullptr);

  uint64_t GetId() const { return id_; }
  Type GetType() const { return type_; }
  QString GetName() const { return name_; }
  QPixmap GetIcon() const { return icon_; }
  uint64_t GetPid() const { return pid_; }
  bool IsSelected() const { return selected_.load(); }

  // Set before the item is published; no signal.
  void SetIcon(const QPixmap& icon) { icon_ = icon; }
  void SetPid(uint64_t pid) { pid_ = pid; }

  QPixmap GetPreview() const;
  // Emits PreviewChanged with a copy of the new preview.
  void SetPreview(const QPixmap& preview);
  // Emits SelecteChanged, also when the value stays the same.
  void SetSelected(bool selected);

  // Same id and type.
  bool operator==(const DataItem& other) const { return id_ == other.id_ && type_ == other.type_; }
  bool operator!=(const DataItem& other) const { return !(*this == other); }

 signals:
  void SelecteChanged(bool selected);
  void PreviewChanged(QPixmap preview);

 private:
  const uint64_t id_;
  const Type type_;
  const QString name_;
  QPixmap icon_;
  mutable std::mutex preview_mutex_;
  QPixmap preview_;
  uint64_t pid_ = 0;
  std::atomic<bool> selected_{false};
};
