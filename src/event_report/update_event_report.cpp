#include "event_report/update_event_report.h"

#include "event_report/event_builder.h"

namespace event {

void UpdateEventReport::UpdateCacel() { ReportPlain("update_cancel"); }
void UpdateEventReport::UpdateRefuse() { ReportPlain("update_refuse"); }
void UpdateEventReport::UpdatePop() { ReportPlain("update_popup"); }

}  // namespace event
