// The logout dialog; for now only its clearing of the local login.
#pragma once

class LogoutDialog {
 public:
  // Empties the stored tokens and the session's token and user, and marks
  // the session logged out. Callable from any thread.
  static void ClearLoginInfo();
};
