#include "utils/app_switches.h"

#include <QMetaType>
#include <cstdint>
#include <string>
#include <vector>

#include "data_center/link_session_data.h"
#include "kvlog/log_fmt.h"
#include "request/request_define.h"
#include "utils/log_tag.h"

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace utils {

void InitCppMeteType() {
  qRegisterMetaType<std::string>("std::string");
  qRegisterMetaType<std::vector<std::string>>("std::vector<std::string>");
  qRegisterMetaType<request::ReqErrCode>("request::ReqErrCode");
  qRegisterMetaType<uint32_t>("uint32_t");
  qRegisterMetaType<LoginStatus>("LoginStatus");
}

void SetSystemAutoSleep(bool enable) { KVLOGI(kLogTag, "SetSystemAutoSleep: {}", enable); }

void SetExitFlag() {}

}  // namespace utils
