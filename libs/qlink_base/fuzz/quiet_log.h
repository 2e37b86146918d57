#pragma once
// A log callback that drops every line: fuzz runs print nothing.
namespace qlink_fuzz {

inline void Quiet(const char*, int, const char*, int, const char*) {}

}  // namespace qlink_fuzz
