// Registered op ids with their Package and DataLock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "usb_interface/package.h"

namespace usb {

class BufferManager {
 public:
  static constexpr uint32_t kMaxRegistered = 500;

  // True when the op id is (or now is) registered; false when more than 500 are.
  bool RegistorId(unsigned op_id);
  bool IsVaildId(unsigned op_id);
  std::shared_ptr<Package> GetPackage(unsigned op_id);
  std::shared_ptr<DataLock> GetDataLock(unsigned op_id);
  void Release(unsigned op_id);
  uint32_t Count();

 private:
  std::mutex mutex_;
  uint32_t count_ = 0;
  std::unordered_map<uint32_t, std::shared_ptr<DataLock>> locks_;
  std::unordered_map<uint32_t, std::shared_ptr<Package>> packages_;
};

}  // namespace usb
