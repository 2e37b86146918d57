// A scripted mDNS responder on 127.0.0.1 (ephemeral port), on its own
// thread. It records every query with its source and answers by unicast to
// that source with the scripted datagrams.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "mdns_peer/packet_builder.h"

namespace mdns_peer {

struct ReceivedQuery {
  Bytes data;
  std::string source_ip;
  uint16_t source_port = 0;
};

class MdnsResponder {
 public:
  MdnsResponder();  // throws std::runtime_error when it cannot bind
  ~MdnsResponder();
  MdnsResponder(const MdnsResponder&) = delete;
  MdnsResponder& operator=(const MdnsResponder&) = delete;

  std::string Ip() const { return "127.0.0.1"; }
  uint16_t Port() const;

  // Datagrams sent, in order, in reply to each query (none: silent).
  void SetAnswers(std::vector<Bytes> answers);
  // Only queries from these source addresses are answered (empty: all).
  void AnswerOnly(std::set<std::string> sources);

  std::vector<ReceivedQuery> Queries() const;
  bool WaitForQueries(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace mdns_peer
