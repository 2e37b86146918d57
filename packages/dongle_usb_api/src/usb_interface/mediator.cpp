#include "usb_interface/mediator.h"

#include "platform/hid_device.h"
#include "usb_interface/async_receiver.h"
#include "usb_interface/buffer_manager.h"
#include "usb_interface/host_usb_controller.h"
#include "usb_interface/host_usb_receiver.h"
#include "usb_interface/host_usb_sender.h"
#include "usb_interface/socket_manager.h"
#include "usb_interface/sync_receiver.h"
#include "usb_interface/usb_receiver_dispatch.h"

namespace usb {

Mediator* Mediator::GetInstance() {
  static Mediator instance;
  return &instance;
}

Mediator::Mediator() {
  controller_ = std::make_unique<HostUsbController>(platform::CreateHidLink());
  buffer_manager_ = std::make_unique<BufferManager>();
  sender_ = std::make_unique<HostUsbSender>(controller_.get(), buffer_manager_.get());
  receiver_ = std::make_unique<HostUsbReceiver>();
  socket_manager_ = std::make_unique<SocketManager>(buffer_manager_.get());
  dispatch_ = std::make_unique<UsbReceiverDispatch>();
  sync_receiver_ = std::make_unique<SyncReceiver>(buffer_manager_.get());
  async_receiver_ = std::make_unique<AsyncReceiver>(dispatch_.get());

  SyncReceiver* sync = sync_receiver_.get();
  dispatch_->SetSyncReportCallback(
      [sync](unsigned op_id, uint8_t* payload, unsigned total, uint8_t last) { sync->OnReport(op_id, payload, total, last); });
  UsbReceiverDispatch* dispatch = dispatch_.get();
  receiver_->RegisterReportCallback(
      [dispatch](unsigned op_id, uint8_t* payload, unsigned total, uint8_t last) {
        dispatch->OnReport(op_id, payload, total, last);
      });
  HostUsbReceiver* receiver = receiver_.get();
  controller_->RegisterRecvReportCallback([receiver](uint8_t* report, unsigned length) {
    receiver->OnUsbReport(report, length);
  });
}

Mediator::~Mediator() {
  // No report may reach the parts below once they go.
  controller_->Stop();
  async_receiver_.reset();
  sync_receiver_.reset();
  dispatch_.reset();
  socket_manager_.reset();
  receiver_.reset();
  sender_.reset();
  buffer_manager_.reset();
  controller_.reset();
}

}  // namespace usb
