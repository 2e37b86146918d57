// URL text rules: take URLs apart and put them together. Not a URL parser;
// a URL without a scheme is taken as an http URL.
#pragma once

#include <string>

namespace ovx_http {

bool IsValid(const std::string& url);
std::string GetOrigin(const std::string& url);
std::string GetHost(const std::string& url);
std::string GetProtocol(const std::string& url);
bool IsIpHost(const std::string& host);
std::string GetPathAndSearch(const std::string& url, bool allow_empty);
std::string GetPathAndSearch(const std::string& url);
std::string GetPathname(const std::string& url, bool allow_empty);
std::string GetPathname(const std::string& url);
std::string GetUrlParams(const std::string& url);
std::string JoinPath(const std::string& url, const std::string& path);
std::string JoinParams(const std::string& url, const std::string& params);
std::string GetVersionName();

}  // namespace ovx_http
