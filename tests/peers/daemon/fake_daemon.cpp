// The helper daemon stand-in: serves the daemon's interface on 127.0.0.1
// until it is ended, answering each method as the command line says and
// writing every connection and call to a record file.
//
//   fake_helper_daemon [--port N] [--record FILE] [--answer METHOD=KIND[:MESSAGE[:CODE]]]...
//
// KIND: ok (the default), session (the daemon's refusal with MESSAGE and
// CODE), application (an application exception with MESSAGE), close (the
// connection is closed unanswered), hang (never answers).
// Without --port it listens on the daemon's own port and, when that is
// taken, stays up without serving; with --port a taken port ends it with 3.
#include <signal.h>
#include <unistd.h>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/server/TThreadedServer.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/TServerSocket.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ThriftIPCInterface.h"

namespace {

using apache::thrift::TProcessor;
using apache::thrift::protocol::TBinaryProtocolFactory;
using apache::thrift::protocol::TProtocol;
using apache::thrift::server::TServerEventHandler;
using apache::thrift::server::TThreadedServer;
using apache::thrift::transport::TBufferedTransportFactory;
using apache::thrift::transport::TServerSocket;
using apache::thrift::transport::TTransportException;
using namespace ipc::session;

struct Answer {
  std::string kind = "ok";
  std::string message;
  int code = 0;
};

class Record {
 public:
  explicit Record(const std::string& path) {
    if (!path.empty()) out_.open(path, std::ios::app);
  }
  // One line of tab-separated fields.
  void Write(const std::vector<std::string>& fields) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!out_) return;
    for (size_t i = 0; i < fields.size(); ++i) out_ << (i ? "\t" : "") << fields[i];
    out_ << "\n";
    out_.flush();
  }

 private:
  std::mutex mutex_;
  std::ofstream out_;
};

class Handler : public ThriftIPCInterfaceIf {
 public:
  Handler(std::map<std::string, Answer> answers, Record* record) : answers_(std::move(answers)), record_(record) {}

  void Ping() override { Call("Ping", nullptr, {}); }
  void InstallAudioDriver(const ThriftSessionTokens& t) override { Call("InstallAudioDriver", &t, {}); }
  void ResetAudioDriver(const ThriftSessionTokens& t) override { Call("ResetAudioDriver", &t, {}); }
  void InstallCameraDriver(const ThriftSessionTokens& t) override { Call("InstallCameraDriver", &t, {}); }
  void UnInstallCameraDriver(const ThriftSessionTokens& t) override { Call("UnInstallCameraDriver", &t, {}); }
  void EnableService(const ThriftSessionTokens& t, const std::string& name, const std::string& args) override {
    Call("EnableService", &t, {name, args});
  }
  void DisableService(const ThriftSessionTokens& t, const std::string& name, const std::string& args) override {
    Call("DisableService", &t, {name, args});
  }
  void EnableDriver(const ThriftSessionTokens& t, const std::string& name) override {
    Call("EnableDriver", &t, {name});
  }
  void DisableDriver(const ThriftSessionTokens& t, const std::string& name) override {
    Call("DisableDriver", &t, {name});
  }

 private:
  void Call(const std::string& method, const ThriftSessionTokens* tokens, std::vector<std::string> args) {
    std::vector<std::string> fields{"call", method};
    if (tokens) {
      fields.push_back(tokens->uuid);
      fields.push_back(tokens->version);
    }
    fields.insert(fields.end(), args.begin(), args.end());
    record_->Write(fields);
    auto it = answers_.find(method);
    if (it == answers_.end()) return;
    if (it->second.kind == "session") {
      ThriftSessionException e;
      e.message = it->second.message;
      e.err_code = static_cast<ThriftSessionErrorCode::type>(it->second.code);
      throw e;
    }
    if (it->second.kind == "application") throw std::runtime_error(it->second.message);
  }

  std::map<std::string, Answer> answers_;
  Record* record_;
};

// Closes or stalls a call before the handler sees it.
class Processor : public ThriftIPCInterfaceProcessor {
 public:
  Processor(std::shared_ptr<ThriftIPCInterfaceIf> handler, std::map<std::string, Answer> answers)
      : ThriftIPCInterfaceProcessor(std::move(handler)), answers_(std::move(answers)) {}

 protected:
  bool dispatchCall(TProtocol* in, TProtocol* out, const std::string& name, int32_t seqid, void* context) override {
    auto it = answers_.find(name);
    if (it != answers_.end() && it->second.kind == "close") {
      throw TTransportException(TTransportException::END_OF_FILE, "closed unanswered");
    }
    if (it != answers_.end() && it->second.kind == "hang") {
      for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    return ThriftIPCInterfaceProcessor::dispatchCall(in, out, name, seqid, context);
  }

 private:
  std::map<std::string, Answer> answers_;
};

class Connections : public TServerEventHandler {
 public:
  explicit Connections(Record* record) : record_(record) {}
  void* createContext(std::shared_ptr<TProtocol>, std::shared_ptr<TProtocol>) override {
    record_->Write({"connect"});
    return nullptr;
  }

 private:
  Record* record_;
};

bool ParseAnswer(const std::string& text, std::map<std::string, Answer>& answers) {
  auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  Answer answer;
  std::string rest = text.substr(eq + 1);
  auto colon = rest.find(':');
  answer.kind = rest.substr(0, colon);
  if (colon != std::string::npos) {
    rest = rest.substr(colon + 1);
    auto last = rest.rfind(':');
    answer.message = rest.substr(0, last);
    if (last != std::string::npos) answer.code = std::atoi(rest.c_str() + last + 1);
  }
  answers[text.substr(0, eq)] = answer;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 46101;
  bool port_given = false;
  std::string record_path;
  std::map<std::string, Answer> answers;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool has_value = i + 1 < argc;
    if (arg == "--port" && has_value) {
      port = std::atoi(argv[++i]);
      port_given = true;
    } else if (arg == "--record" && has_value) {
      record_path = argv[++i];
    } else if (arg == "--answer" && has_value && ParseAnswer(argv[i + 1], answers)) {
      ++i;
    } else {
      std::fprintf(stderr, "unknown argument: %s\n", arg.c_str());
      return 2;
    }
  }
  std::printf("daemon started, pid %d\n", int(::getpid()));
  std::fflush(stdout);

  Record record(record_path);
  auto handler = std::make_shared<Handler>(answers, &record);
  auto server = std::make_shared<TThreadedServer>(std::make_shared<Processor>(handler, answers),
                                                  std::make_shared<TServerSocket>("127.0.0.1", port),
                                                  std::make_shared<TBufferedTransportFactory>(),
                                                  std::make_shared<TBinaryProtocolFactory>());
  server->setServerEventHandler(std::make_shared<Connections>(&record));
  try {
    server->serve();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannot serve on port %d: %s\n", port, e.what());
    if (port_given) return 3;
  }
  for (;;) ::pause();
}
