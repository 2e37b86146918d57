// Starts and ends the client core; prints what it reports.
#include <qlink_base/api.h>

#include <cstdio>

int main() {
  const int init = ms::init("consumer-app", 1, 1, 1);
  std::printf("init=%d appid=%s online=%d\n", init, ms::getAppid().c_str(), ms::isOnline() ? 1 : 0);
  std::printf("version=%s\n", ms::getVersion().c_str());
  std::printf("destroy=%d\n", ms::destroy());
  return 0;
}
