// The module's error texts, a message built without a connection and its
// JSON body and request envelope.
#include <qlink_im/im_api.h>
#include <qlink_im/im_common.h>
#include <qlink_im/im_serial.h>

#include <cstdio>

int main() {
  std::printf("argument=%s\n", ms::im::GetErrorMessage(-17).c_str());
  std::printf("unknown=%s\n", ms::im::GetErrorMessage(123456).c_str());
  auto content = ms::im::CreateTextContent("hello");
  std::printf("content=%d\n", content ? 1 : 0);
  const nub::Json::Value body = ms::im::ContentMarshal(content);
  std::printf("text=%s\n", body["text"].asString().c_str());
  const nub::Json::Value pack = ms::im::CreatePack("singleChat", body);
  std::printf("method=%s text=%s\n", pack["method"].asString().c_str(), pack["data"]["text"].asString().c_str());
  return 0;
}
