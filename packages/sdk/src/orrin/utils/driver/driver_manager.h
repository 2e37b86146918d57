// The guard that installs the virtual speaker and camera drivers, when they
// are missing or outdated, right before a connect.
#pragma once

#include <memory>

namespace kvs::utils {

class DriverManager {
 public:
  DriverManager();
  ~DriverManager();
  DriverManager(const DriverManager&) = delete;
  DriverManager& operator=(const DriverManager&) = delete;

  // Blocks for the whole installation. A call while another one installs
  // returns at once.
  void InstallDriverIfNeed();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kvs::utils
