// The transport feature names a service announces.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace vexa {
namespace byod {

class Features {
 public:
  explicit Features(const std::set<std::string>& features) : features_(features) {}

  // In ascending order.
  std::vector<std::string> GetFeatures() const { return {features_.begin(), features_.end()}; }

 private:
  std::set<std::string> features_;
};

}  // namespace byod
}  // namespace vexa
