// The account dialogs' world: a test cloud serving the account service's
// defaults on loopback, the account origins pointed at it, a request context,
// and a logged-in session holding the cloud's token.
#pragma once

#include <memory>

#include "cloud_peer/account_routes.h"
#include "cloud_peer/test_cloud.h"
#include "request/request_context.h"

namespace dialogtest {

class AccountCloud {
 public:
  AccountCloud();
  ~AccountCloud();

  cloud_peer::TestCloud& cloud() { return cloud_; }
  std::shared_ptr<request::RequestContext> context() const { return context_; }

 private:
  cloud_peer::TestCloud cloud_;
  std::shared_ptr<request::RequestContext> context_;
};

// Logged in with access token AT1, refresh token RT1, user "user-7".
void LogInWithCloudToken();

// Writes the file into the application-data folder.
void WriteAppDataFile(const char* name, const std::string& text);

}  // namespace dialogtest
