// Sends files to the receiver.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "orrin/listener/file_sender_listener.h"

class FileSenderService : public QObject, public kvs::IFileSenderListener {
  Q_OBJECT

 public:
  explicit FileSenderService(QObject* parent = nullptr) : QObject(parent) {}

  void OnInitSuccess(std::shared_ptr<kvs::FileSenderManager> manager) override;
  void OnAcceptConfirmed(const std::vector<std::string>& paths) override { emit AcceptConfirmed(paths); }
  void OnProgressUpdated(const std::string& path, double progress) override {
    emit ProgressUpdated(QString::fromStdString(path), progress);
  }
  void OnStateChanged(const std::string& path, kvs::utils::TransferState state) override {
    emit StateChanged(QString::fromStdString(path), static_cast<int>(state));
  }
  void OnError(const std::string& path, int code) override { emit Errored(QString::fromStdString(path), code); }
  using kvs::IFileSenderListener::OnError;
  void OnStarted() override { emit Started(); }
  void OnStopped() override { emit Stopped(); }

  void SendFiles(const std::vector<std::string>& paths);
  void Cancel(const std::vector<std::string>& paths);
  bool IsReceiverSupport();

 signals:
  void AcceptConfirmed(std::vector<std::string> accepted_filepaths);
  void ProgressUpdated(QString filepath, double progress);
  void StateChanged(QString filepath, int state);
  void Errored(QString filepath, int err_code);
  void Started();
  void Stopped();
  void InitSuccess();

 private:
  std::shared_ptr<kvs::FileSenderManager> manager_;
};

// " a; b;" for the paths a and b: the log form of a path list.
std::string JoinPathsForLog(const std::vector<std::string>& paths);
