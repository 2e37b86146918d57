// A connect policy runs the ways of reaching one receiver and reports its
// progress to a listener; every report carries the policy's id so that a
// listener can ignore a policy it has replaced.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "connection/connector/connector_define.h"
#include "connection/device_info.h"

namespace connection {

class IConnectorPolicyListener {
 public:
  // result 0: the session is up; otherwise the error that ended the attempt.
  virtual void OnConnect(int result, int policy_id) = 0;
  virtual void OnStart(int policy_id) = 0;
  virtual void OnStop(int policy_id) = 0;
  // False refuses the step; the policy then ends without an outcome.
  virtual bool OnConnectingStep(int policy_id, StepType step) = 0;
  virtual void OnUpdateConnectMsg(int policy_id, StepType step, std::map<std::string, std::string> message) = 0;

 protected:
  ~IConnectorPolicyListener() = default;
};

class IPromiscuousPolicyListener : public IConnectorPolicyListener {
 public:
  virtual void OnStartBeaconConnect(int policy_id, const DeviceInfo& device) = 0;

 protected:
  ~IPromiscuousPolicyListener() = default;
};

// Created and destroyed through shared pointers of the concrete type.
class IConnectorPolicy {
 public:
  virtual int32_t Init() = 0;
  // Runs the whole attempt on the calling thread.
  virtual bool Start() = 0;
  // Cancels the running connectors from another thread.
  virtual bool Stop() = 0;
  virtual void SetListener(std::shared_ptr<IConnectorPolicyListener> listener) { listener_ = std::move(listener); }
  // Returns whether the policy was already broken.
  virtual bool Break() = 0;
  virtual void SetPromiscuousListener(std::shared_ptr<IPromiscuousPolicyListener> listener) = 0;

  int32_t id() const { return id_; }
  int32_t kind() const { return kind_; }
  uint32_t priority() const { return priority_; }

 protected:
  IConnectorPolicy() : id_(std::rand()) {}
  ~IConnectorPolicy() = default;

  int32_t id_;
  int32_t kind_ = 0;
  uint32_t priority_ = 0;
  std::shared_ptr<IConnectorPolicyListener> listener_;
};

}  // namespace connection
