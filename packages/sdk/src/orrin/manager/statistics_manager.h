// The application's handle of the statistics feature.
#pragma once

#include <memory>

namespace kvs {

class StatisticsObj;

class StatisticsManager {
 public:
  explicit StatisticsManager(const std::shared_ptr<StatisticsObj>& object);
  // Starts the measurements while the object lives.
  void Start();

 private:
  std::weak_ptr<StatisticsObj> object_;
};

}  // namespace kvs
