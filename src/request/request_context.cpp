#include "request/request_context.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "kvlog/log_fmt.h"
#include "request/component/dns/dns_requester.h"
#include "request/component/http/ovx_http_requester/ovx_http_requester.h"
#include "request/component/http/qt_http_requester/qt_http_requester.h"
#include "request/qstring_formatter.h"
#include "utils/log_tag.h"
#include "utils/thread_pool/thread_pool.h"

namespace request {

RequestContext::RequestContext()
    : thread_pool(std::make_shared<utils::ThreadPool>(0, 5)), dns_requester(std::make_shared<DnsRequester>()) {
  const QString pimpl = qEnvironmentVariable("OVX_HTTP_PIMPL");
  KVLOGI(utils::kLogTag, "env OVX_HTTP_PIMPL: {}", pimpl);
  if (pimpl == "qt") {
    // Made from the concrete type: the interface's destructor is not virtual.
    http_requester = QSharedPointer<QtHttpRequester>(new QtHttpRequester(thread_pool, dns_requester, nullptr));
  } else {
    http_requester = QSharedPointer<OvxHttpRequester>(new OvxHttpRequester(thread_pool, dns_requester));
  }
}

RequestContext::~RequestContext() {
  dns_requester.reset();
  thread_pool.reset();
  http_requester.reset();
}

void RequestContext::Stop() {
  dns_requester->Stop();
  http_requester->Close();
}

}  // namespace request
