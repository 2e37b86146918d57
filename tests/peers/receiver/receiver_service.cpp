#include "receiver/receiver_service.h"

#include <utility>

namespace testpeer {

SimpleReceiverService::SimpleReceiverService(std::string id, std::string partnerId, std::vector<std::string> features,
                                             std::string answer, nlohmann::json config)
    : id_(std::move(id)),
      partner_id_(std::move(partnerId)),
      features_(std::move(features)),
      answer_(std::move(answer)),
      config_(std::move(config)) {}

std::string SimpleReceiverService::Launch(const std::string&, const vexa::v1::Context& context,
                                          const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  texts_.push_back(text);
  contexts_.push_back(context);
  return answer_;
}

void SimpleReceiverService::Stop(const std::string&) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++stops_;
}

std::vector<std::string> SimpleReceiverService::LaunchTexts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return texts_;
}

std::vector<vexa::v1::Context> SimpleReceiverService::Contexts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return contexts_;
}

int SimpleReceiverService::Stops() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stops_;
}

ServiceAdapter::ServiceAdapter(std::shared_ptr<vexa::v1::IService> service) : service_(std::move(service)) {}

std::string ServiceAdapter::Launch(const std::string& sessionId, const vexa::v1::Context& context,
                                   const std::string& text) {
  std::string answer = service_->InitSession(sessionId, context);
  last_setup_ = service_->SetupSession(sessionId, text);
  return answer;
}

void ServiceAdapter::Stop(const std::string& sessionId) { service_->Disconnect(sessionId); }

}  // namespace testpeer
