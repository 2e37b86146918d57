// The one process-wide owner of the HID transport's parts.
#pragma once

#include <memory>

namespace usb {

class HostUsbController;
class HostUsbSender;
class HostUsbReceiver;
class BufferManager;
class SocketManager;
class UsbReceiverDispatch;
class SyncReceiver;
class AsyncReceiver;

class Mediator {
 public:
  // Created on first call; destroyed at process exit.
  static Mediator* GetInstance();

  HostUsbSender* GetSender() { return sender_.get(); }
  HostUsbReceiver* GetReceiver() { return receiver_.get(); }
  HostUsbController* GetController() { return controller_.get(); }
  BufferManager* GetBufferManager() { return buffer_manager_.get(); }
  SocketManager* GetSocketManager() { return socket_manager_.get(); }
  SyncReceiver* GetSyncReceiver() { return sync_receiver_.get(); }
  UsbReceiverDispatch* GetReceiverDispatch() { return dispatch_.get(); }
  AsyncReceiver* GetAsyncReceiver() { return async_receiver_.get(); }

  ~Mediator();

 private:
  Mediator();

  std::unique_ptr<HostUsbController> controller_;
  std::unique_ptr<HostUsbSender> sender_;
  std::unique_ptr<HostUsbReceiver> receiver_;
  std::unique_ptr<BufferManager> buffer_manager_;
  std::unique_ptr<SocketManager> socket_manager_;
  std::unique_ptr<UsbReceiverDispatch> dispatch_;
  std::unique_ptr<SyncReceiver> sync_receiver_;
  std::unique_ptr<AsyncReceiver> async_receiver_;
};

}  // namespace usb
