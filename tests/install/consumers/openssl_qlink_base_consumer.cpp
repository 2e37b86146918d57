// A program that links both OpenSSL and libqlink_base, whose TLS code exports
// functions of OpenSSL's names under its own version node QLINK_BASE_1. Its
// OpenSSL calls reach OpenSSL; the library's calls and its TLS connection
// (the client core's HTTPS gateway request) reach the library's own code.
// Arguments: the HTTPS address of a TLS server, the CA file of its
// certificate.
#include <dlfcn.h>
#include <openssl/crypto.h>
#include <openssl/sha.h>
#include <openssl/ssl.h>
#include <qlink_base/api.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

// The file name of the object that defines address.
std::string ObjectOf(const void* address) {
  Dl_info info;
  if (!address || !dladdr(address, &info) || !info.dli_fname) return "?";
  const std::string path = info.dli_fname;
  return path.substr(path.rfind('/') + 1);
}

std::mutex g_mutex;
std::condition_variable g_changed;
bool g_has_status = false;
int g_code = 0;
std::string g_text;

void OnStatus(const ms::AppException& exception, const ms::Context&) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_has_status) return;
  g_has_status = true;
  g_code = exception.code;
  g_text = exception.message;
  g_changed.notify_all();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <https address> <CA file>\n", argv[0]);
    return 2;
  }
  // OpenSSL's digest, context and the objects its names resolve to.
  const unsigned char text[] = {'a', 'b', 'c'};
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(text, sizeof text, digest);
  std::printf("sha256=");
  for (unsigned char b : digest) std::printf("%02x", b);
  std::printf("\n");
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  const int min_set = ctx ? SSL_CTX_set_min_proto_version(ctx, TLS1_3_VERSION) : 0;
  std::printf("openssl context=%d min_proto=%s\n", min_set,
              ctx && SSL_CTX_get_min_proto_version(ctx) == TLS1_3_VERSION ? "TLSv1.3" : "?");
  SSL_CTX_free(ctx);
  std::printf("SSL_CTX_new in %s\n", ObjectOf(reinterpret_cast<void*>(&SSL_CTX_new)).c_str());
  std::printf("SHA256 in %s\n", ObjectOf(reinterpret_cast<void*>(&SHA256)).c_str());
  std::printf("SSL_CTX_new@QLINK_BASE_1 in %s\n", ObjectOf(dlvsym(RTLD_DEFAULT, "SSL_CTX_new", "QLINK_BASE_1")).c_str());
  std::string (*get_version)() = &ms::getVersion;
  std::printf("ms::getVersion in %s\n", ObjectOf(reinterpret_cast<void*>(get_version)).c_str());
  std::printf("version=%s\n", ms::getVersion().c_str());

  // The library's TLS: the client core asks the gateway for its route over
  // HTTPS; the server's reply is no route, which the core reports.
  ms::setSslEnable(true);
  ms::setCaFile(argv[2]);
  ms::setStatusCallback(&OnStatus);
  std::printf("init=%d\n", ms::init("consumer-app", 1, 1, 1));
  std::printf("start=%d\n", ms::start(argv[1], "consumer-cid", "consumer-uid", "consumer-token", ""));
  {
    std::unique_lock<std::mutex> lock(g_mutex);
    g_changed.wait_for(lock, std::chrono::seconds(60), [] { return g_has_status; });
    if (g_has_status) {
      std::printf("status=%d %s\n", g_code, g_text.c_str());
    } else {
      std::printf("no status\n");
    }
  }
  std::printf("stop=%d\n", ms::stop());
  std::printf("destroy=%d\n", ms::destroy());
  return 0;
}
