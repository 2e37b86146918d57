// The module's error texts and a message built without a connection.
#include <qlink_im/im_api.h>
#include <qlink_im/im_common.h>

#include <cstdio>

int main() {
  std::printf("argument=%s\n", ms::im::GetErrorMessage(-17).c_str());
  std::printf("unknown=%s\n", ms::im::GetErrorMessage(123456).c_str());
  auto content = ms::im::CreateTextContent("hello");
  std::printf("content=%d\n", content ? 1 : 0);
  return 0;
}
