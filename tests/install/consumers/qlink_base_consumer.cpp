// Starts and ends the client core; prints what it reports, also as a JSON
// document of the library's JSON type. It also uses SQLite itself: the
// header it is given must be SQLite's own, of the library it links.
#include <qlink_base/api.h>
#include <qlink_base/nub_json.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>

int main() {
  const int init = ms::init("consumer-app", 1, 1, 1);
  std::printf("init=%d appid=%s online=%d\n", init, ms::getAppid().c_str(), ms::isOnline() ? 1 : 0);
  std::printf("version=%s\n", ms::getVersion().c_str());
  nub::Json::Value status(nub::Json::objectValue);
  status["init"] = init;
  status["version"] = ms::getVersion();
  nub::Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  std::printf("json=%s\n", nub::Json::writeString(writer, status).c_str());
  if (std::strcmp(SQLITE_VERSION, sqlite3_libversion()) == 0) {
    std::printf("sqlite header=library\n");
  } else {
    std::printf("sqlite header %s, library %s\n", SQLITE_VERSION, sqlite3_libversion());
  }
  std::printf("destroy=%d\n", ms::destroy());
  return 0;
}
