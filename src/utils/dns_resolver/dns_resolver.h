// Resolves the host of a service URL in the background on a thread of its
// own ("dns_resolver"), retrying failed look-ups until one succeeds or the
// resolver is stopped, and reports the first address with a signal.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <thread>

class DnsResolver : public QObject {
  Q_OBJECT

 public:
  struct Timing {
    unsigned retry_ms = 2000;     // pause before a failed look-up is tried again
    unsigned retry_step_ms = 30;  // the pause ends this soon after Stop
    unsigned join_wait_ms = 50;   // destruction waits this long for the thread
  };

  explicit DnsResolver(QObject* parent = nullptr);
  DnsResolver(QObject* parent, const Timing& timing);
  ~DnsResolver() override;
  DnsResolver(const DnsResolver&) = delete;
  DnsResolver& operator=(const DnsResolver&) = delete;

  // Starts one resolution and returns at once.
  void Resolve(const QString& url);
  // Ends pending look-ups and retries; no way back. Does not wait.
  void Stop();

 signals:
  // Emitted on the resolver thread; url as given to Resolve.
  void Resolvered(const QString& url, const QString& ip, int port);

 public:
  struct State;

 private:
  std::shared_ptr<State> state_;
  std::thread thread_;
};
