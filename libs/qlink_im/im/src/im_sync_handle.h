// Where the acknowledged positions of the sync live: in memory, or in the
// user's local store.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/deps/utils/nub_thread.h"

namespace ms {
namespace im {

class BaseConvAck {
 public:
  virtual uint64_t getSingleAck(const std::string& uid) = 0;
  virtual uint64_t getConvAck(int type, const std::string& id) = 0;
  virtual void setSingleAck(const std::string& uid, uint64_t tseq, uint64_t timeMs) = 0;
  virtual void setConvAck(int type, const std::string& id, uint64_t seq, uint64_t timeMs) = 0;
  virtual ~BaseConvAck();
};

class MemConvAck : public BaseConvAck {
 public:
  uint64_t getSingleAck(const std::string& uid) override;
  uint64_t getConvAck(int type, const std::string& id) override;
  void setSingleAck(const std::string& uid, uint64_t tseq, uint64_t timeMs) override;
  void setConvAck(int type, const std::string& id, uint64_t seq, uint64_t timeMs) override;
  ~MemConvAck() override;

 private:
  nub::SpinLock _lock;
  std::map<std::string, uint64_t> _acks;
};

class LocalConvAck : public BaseConvAck {
 public:
  uint64_t getSingleAck(const std::string& uid) override;
  uint64_t getConvAck(int type, const std::string& id) override;
  void setSingleAck(const std::string& uid, uint64_t tseq, uint64_t timeMs) override;
  void setConvAck(int type, const std::string& id, uint64_t seq, uint64_t timeMs) override;
  ~LocalConvAck() override;
};

}  // namespace im
}  // namespace ms
