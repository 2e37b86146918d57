// Default answers of the account service's paths on the test cloud.
#pragma once

#include <string>

#include "cloud_peer/test_cloud.h"

namespace cloud_peer {

// The user reply: "userId" u1, "mobile" 13812345678, empty "displayName",
// "avatar" a.png, and a company A1 of identity type 1.
std::string DefaultUserReply();

// The teams reply: a to d, of identity types 0, 1, 0, 1.
std::string DefaultTeamsReply();

// Session "S1"; login and refresh tokens AT1/RT1 for 7200 s; logout, captcha
// and choice code 200; the user reply; teams a to d of types 0, 1, 0, 1.
void ServeAccountDefaults(TestCloud& cloud);

}  // namespace cloud_peer
