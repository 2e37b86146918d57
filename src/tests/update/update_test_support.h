// Self-update cases: each runs in a child with fresh home, data, config and
// cache folders, a Qt application, its own update configuration and the
// update origin pointed at a test cloud started in that child.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "cloud_peer/test_cloud.h"

namespace updatetest {

constexpr char kCheckPath[] = "/api/v1/update";
constexpr char kFilePath[] = "/files/ZentorShare.dmg";

// The folders of one case; they outlive the children that share them.
class Folders {
 public:
  Folders();
  ~Folders();
  const std::string& root() const;
  std::map<std::string, std::optional<std::string>> Env() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs body in a child with the folders' environment (a fresh set when none
// is given) and a QCoreApplication named "corvane_update".
void InChild(const std::function<void()>& body, const Folders* folders = nullptr);
// The same inside a fresh network and mount namespace; skips when none can
// be made.
void InNamespaces(const std::function<void()>& body);

// Points the update origin at the cloud, with its CA file when asked (the
// HTTPS variant); before anything reads the origins.
void UseCloud(const cloud_peer::TestCloud& cloud, bool with_ca = true);
// Writes {"appName":"ZentorShare","appKey":key,"version":version} to a file
// of the child and gives it to AppInfo.
void UseConfig(const std::string& key = "k1", const std::string& version = "R.1.2.3");

size_t Lines(const std::string& text);
// Polls pred while the thread's events are handled.
bool WaitQt(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10));
// Waits until the update host has been reported resolved.
bool WaitResolved();

// A check answer with every member; fields replace members by name, an
// empty value (nullopt) drops the member. Values are JSON texts.
std::string Answer(const std::map<std::string, std::optional<std::string>>& fields = {});

// 'size' bytes of random data.
std::string RandomBytes(size_t size);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);
// "md5sum" and "cmp" as the outside judges.
std::string Md5sumOf(const std::string& path);
bool SameFiles(const std::string& a, const std::string& b);

}  // namespace updatetest
