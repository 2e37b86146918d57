#include "utils/network_tools.h"

#include "orrin/utils/network/tcp_probe.h"
#include "utils/log_tag.h"

namespace utils {

int NetworkTools::CheckIpAndPortReach(const std::string& ip, uint16_t port, ProtocolType type, int timeoutMs) {
  if (type != TCP) return kvs::utils::kTcpProbeFailed;
  return CheckIpAndPortReachForTcp(ip, port, timeoutMs);
}

int NetworkTools::CheckIpAndPortReachForTcp(const std::string& ip, uint16_t port, int timeoutMs) {
  kvs::utils::TcpProbeLog log;
  log.tag = kLogTag;
  log.exception_as_warning = true;
  log.connect_error_line = false;
  return kvs::utils::ProbeTcp(ip, port, timeoutMs, log);
}

}  // namespace utils
