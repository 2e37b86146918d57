#include "main_window/blocked_close.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QTimer>
#include <QX11Info>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

unsigned Intern(const char* name) {
  xcb_connection_t* connection = QX11Info::connection();
  if (!connection) return 0;
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (!reply) return 0;
  const unsigned atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

BlockedCloseFilter::BlockedCloseFilter(QWidget* window, std::function<void()> on_close)
    : window_(window), on_close_(std::move(on_close)) {
  if (!QX11Info::isPlatformX11()) return;
  protocols_ = Intern("WM_PROTOCOLS");
  delete_window_ = Intern("WM_DELETE_WINDOW");
  if (auto* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
}

BlockedCloseFilter::~BlockedCloseFilter() {
  if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool BlockedCloseFilter::nativeEventFilter(const QByteArray& event_type, void* message, long* /*result*/) {
  if (event_type != "xcb_generic_event_t" || !message || !window_ || protocols_ == 0) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  xcb_client_message_event_t client;
  static_assert(sizeof client == offsetof(xcb_generic_event_t, full_sequence));
  std::memcpy(&client, message, sizeof client);
  if (client.format != 32 || client.type != protocols_ || client.data.data32[0] != delete_window_) return false;
  if (!window_->testAttribute(Qt::WA_WState_Created) || client.window != window_->winId()) return false;
  // Unblocked, Qt makes the close event itself.
  if (!QApplication::activeModalWidget()) return false;
  QTimer::singleShot(0, window_, on_close_);
  return true;
}
