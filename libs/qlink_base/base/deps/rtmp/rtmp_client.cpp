#include "base/deps/rtmp/rtmp_client.h"

std::map<int, nub::RcVar<net::ClientHandler>>& rtmpMap() {
  static std::map<int, nub::RcVar<net::ClientHandler>> clients;
  return clients;
}

namespace rtmp {

const std::map<int, std::string> _errMap = {
    {0, "success."},
    {-2000, "invalid rtmp url."},
    {-2001, "rtmp client already started."},
    {-2002, "create tcp client failed."},
    {-2003, "tcp connection not established now."},
    {-2004, "handshake has not been finished."},
    {-2005, "connectApp has not been finished."},
    {-2006, "createStream has not been finished."},
    {-2007, "connect rtmp server failed."},
    {-2008, "build flv video failed."},
    {-209, "build flv audio failed."},
    {-2010, "send rtmp message failed."},
    {-2011, "do connect app failed."},
    {-2012, "do create stream failed."},
    {-2013, "rtmp client play failed."},
    {-2014, "rtmp client publish failed."},
    {-2015, "rtmp client is not playing now."},
    {-2017, "rtmp client set chunksize started."},
    {-2018, "unknown media type."},
    {-2019, "invalid flv tag."},
    {-2020, "send stream failed."},
    {-2022, "error rtmp client mode."},
    {-2023, "can not do seek now."},
    {-2024, "request param error."},
    {-3001, "timeout."},
};

std::string GetErrorMsg(int code) {
  auto it = _errMap.find(code);
  return it == _errMap.end() ? "unknown error." : it->second;
}

std::string PrintStatus(int status) {
  switch (status) {
    case 1:
      return "status: C0";
    case 2:
      return "status: C1";
    case 3:
      return "status: C2";
    case 4:
      return "status: HANDSHAKED";
    case 5:
      return "status: APPCONNECTED";
    case 6:
      return "status: STREAMCREATED";
    case 7:
      return "status: PLAY";
    case 8:
      return "status: PAUSE";
    case 9:
      return "status: PUBLISH";
    case 20:
      return "status: CLOSE";
    default:
      return "status: UNKNOWN";
  }
}

}  // namespace rtmp
