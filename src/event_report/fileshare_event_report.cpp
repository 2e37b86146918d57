#include "event_report/fileshare_event_report.h"

#include "event_report/event_builder.h"

namespace event {

void FileshareEventReport::FileReceive() { ReportPlain("receive_file_sending"); }

void FileshareEventReport::FileSend(int num_of_files, int file_size, const QString& file_format) {
  EventBuilder("send_file")
      .Int("num_of_files", num_of_files)
      .Text("file_fomat", file_format.toStdString())
      .Int("file_size", file_size)
      .Send();
}

void FileshareEventReport::FileSendFail(int file_size, int error_code) {
  EventBuilder("fail_sending_file").Int("file_size", file_size).Int("error_code", error_code).Send();
}

void FileshareEventReport::ReceiverFileRequest(int num_of_files) {
  EventBuilder("receive_file_request").Int("num_of_files", num_of_files).Send();
}

void FileshareEventReport::ReceiverFileFail(int file_size, int error_code) {
  EventBuilder("fail_receive_file").Int("file_size", file_size).Int("error_code", error_code).Send();
}

void FileshareEventReport::OpenFileshare() { ReportPlain("open_file_transfer"); }
void FileshareEventReport::AddFileByClick() { ReportPlain("add_file_by_click"); }

void FileshareEventReport::FileSendSuccess(int file_size, int duration) {
  EventBuilder("success_sending_file").Int("file_size", file_size).Int("duration", duration).Send();
}

void FileshareEventReport::ReceiverFileRefuse() { ReportPlain("refuse_file_sending"); }
void FileshareEventReport::ReveiverFileCancel() { ReportPlain("cancel_receiving_file"); }
void FileshareEventReport::AddFileByDrag() { ReportPlain("add_file_by_drag"); }
void FileshareEventReport::OpenDirectory() { ReportPlain("open_directory"); }

void FileshareEventReport::FileFilter(FileFilterType type, bool /*selected*/) {
  EventBuilder("click_filter").Text("filter_type", GetFileFilterTypeStr(type)).Send();
}

void FileshareEventReport::DeleteFileRecorder() { ReportPlain("delete_file_record"); }

}  // namespace event
