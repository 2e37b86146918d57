#include "component/mirror_menu/mirror_list/data_item.h"

DataItem::DataItem(uint64_t id, Type type, const QString& name, QObject* parent)
    : QObject(parent), id_(id), type_(type), name_(name) {}

QPixmap DataItem::GetPreview() const {
  std::lock_guard<std::mutex> lock(preview_mutex_);
  return preview_;
}

void DataItem::SetPreview(const QPixmap& preview) {
  QPixmap copy;
  {
    std::lock_guard<std::mutex> lock(preview_mutex_);
    preview_ = preview;
    copy = preview_;
  }
  emit PreviewChanged(copy);
}

void DataItem::SetSelected(bool selected) {
  selected_.store(selected);
  emit SelecteChanged(selected);
}
