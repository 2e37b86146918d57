#include "utils/host_identity.h"

#include <openssl/evp.h>

#include <QSysInfo>
#include <QtGlobal>
#include <mutex>
#include <vector>

#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"

namespace utils {
namespace {

std::mutex g_queriesMutex;

HostQueries SystemQueries() {
  return {[] { return QSysInfo::machineHostName(); }, [] { return QSysInfo::machineUniqueId(); }};
}

HostQueries& Queries() {
  static HostQueries queries = SystemQueries();
  return queries;
}

HostQueries CurrentQueries() {
  std::lock_guard<std::mutex> lock(g_queriesMutex);
  return Queries();
}

}  // namespace

HostQueries SetHostQueries(HostQueries queries) {
  HostQueries system = SystemQueries();
  if (!queries.host_name) queries.host_name = system.host_name;
  if (!queries.unique_id) queries.unique_id = system.unique_id;
  std::lock_guard<std::mutex> lock(g_queriesMutex);
  HostQueries previous = Queries();
  Queries() = std::move(queries);
  return previous;
}

}  // namespace utils

namespace {

constexpr int kBlock = 16;

// The first 16 bytes of SHA-256(password); false when the digest fails.
bool DeriveKey(const std::string& password, unsigned char key[kBlock]) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(password.data(), password.size(), digest, &length, EVP_sha256(), nullptr) != 1 || length < 16) {
    return false;
  }
  std::copy(digest, digest + kBlock, key);
  return true;
}

// ECB over whole blocks, no padding; false when the cipher cannot be set up.
bool RunEcb(const unsigned char key[kBlock], bool encrypt, const unsigned char* in, int size, unsigned char* out) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!ctx) return false;
  bool ok = EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) == 1 &&
            EVP_CIPHER_CTX_set_padding(ctx, 0) == 1;
  int written = 0;
  int tail = 0;
  if (ok && size > 0) ok = EVP_CipherUpdate(ctx, out, &written, in, size) == 1;
  if (ok) ok = EVP_CipherFinal_ex(ctx, out + written, &tail) == 1 && written + tail == size;
  EVP_CIPHER_CTX_free(ctx);
  return ok;
}

}  // namespace

std::string GetUserHostName() {
  const auto queries = utils::CurrentQueries();
  QString name = queries.host_name();
  if (name.isEmpty()) name = queries.host_name();
  const std::string result = name.toUtf8().toStdString();
  // The name keys the token cipher: never in the log.
  KVLOGI(utils::kLogTag, "host name: {}", "***");
  return result;
}

std::string GetUserHostUUID() {
  const auto queries = utils::CurrentQueries();
  QByteArray id = queries.unique_id();
  if (id.isEmpty()) id = queries.unique_id();
  KVLOGI(utils::kLogTag, "host id: {}", "***");
  return id.toStdString();
}

QByteArray EncryptString(const std::string& plain, const std::string& password) {
  unsigned char key[kBlock];
  if (!DeriveKey(password, key)) {
    KVLOGE(utils::kLogTag, "SHA256 hashing failed");
    return {};
  }
  const size_t padded = (plain.size() + kBlock - 1) / kBlock * kBlock;
  if (padded > size_t(INT32_MAX)) return {};
  std::vector<unsigned char> buffer(padded, 0);
  std::copy(plain.begin(), plain.end(), buffer.begin());
  QByteArray out(int(padded), '\0');
  if (!RunEcb(key, true, buffer.data(), int(padded), reinterpret_cast<unsigned char*>(out.data()))) {
    KVLOGE(utils::kLogTag, "AES key setup failed");
    return {};
  }
  return out;
}

std::string DecryptString(const QByteArray& cipher, const std::string& password) {
  unsigned char key[kBlock];
  if (!DeriveKey(password, key)) {
    qWarning("SHA256 hashing failed");
    return {};
  }
  if (cipher.size() % kBlock != 0) {
    qWarning("Invalid input length for AES decryption");
    return {};
  }
  std::string out(size_t(cipher.size()), '\0');
  if (!RunEcb(key, false, reinterpret_cast<const unsigned char*>(cipher.constData()), cipher.size(),
              reinterpret_cast<unsigned char*>(out.data()))) {
    qWarning("AES key setup failed");
    return {};
  }
  while (!out.empty() && out.back() == '\0') out.pop_back();
  return out;
}
