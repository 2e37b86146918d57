// Blocking HTTP requests over pooled connections: GET, POST, PUT and DELETE
// with text or map headers, text, JSON or form bodies, and text or JSON
// responses.
#pragma once

#include <map>
#include <string>

#include "base/deps/http/http_pool.h"
#include "qlink_base/nub_json.h"

namespace ms {
namespace ehttp {

typedef std::map<std::string, std::string> HttpMap;
typedef HttpRsp<std::string> HttpStrRsp;
typedef HttpRsp<nub::Json::Value> HttpJsonRsp;

class HttpClient {
 public:
  // Each returns the value it stored.
  static int SetPoolSize(int n);  // n when positive, else 64
  static int SetExpire(int n);    // n when not negative, else 10; 0 turns reuse off
  static int SetTimeout(int n);   // n when not negative, else 3000
  // The CA file that new HTTPS connections trust; empty: the system bundle.
  static std::string SetCaFile(const std::string& path);

  // timeout: ms for this request when positive, else the connection's own.
  static bool Get(const std::string& url, HttpStrRsp& rsp, int timeout = 0);
  static bool Get(const std::string& url, const std::string& headers, HttpStrRsp& rsp, int timeout = 0);
  static bool Get(const std::string& url, const HttpMap& headers, HttpStrRsp& rsp, int timeout = 0);
  static bool Get(const std::string& url, HttpJsonRsp& rsp, int timeout = 0);
  static bool Get(const std::string& url, const std::string& headers, HttpJsonRsp& rsp, int timeout = 0);
  static bool Get(const std::string& url, const HttpMap& headers, HttpJsonRsp& rsp, int timeout = 0);

  static bool Post(const std::string& url, HttpStrRsp& rsp, int timeout = 0);
  static bool Post(const std::string& url, const std::string& headers, const std::string& body, HttpStrRsp& rsp,
                   int timeout = 0);
  static bool Post(const std::string& url, const HttpMap& headers, const std::string& body, HttpStrRsp& rsp,
                   int timeout = 0);
  static bool Post(const std::string& url, const HttpMap& headers, const nub::Json::Value& body, HttpStrRsp& rsp,
                   int timeout = 0);
  static bool Post(const std::string& url, const HttpMap& headers, const HttpMap& params, HttpStrRsp& rsp,
                   int timeout = 0);
  static bool Post(const std::string& url, HttpJsonRsp& rsp, int timeout = 0);
  static bool Post(const std::string& url, const std::string& headers, const std::string& body, HttpJsonRsp& rsp,
                   int timeout = 0);
  static bool Post(const std::string& url, const HttpMap& headers, const std::string& body, HttpJsonRsp& rsp,
                   int timeout = 0);
  static bool Post(const std::string& url, const HttpMap& headers, const nub::Json::Value& body, HttpJsonRsp& rsp,
                   int timeout = 0);
  static bool Post(const std::string& url, const HttpMap& headers, const HttpMap& params, HttpJsonRsp& rsp,
                   int timeout = 0);

  static bool Put(const std::string& url, HttpStrRsp& rsp, int timeout = 0);
  static bool Put(const std::string& url, const std::string& headers, const std::string& body, HttpStrRsp& rsp,
                  int timeout = 0);
  static bool Put(const std::string& url, const HttpMap& headers, const std::string& body, HttpStrRsp& rsp,
                  int timeout = 0);
  static bool Put(const std::string& url, const HttpMap& headers, const nub::Json::Value& body, HttpStrRsp& rsp,
                  int timeout = 0);
  static bool Put(const std::string& url, const HttpMap& headers, const HttpMap& params, HttpStrRsp& rsp,
                  int timeout = 0);
  static bool Put(const std::string& url, HttpJsonRsp& rsp, int timeout = 0);
  static bool Put(const std::string& url, const std::string& headers, const std::string& body, HttpJsonRsp& rsp,
                  int timeout = 0);
  static bool Put(const std::string& url, const HttpMap& headers, const std::string& body, HttpJsonRsp& rsp,
                  int timeout = 0);
  static bool Put(const std::string& url, const HttpMap& headers, const nub::Json::Value& body, HttpJsonRsp& rsp,
                  int timeout = 0);
  static bool Put(const std::string& url, const HttpMap& headers, const HttpMap& params, HttpJsonRsp& rsp,
                  int timeout = 0);

  static bool Delete(const std::string& url, HttpStrRsp& rsp, int timeout = 0);
  static bool Delete(const std::string& url, const std::string& headers, const std::string& body, HttpStrRsp& rsp,
                     int timeout = 0);
  static bool Delete(const std::string& url, const HttpMap& headers, HttpStrRsp& rsp, int timeout = 0);
  static bool Delete(const std::string& url, const HttpMap& headers, const std::string& body, HttpStrRsp& rsp,
                     int timeout = 0);
  static bool Delete(const std::string& url, const HttpMap& headers, const nub::Json::Value& body, HttpStrRsp& rsp,
                     int timeout = 0);
  static bool Delete(const std::string& url, const HttpMap& headers, const HttpMap& params, HttpStrRsp& rsp,
                     int timeout = 0);

  // "name: value" lines in key order; an entry whose name or value holds CR
  // or LF is left out (the map request overloads refuse it with 2).
  static std::string MakeHeaderString(const HttpMap& headers);
  // name=value pairs joined by "&", form-encoded (a blank becomes "+").
  static std::string MakeParamString(const HttpMap& params);
  // True when the text is JSON (comments allowed) holding an object.
  static bool JsonParse(const std::string& text, nub::Json::Value& value);

 private:
  static bool Request(int method, const std::string& url, const std::string& headers, const std::string& body,
                      HttpStrRsp& rsp, int timeout);
  static bool MapRequest(int method, const std::string& url, const HttpMap& headers, const std::string& body,
                         HttpStrRsp& rsp, int timeout);
  static bool JsonResult(bool ok, bool copy_always, const HttpStrRsp& raw, HttpJsonRsp& rsp);
};

}  // namespace ehttp
}  // namespace ms
