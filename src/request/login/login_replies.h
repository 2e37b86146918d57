// Reading of the account service's replies, apart from storing them: each
// function throws (JSON library exceptions) where the reply is unusable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data_center/link_session_data.h"

namespace request {
namespace login_reply {

// "data" as the session id; "code" is not read.
std::string ReadSession(const std::string& body);

// The reply's "code" (an integer).
int ReadCode(const std::string& body);

// "data" of a login or refresh reply; the expiry is now_s plus "expiresIn",
// saturated at the largest signed 64-bit value.
LinkSessionToken ReadToken(const std::string& body, int64_t now_s);

struct UserReply {
  int code = 0;
  std::shared_ptr<LinkSessionUser> user;  // null when code is not 200
  std::shared_ptr<LinkSessionTeam> team;  // null when the company is unreadable
  // The unit failures, in order, as (level, line); level 'W' or 'E'.
  std::vector<std::pair<char, std::string>> logs;
};
// Throws where "code", "data", "userId" or "mobile" is unusable.
UserReply ReadUser(const std::string& body);

struct TeamsReply {
  int code = 0;
  std::vector<std::shared_ptr<LinkSessionTeam>> teams;  // identity type 1 first
  std::vector<std::string> logs;  // elements left out
};
// Throws where the body, "code" or the "data" array is unusable.
TeamsReply ReadTeams(const std::string& body);

// "138****5678"; "123****" for 3 to 6 characters; shorter ones unchanged.
std::string MaskMobile(const std::string& mobile);

// A log-safe text of an exception of the reading: a parse error shows only
// where it happened, since its message may quote the body.
std::string ErrorText(const std::exception& e);

}  // namespace login_reply
}  // namespace request
