// Analytics of using the receiver's camera and microphone on the Mac.
#pragma once

namespace event {

class ShareDeivceEventReport {
 public:
  ShareDeivceEventReport() {}
  void StartVirtualCamera();
  void StartVirtualMic();
  void StartAllVirtualDevice();
  void StopAllVirtualDevice();
  void StartVirtualCameraResult(int result_code);
  void StartVirtualMicResult(int result_code);
  void StopVirtualCamera();
  void StopVirtualMic();
};

}  // namespace event
