// Building the uploaded JSON record from the base description and a report.
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "bugreport/data/report_info.h"

namespace bugreport {

// The known property keys; every other key is also listed under "extra".
const std::set<std::string>& default_key();

// Compact text, keys in byte order, UTF-8 kept raw; throws on invalid UTF-8.
std::string DumpCompact(const nlohmann::json& value);

nlohmann::json MakeBaseRecord(const BaseInfo& info);
// The record to upload; an empty object when the properties cannot be read.
nlohmann::json BuildRecord(const nlohmann::json& base, const ReportInfo& info);

}  // namespace bugreport

namespace bugreport {

// Reads "id" from the record upload's reply: 0 with the id (empty when
// missing), or kInvalidData when the reply is not an object with a string id.
int ReadReportId(const std::string& body, std::string* id);

// The id as one URL path segment (RFC 3986 unreserved characters kept).
std::string EncodePathSegment(const std::string& segment);

}  // namespace bugreport
