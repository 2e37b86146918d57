#include "event_report/login_event_report.h"

#include "event_report/event_builder.h"

namespace event {

void LoginEventReport::LoginSucess() { ReportPlain("id_login_success"); }
void LoginEventReport::DevCtrlLogin() { ReportPlain("control_login"); }
void LoginEventReport::FileshareLogin() { ReportPlain("file_login"); }
void LoginEventReport::ByomLogin() { ReportPlain("byom_login"); }

}  // namespace event
