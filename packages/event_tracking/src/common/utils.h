// URL and sleep helpers of the analytics package.
#pragma once

#include <functional>
#include <string>

namespace tracking::utils {

// Drops 8 characters after a leading "https", else 7 after "http"; "://" is
// not checked.
std::string RemoveProtocolStr(const std::string& url);
// RemoveProtocolStr, cut before the first "/"; a ":port" stays.
std::string GetHost(const std::string& url);
// The start matching "http(s)://[-.\w]+(:\d+)?", else "[-.\w]+(:\d+)?", else "".
std::string GetOrigin(const std::string& url);
// What follows GetOrigin; the whole text when no origin matches.
std::string GetPathname(const std::string& url);
// "https" when the text starts with it, else "http".
std::string GetProtocol(const std::string& url);

void MySleep(unsigned int ms);
// Up to total_ms in steps (0 counts as 10), asking the predicate before each
// step; a total not above the step is one sleep without asking.
void SafeSleep(unsigned int total_ms, unsigned int step_ms, const std::function<bool()>& stop);

}  // namespace tracking::utils
