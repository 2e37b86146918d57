// Accepts files the receiver offers.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "orrin/listener/file_receiver_listener.h"

class FileReceiverService : public QObject, public kvs::IFileReceiverListener {
  Q_OBJECT

 public:
  using FileInfos = std::vector<kvs::utils::FileInfo>;

  explicit FileReceiverService(QObject* parent = nullptr);

  void OnInitSuccess(std::shared_ptr<kvs::FileReceiverManager> manager) override;
  void OnAcceptRequest(const std::vector<kvs::utils::FileInfo>& files) override { emit AcceptRequest(files); }
  void OnProgressUpdated(const std::string& path, double progress) override {
    emit ProgressUpdated(QString::fromStdString(path), progress);
  }
  void OnStateChanged(const std::string& path, kvs::utils::TransferState state, const std::string& text) override {
    emit StateChanged(QString::fromStdString(path), static_cast<int>(state), QString::fromStdString(text));
  }
  void OnError(const std::string& path, int code) override { emit Errored(QString::fromStdString(path), code); }
  using kvs::IFileReceiverListener::OnError;
  void OnStarted() override { emit Started(); }
  void OnStopped() override { emit Stopped(); }

  void Accept(const std::vector<std::string>& names);
  void Cancel(const std::vector<std::string>& names);
  void SetSaveDir(const std::string& dir);

 signals:
  void AcceptRequest(FileReceiverService::FileInfos fileinfos);
  void ProgressUpdated(QString filepath, double progress);
  void StateChanged(QString filepath, int state, QString path);
  void Errored(QString filepath, int err_code);
  void Started();
  void Stopped();
  void InitSuccess();

 private:
  std::shared_ptr<kvs::FileReceiverManager> manager_;
};

Q_DECLARE_METATYPE(FileReceiverService::FileInfos)
