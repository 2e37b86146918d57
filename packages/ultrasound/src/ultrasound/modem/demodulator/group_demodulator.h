// Packet groups: a payload split over several packets of an inner modem.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "ultrasound/modem/demodulator/demodulator.h"

namespace ultrasound {

class Combinator {
 public:
  Combinator(int total_bits, int per_size);
  // The group payload when this packet completed a group, else empty.
  std::vector<bool> AddBits(const std::vector<bool>& bits);
  bool AllReceived() const;
  std::vector<bool> Parse();

  int index_len() const { return index_len_; }
  int group_size() const { return group_size_; }

 private:
  std::map<int, std::vector<bool>> packets_;
  int total_bits_;
  int per_size_;
  int index_len_ = 0;
  int group_size_ = 0;
};

class GroupDemodulator : public IDemodulator {
 public:
  GroupDemodulator(std::unique_ptr<IDemodulator>&& inner, int total_bits, int per_size);
  GroupDemodulator(const GroupDemodulator&) = delete;
  GroupDemodulator& operator=(const GroupDemodulator&) = delete;
  void Feed(const short* samples, int count) override;

  IDemodulator& inner() { return *inner_; }
  int total_bits() const { return total_bits_; }
  int per_size() const { return per_size_; }

 private:
  std::unique_ptr<IDemodulator> inner_;
  int total_bits_;
  int per_size_;
  Combinator combinator_;
};

}  // namespace ultrasound
