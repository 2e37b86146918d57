// Host names to IPv4 addresses (network order; 0xFFFFFFFF when none):
// dotted text directly, other names through a process-wide cache refreshed
// by short-lived resolver threads, with a fallback table of fixed addresses.
#pragma once

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "qlink_base/nub_thread.h"

namespace net {

// Digits and dots, each dot after at least one digit, exactly 3 dots.
bool isIP(const char* text);
unsigned int gethostbyname(const std::string& host);

// One cached name; records live until the process ends.
class Hostent {
 public:
  explicit Hostent(const std::string& host);
  virtual ~Hostent();
  Hostent(const Hostent&) = delete;
  Hostent& operator=(const Hostent&) = delete;

  // The address, refreshed first when older than 600 s: the caller that
  // starts a resolver waits for it at most waitMs.
  unsigned int getIPV4(int waitMs);
  // A resolver's result; a failure stores 0xFFFFFFFF too.
  void setIPV4(int address, bool ok);

  class Worker : public nub::Thread {
   public:
    explicit Worker(Hostent* host) : host_(host) {}
    ~Worker() override;
    void run() override;

   private:
    Hostent* host_;
  };

  // Resolver threads started and ended in this process.
  static unsigned long resolverStarts();
  static unsigned long resolverEnds();
  // Source of the wall-clock seconds (null: time()). Defined in the
  // test-hook library only.
  static void setTimeSource(time_t (*now)());

 private:
  unsigned int address_;
  time_t updated_;
  std::string host_;
  bool resolving_;
  nub::Condition cond_;
};

class LocalDNS {
 public:
  // The cached resolution of a name (no dotted-text test).
  static unsigned int gethostbyname(const std::string& host);
  // How long a lookup that starts a resolver waits for it (1000 ms).
  static void setWaitMs(int ms);
};

class Static {
 public:
  // An address of the table, rotating through a host's list with a counter
  // shared by all hosts; 0xFFFFFFFF for a host not in it.
  static unsigned int getipbyname(const std::string& host);
  // Fills the table (empty as shipped) with host names and their dotted
  // addresses. Only the first call takes effect; returns whether this one did.
  static bool setHosts(const std::map<std::string, std::vector<std::string>>& hosts);
};

}  // namespace net
