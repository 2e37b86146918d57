// The token cipher against the openssl tool, and the host queries.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/log_file.h"
#include "testsupport/network_namespace.h"
#include "testsupport/temp_dir.h"
#include "utils/host_identity.h"

namespace {

std::string Hex(const QByteArray& bytes) { return bytes.toHex().toStdString(); }

// openssl's AES-128-ECB of the zero-padded text, keyed like the cipher.
std::string OpensslCipher(const std::string& text, const std::string& password) {
  testsupport::TempDir dir("cipher");
  const std::string pw = dir.path() + "/pw";
  const std::string in = dir.path() + "/in";
  const std::string out = dir.path() + "/out";
  std::ofstream(pw, std::ios::binary) << password;
  std::string padded = text;
  padded.resize((text.size() + 15) / 16 * 16, '\0');
  std::ofstream(in, std::ios::binary) << padded;
  std::string digest = testsupport::Shell("openssl dgst -sha256 -r " + pw);
  if (digest.rfind("ERR", 0) == 0 || digest.size() < 32) return "openssl dgst failed: " + digest;
  const std::string key = digest.substr(0, 32);
  const std::string r = testsupport::Shell("openssl enc -aes-128-ecb -nopad -K " + key + " -in " + in + " -out " + out);
  if (r.rfind("ERR", 0) == 0) return "openssl enc failed: " + r;
  std::ifstream f(out, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return Hex(QByteArray::fromStdString(bytes));
}

TEST(TokenCipherTest, Table) {
  const std::string password = "4c4c4544-0042-3510-8052-b2c04f4e3332";
  struct Row {
    std::string text;
    int size;
    std::string back;  // what decrypting gives
  };
  const Row rows[] = {
      {"", 0, ""},
      {std::string(16, 'a'), 16, std::string(16, 'a')},
      {std::string(17, 'b'), 32, std::string(17, 'b')},
      {"eyJhbGciOiJIUzI1NiJ9.token", 32, "eyJhbGciOiJIUzI1NiJ9.token"},
      {std::string("ends in zeros\0\0", 15), 16, "ends in zeros"},
      {std::string("\0inner\0zero", 11), 16, std::string("\0inner\0zero", 11)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(Hex(QByteArray::fromStdString(r.text)));
    const QByteArray cipher = EncryptString(r.text, password);
    EXPECT_EQ(cipher.size(), r.size);
    EXPECT_EQ(DecryptString(cipher, password), r.back);
    EXPECT_EQ(EncryptString(r.text, password), cipher);
  }
  // Equal plain blocks give equal cipher blocks (no chaining).
  const QByteArray twice = EncryptString(std::string(16, 'x') + std::string(16, 'x'), password);
  ASSERT_EQ(twice.size(), 32);
  EXPECT_EQ(twice.left(16), twice.mid(16));
  EXPECT_NE(EncryptString("secret", password), EncryptString("secret", "another password"));
}

TEST(TokenCipherTest, MatchesOpenssl) {
  const std::vector<std::string> passwords{"4c4c4544-0042-3510-8052-b2c04f4e3332", "kv-test-host.local"};
  const std::vector<std::string> texts{"a", std::string(16, 'k'),
                                       "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.refresh-token"};
  for (const auto& password : passwords) {
    for (const auto& text : texts) {
      SCOPED_TRACE(password + " / " + text);
      EXPECT_EQ(Hex(EncryptString(text, password)), OpensslCipher(text, password));
    }
  }
}

std::vector<std::string>* g_warnings = nullptr;

void Capture(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtWarningMsg && g_warnings) g_warnings->push_back(text.toStdString());
}

TEST(TokenCipherTest, WrongLengthWarnsOnQtsChannel) {
  std::vector<std::string> warnings;
  g_warnings = &warnings;
  auto previous = qInstallMessageHandler(Capture);
  EXPECT_EQ(DecryptString(QByteArray(15, 'z'), "pw"), "");
  EXPECT_EQ(DecryptString(QByteArray(), "pw"), "");
  qInstallMessageHandler(previous);
  g_warnings = nullptr;
  EXPECT_EQ(warnings, std::vector<std::string>{"Invalid input length for AES decryption"});
}

TEST(HostIdentityTest, EmptyFirstAnswerIsAskedOnceMore) {
  int names = 0;
  int ids = 0;
  auto previous = utils::SetHostQueries(
      {[&] { return ++names == 1 ? QString() : QString("secret-host-name"); },
       [&] { return ++ids == 1 ? QByteArray() : QByteArray("secret-machine-id"); }});
  EXPECT_EQ(GetUserHostName(), "secret-host-name");
  EXPECT_EQ(GetUserHostUUID(), "secret-machine-id");
  EXPECT_EQ(names, 2);
  EXPECT_EQ(ids, 2);
  // A first answer that is not empty is taken.
  EXPECT_EQ(GetUserHostName(), "secret-host-name");
  EXPECT_EQ(names, 3);
  utils::SetHostQueries({[] { return QString(); }, [] { return QByteArray(); }});
  EXPECT_EQ(GetUserHostName(), "");
  EXPECT_EQ(GetUserHostUUID(), "");
  utils::SetHostQueries(previous);
  EXPECT_EQ(testsupport::GrepOwnLog("secret-").size(), 0u);
  EXPECT_EQ(testsupport::GrepOwnLog("host name: ***").size(), 3u);
  EXPECT_EQ(testsupport::GrepOwnLog("host id: ***").size(), 2u);
}

}  // namespace
