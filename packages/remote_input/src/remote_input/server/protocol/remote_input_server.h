// The Mac side of remote input as a transport feature service: one session
// per transport session, all feeding one data processor and multicaster and
// so one set of held touches and keys and one list of sinks. Start and Stop
// run the exchange with every session's panel; the listener hears the
// outcome on the executor's External unit.
#pragma once

#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "remote_input/server/data/data_sink.h"
#include "remote_input/server/protocol/server_session.h"
#include "vexa/protocol/i_service.h"

namespace vexa {
namespace v1 {
class Executor;
}  // namespace v1

namespace ril {

class RemoteInputServer : public v1::IService {
 public:
  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnStart(bool started) = 0;
    virtual void OnStop() = 0;
    virtual void OnError(std::error_code ec) = 0;
  };
  using IServerListener = IListener;

  RemoteInputServer(std::shared_ptr<v1::Executor> executor, std::vector<std::shared_ptr<IDataSink>> sinks,
                    SessionSettings settings = {});
  ~RemoteInputServer() override;
  RemoteInputServer(const RemoteInputServer&) = delete;
  RemoteInputServer& operator=(const RemoteInputServer&) = delete;

  std::string GetId() const override;
  std::string GetPartnerId() const override;
  std::vector<std::string> GetFeatures() const override;
  nlohmann::json GetConfigInfo() const override;
  std::string GetVersionName() const override;
  std::string InitSession(const std::string& sessionId, const v1::Context& context) override;
  bool SetupSession(const std::string& sessionId, const std::string& config) override;
  void Disconnect(const std::string& sessionId) override;
  void Shutdown() override;

  // An empty listener keeps the current one.
  void SetListener(std::shared_ptr<IListener> listener);
  void Start();
  void Stop();
  bool HasStarted() const;

  class RemoteInputServerImpl;

 private:
  std::shared_ptr<v1::Executor> executor_;
  std::unique_ptr<RemoteInputServerImpl> impl_;
};

}  // namespace ril
}  // namespace vexa
