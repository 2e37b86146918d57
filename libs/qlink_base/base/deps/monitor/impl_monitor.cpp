#include "qlink_base/impl_monitor.h"

#include "base/deps/monitor/m_monitor.h"

namespace mo {
namespace impl {

ImCallAutoStatImpl::ImCallAutoStatImpl(const std::string& name) : stat_(new ImCallAutoStat(name)) {}
ImCallAutoStatImpl::~ImCallAutoStatImpl() { delete stat_; }
void ImCallAutoStatImpl::setResult(int code) {
  if (stat_) stat_->stat()->setSuccess(code == 0);
}

RtcCallAutoStatImpl::RtcCallAutoStatImpl(const std::string& name) : stat_(new RtcCallAutoStat(name)) {}
RtcCallAutoStatImpl::~RtcCallAutoStatImpl() { delete stat_; }
void RtcCallAutoStatImpl::setResult(int code) {
  if (stat_) stat_->stat()->setSuccess(code == 0);
}

PushCallAutoStatImpl::PushCallAutoStatImpl(const std::string& name) : stat_(new PushCallAutoStat(name)) {}
PushCallAutoStatImpl::~PushCallAutoStatImpl() { delete stat_; }
void PushCallAutoStatImpl::setResult(int code) {
  if (stat_) stat_->stat()->setSuccess(code == 0);
}

AutoStatImpl::AutoStatImpl(int type, const std::string& name)
    : stat_(new AutoStat(static_cast<StatType>(type), name)) {
  stat_->incRef();
}
AutoStatImpl::~AutoStatImpl() {
  if (stat_ && stat_->decRef() <= 0) delete stat_;
}
void AutoStatImpl::setResult(int code) {
  if (stat_) stat_->setSuccess(code == 0);
}

}  // namespace impl
}  // namespace mo
