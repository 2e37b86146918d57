// The update service's check: one GET "/api/v1/update" per query, sent only
// once the service's host has resolved, and the fields of the last answer.
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <string>

class DnsResolver;
class QNetworkReply;

// The members of one check answer, read in this order.
struct UpdateAnswer {
  QString name;
  QString version_code;
  QString download_url;
  QString file_md5;
  bool has_update = false;
  QString update_desc;
  bool force_update = false;
  QString policy_id;
  bool policy_id_read = false;  // the answer was read to its end
};

// Reads body into answer member by member, stopping at the first that is
// missing or of another type (earlier members keep their new values). Empty
// when every member was read, else the reason.
std::string ReadUpdateAnswer(const QByteArray& body, UpdateAnswer& answer);

// The hardware address of the first up, running, non-loopback interface; "".
QString GetMacAddress();

class UpdateInfo : public QObject {
  Q_OBJECT

 public:
  explicit UpdateInfo(QObject* parent = nullptr);
  ~UpdateInfo() override;

  // One query, waiting in a nested event loop; true when the service
  // answered without a network error. A call while a query waits sends
  // nothing and returns false.
  bool FetchUpdateInfo();
  // Always true.
  bool ParseInfo(const QByteArray& body);

  bool NeedToUpdate() const;
  bool IsForceUpdate() const { return answer_.force_update; }
  QString GetDownloadUrl() const { return answer_.download_url; }
  QString GetFileMd5() const { return answer_.file_md5; }
  QString GetUpdateDescription() const { return answer_.update_desc; }

 private:
  void OnResolvered(const QString& url, const QString& ip, int port);

  bool resolved_ = false;
  DnsResolver* resolver_ = nullptr;
  QNetworkAccessManager manager_;
  QNetworkReply* reply_ = nullptr;
  UpdateAnswer answer_;
  bool querying_ = false;
};
