// Arbitrary bytes as a DER certificate to X509_new, and as PEM text to the
// loader (through a memory file). Whatever parses holds consistent lengths,
// and every loaded certificate object parses or is refused cleanly.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/deps/net/net_dalvey.h"

namespace {

void CheckCert(const uint8_t* der, size_t size) {
  // A copy of exactly the input's size, so a read past it is caught.
  std::vector<uint8_t> copy(der, der + size);
  X509* cert = X509_new(copy.data(), static_cast<int>(copy.size()));
  if (!cert) return;
  if (cert->issuer_len > size || cert->subject_len > size || cert->sig_len > size || cert->alt_len > size) std::abort();
  int tag = 0, len = 0;
  const uint8_t* data = nullptr;
  for (int i = 0; X509_dv_alt_name(cert, i, &tag, &data, &len); ++i) {
    if (data < cert->alt_names || data + len > cert->alt_names + cert->alt_len) std::abort();
  }
  if (cert->key_type == 1 && !cert->rsa) std::abort();
  X509_free(cert);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  CheckCert(data, size);
  const int fd = memfd_create("pem", 0);
  if (fd < 0) return 0;
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  char path[64];
  std::snprintf(path, sizeof(path), "/proc/self/fd/%d", fd);
  pem_st* pem = pem_load_types(path, PEM_KIND_CERT | PEM_KIND_PKCS8_KEY | PEM_KIND_RSA_KEY);
  if (pem) {
    uint32_t total = 0;
    for (uint16_t i = 0; i < pem->count; ++i) {
      total += pem->objs[i].len;
      if (pem->objs[i].kind == PEM_KIND_CERT) CheckCert(pem->objs[i].data, pem->objs[i].len);
    }
    if (total != pem->total || pem->count > pem->capacity) std::abort();
    pem_free(pem);
  }
  close(fd);
  return 0;
}
