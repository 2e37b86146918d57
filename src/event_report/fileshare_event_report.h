// Analytics of sending and receiving files.
#pragma once

#include <QString>

#include "event_report/event_define.h"

namespace event {

class FileshareEventReport {
 public:
  FileshareEventReport() {}
  void FileReceive();
  void FileSend(int num_of_files, int file_size, const QString& file_format);
  void FileSendFail(int file_size, int error_code);
  void ReceiverFileRequest(int num_of_files);
  void ReceiverFileFail(int file_size, int error_code);
  void OpenFileshare();
  void AddFileByClick();
  void FileSendSuccess(int file_size, int duration);
  void ReceiverFileRefuse();
  void ReveiverFileCancel();
  void AddFileByDrag();
  void OpenDirectory();
  // The selection state is not sent.
  void FileFilter(FileFilterType type, bool selected);
  void DeleteFileRecorder();
};

}  // namespace event
