// The test receiver's end of a feature service: announced in the handshake
// reply, launched with the client's launch text, stopped when its connection
// ends. An adapter runs any transport service in this role.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexa/context/context.h"
#include "vexa/protocol/i_service.h"

namespace testpeer {

class ReceiverService {
 public:
  virtual ~ReceiverService() = default;

  virtual std::string GetId() const = 0;
  virtual std::string GetPartnerId() const = 0;
  virtual std::string GetVersionName() const { return "R.1.0.0-000000"; }
  virtual std::vector<std::string> GetFeatures() const { return {}; }
  virtual nlohmann::json GetConfigInfo() const { return nullptr; }
  // The client's launch text in, the answer for the client out. Called on
  // the receiver's Core thread; sessionId is the client's uuid.
  virtual std::string Launch(const std::string& sessionId, const vexa::v1::Context& context,
                             const std::string& text) = 0;
  // The connection that launched the service ends.
  virtual void Stop(const std::string& sessionId) = 0;
};

// A plain receiver service: fixed answer, records what it was given.
class SimpleReceiverService : public ReceiverService {
 public:
  SimpleReceiverService(std::string id, std::string partnerId, std::vector<std::string> features = {},
                        std::string answer = R"({"receiver":true})", nlohmann::json config = nullptr);

  std::string GetId() const override { return id_; }
  std::string GetPartnerId() const override { return partner_id_; }
  std::vector<std::string> GetFeatures() const override { return features_; }
  nlohmann::json GetConfigInfo() const override { return config_; }
  std::string Launch(const std::string& sessionId, const vexa::v1::Context& context,
                     const std::string& text) override;
  void Stop(const std::string& sessionId) override;

  // What the receiver handed over, in order.
  std::vector<std::string> LaunchTexts() const;
  std::vector<vexa::v1::Context> Contexts() const;
  int Stops() const;

 private:
  const std::string id_;
  const std::string partner_id_;
  const std::vector<std::string> features_;
  const std::string answer_;
  const nlohmann::json config_;
  mutable std::mutex mutex_;
  std::vector<std::string> texts_;
  std::vector<vexa::v1::Context> contexts_;
  int stops_ = 0;
};

// Runs a transport service as the receiver's end: Launch calls InitSession
// and answers with its text, then SetupSession with the client's text; Stop
// calls Disconnect.
class ServiceAdapter : public ReceiverService {
 public:
  explicit ServiceAdapter(std::shared_ptr<vexa::v1::IService> service);

  std::string GetId() const override { return service_->GetId(); }
  std::string GetPartnerId() const override { return service_->GetPartnerId(); }
  std::string GetVersionName() const override { return service_->GetVersionName(); }
  std::vector<std::string> GetFeatures() const override { return service_->GetFeatures(); }
  nlohmann::json GetConfigInfo() const override { return service_->GetConfigInfo(); }
  std::string Launch(const std::string& sessionId, const vexa::v1::Context& context,
                     const std::string& text) override;
  void Stop(const std::string& sessionId) override;

  // SetupSession's result of the last launch.
  bool LastSetup() const { return last_setup_; }

 private:
  std::shared_ptr<vexa::v1::IService> service_;
  bool last_setup_ = false;
};

}  // namespace testpeer
