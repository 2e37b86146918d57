// The host values that key the account tokens' cipher, and the cipher:
// AES-128-ECB with zero padding, the key being the first 16 bytes of the
// password's SHA-256.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <string>

// The machine's host name in UTF-8 (asked twice when the first answer is empty).
std::string GetUserHostName();
// The machine's unique id (asked twice when the first answer is empty).
std::string GetUserHostUUID();

QByteArray EncryptString(const std::string& plain, const std::string& password);
// Trailing zero bytes are dropped; "" for a ciphertext whose length is not a
// multiple of 16.
std::string DecryptString(const QByteArray& cipher, const std::string& password);

namespace utils {

// Where the host queries ask; tests replace the system's answers.
struct HostQueries {
  std::function<QString()> host_name;
  std::function<QByteArray()> unique_id;
};
// Installs the queries (an empty member keeps the system's) and returns the previous ones.
HostQueries SetHostQueries(HostQueries queries);

}  // namespace utils
