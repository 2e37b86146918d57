// Common elements of two lists, sorted and without duplicates.
#pragma once

#include <algorithm>
#include <iterator>
#include <set>

namespace vexa {

template <typename List>
List Intersection(const List& a, const List& b) {
  using Value = typename List::value_type;
  const std::set<Value> left(a.begin(), a.end());
  const std::set<Value> right(b.begin(), b.end());
  List out;
  std::set_intersection(left.begin(), left.end(), right.begin(), right.end(), std::back_inserter(out));
  return out;
}

}  // namespace vexa
