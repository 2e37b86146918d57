// Analytics of signing in.
#pragma once

namespace event {

class LoginEventReport {
 public:
  LoginEventReport() {}
  void LoginSucess();
  void DevCtrlLogin();
  void FileshareLogin();
  void ByomLogin();
};

}  // namespace event
