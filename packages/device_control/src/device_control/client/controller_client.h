// The device-control service of every transport session: "device_control.client"
// paired with the panel's "device_control.server". One session at a time; its
// controllers live as long as it does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexa/protocol/i_service.h"

namespace vexa {
namespace v1 {
class Executor;
}

namespace ctrl {

class IMicController;
class ISpeakerController;
class ICameraController;
class IMiscController;
class IUdiController;

// The controllers of the current session, for tests.
struct SessionControllers {
  std::string session_id;
  std::shared_ptr<IMicController> mic;
  std::shared_ptr<ISpeakerController> speaker;
  std::shared_ptr<ICameraController> camera;
  std::shared_ptr<IMiscController> misc;
  std::shared_ptr<IUdiController> udi;
};

class ControllerClient : public v1::IService {
 public:
  class ControllerClientImpl;

  explicit ControllerClient(std::shared_ptr<v1::Executor> executor);
  ~ControllerClient() override;
  ControllerClient(const ControllerClient&) = delete;
  ControllerClient& operator=(const ControllerClient&) = delete;

  std::string GetId() const override;
  std::string GetPartnerId() const override;
  std::vector<std::string> GetFeatures() const override;
  nlohmann::json GetConfigInfo() const override;
  std::string GetVersionName() const override;
  std::string InitSession(const std::string& sessionId, const v1::Context& context) override;
  bool SetupSession(const std::string& sessionId, const std::string& config) override;
  void Disconnect(const std::string& sessionId) override;
  void Shutdown() override;

  // For tests only: the current session's controllers (all empty without a
  // session). A test that keeps them keeps them alive past the session.
  SessionControllers GetControllersForTesting();

 private:
  std::shared_ptr<v1::Executor> executor_;
  std::unique_ptr<ControllerClientImpl> impl_;
};

}  // namespace ctrl
}  // namespace vexa
