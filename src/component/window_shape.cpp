#include "component/window_shape.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QGraphicsEffect>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <QX11Info>
#include <QtGlobal>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace component {

namespace {

// The property that coalesces a window's pending fits.
constexpr char kPending[] = "kv_shape_pending";
// A fade may hide the first picture: one more fit after it.
constexpr int kAfterFadeMs = 260;
// The last look for a compositor's stale shadow, on a slow or loaded machine.
constexpr int kLateShadowMs = 1000;
// How long a window's first paint waits for the compositor to listen to its
// frame (longer on a loaded machine), and how often it looks.
constexpr int kFrameListenMs = 200;
constexpr auto kFrameListenStep = std::chrono::microseconds(500);

xcb_atom_t OpacityAtom(xcb_connection_t* connection) {
  static const char kName[] = "_NET_WM_WINDOW_OPACITY";
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof(kName) - 1, kName), nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

bool Translucent(const QWidget* w) {
  return w->isWindow() && w->testAttribute(Qt::WA_TranslucentBackground) && !w->testAttribute(Qt::WA_DontShowOnScreen);
}

void SetOpaque(xcb_connection_t* connection, xcb_window_t window) {
  static const xcb_atom_t opacity = OpacityAtom(connection);
  if (opacity == XCB_ATOM_NONE) return;
  const uint32_t opaque = 0xffffffffu;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, opacity, XCB_ATOM_CARDINAL, 32, 1, &opaque);
}

// The child of the root that holds a window: itself, or a window manager's
// frame; none when the window is gone.
xcb_window_t TopLevelOf(xcb_connection_t* connection, xcb_window_t window) {
  for (;;) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (!tree) return XCB_WINDOW_NONE;
    const xcb_window_t parent = tree->parent;
    const xcb_window_t root = tree->root;
    std::free(tree);
    if (parent == root) return window;
    if (parent == XCB_WINDOW_NONE) return XCB_WINDOW_NONE;
    window = parent;
  }
}

xcb_window_t SelectionOwner(xcb_connection_t* connection, const QByteArray& name) {
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
  if (!atom) return XCB_WINDOW_NONE;
  const xcb_atom_t selection = atom->atom;
  std::free(atom);
  if (selection == XCB_ATOM_NONE) return XCB_WINDOW_NONE;
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
  if (!owner) return XCB_WINDOW_NONE;
  const xcb_window_t window = owner->owner;
  std::free(owner);
  return window;
}

// Whether a window manager runs and a compositor of another program draws
// its frames; a compositing window manager draws its own frames as it likes.
bool CompositorBesideWindowManager(xcb_connection_t* connection) {
  const QByteArray screen = QByteArray::number(QX11Info::appScreen());
  const xcb_window_t manager = SelectionOwner(connection, "WM_S" + screen);
  const xcb_window_t compositor = SelectionOwner(connection, "_NET_WM_CM_S" + screen);
  if (manager == XCB_WINDOW_NONE || compositor == XCB_WINDOW_NONE) return false;
  // The server gives each client the same mask for the ids it makes.
  const uint32_t client_bits = ~xcb_get_setup(connection)->resource_id_mask;
  return (manager & client_bits) != (compositor & client_bits);
}

// Whether some client listens to the window's property changes.
bool PropertiesWatched(xcb_connection_t* connection, xcb_window_t window) {
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
  if (!attributes) return false;
  const bool watched = (attributes->all_event_masks & XCB_EVENT_MASK_PROPERTY_CHANGE) != 0;
  std::free(attributes);
  return watched;
}

// Under a window manager the compositor draws the manager's frame of a
// window, not the window: it made the frame's shadow while the manager
// placed the frame, before the map, and keeps it (DropStaleShadow). The
// window's own requests reach the frame too late for its first paint, so
// the opacity property goes onto the frame itself, once the frame has
// mapped and the compositor listens to its properties, and before the
// window first paints: the compositor draws nothing of a window before its
// first paint, and so never the stale shadow.
class FrameShadowDrop : public QAbstractNativeEventFilter {
 public:
  // The window's next map, once; nothing when no window manager frames it.
  void Expect(xcb_window_t window) {
    expected_.insert(window, XCB_WINDOW_NONE);
    if (!installed_) {
      QCoreApplication::instance()->installNativeEventFilter(this);
      installed_ = true;
    }
  }

  bool nativeEventFilter(const QByteArray& type, void* message, long* result) override {
    Q_UNUSED(result);
    if (expected_.isEmpty() || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7f;
    if (kind == XCB_REPARENT_NOTIFY) {
      const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
      if (reparent->event != reparent->window || !expected_.contains(reparent->window)) return false;
      xcb_connection_t* connection = QX11Info::connection();
      const xcb_window_t top = TopLevelOf(connection, reparent->parent);
      const xcb_window_t none = XCB_WINDOW_NONE;
      expected_.insert(reparent->window, top == reparent->window ? none : top);
    } else if (kind == XCB_EXPOSE) {
      const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
      const auto it = expected_.constFind(expose->window);
      if (it == expected_.constEnd()) return false;
      const xcb_window_t frame = it.value();
      expected_.remove(expose->window);
      if (frame != XCB_WINDOW_NONE) DropOnFrame(frame);
    } else if (kind == XCB_DESTROY_NOTIFY) {
      expected_.remove(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
    }
    return false;
  }

 private:
  static void DropOnFrame(xcb_window_t frame) {
    xcb_connection_t* connection = QX11Info::connection();
    // The compositor starts listening when it sees the frame map, a moment
    // after the window manager mapped it.
    QElapsedTimer waited;
    waited.start();
    while (!PropertiesWatched(connection, frame) && waited.elapsed() < kFrameListenMs) {
      std::this_thread::sleep_for(kFrameListenStep);
    }
    SetOpaque(connection, frame);
    xcb_flush(connection);
  }

  // Each window shown and not yet exposed, with the frame it maps in.
  QHash<xcb_window_t, xcb_window_t> expected_;
  bool installed_ = false;
};

FrameShadowDrop& FrameDrop() {
  static FrameShadowDrop* drop = new FrameShadowDrop;
  return *drop;
}

void FitSoon(QWidget* window, int delay_ms) {
  if (window->property(kPending).toBool() && delay_ms == 0) return;
  if (delay_ms == 0) window->setProperty(kPending, true);
  QTimer::singleShot(delay_ms, window, [w = QPointer<QWidget>(window), delay_ms] {
    if (!w) return;
    if (delay_ms == 0) w->setProperty(kPending, false);
    if (w->isVisible()) FitWindowShape(w);
  });
}

class ShapeFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Resize) && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      if (Translucent(w)) {
        // Before the window maps, so that no black frame flashes.
        if (type == QEvent::Show) {
          FitWindowShape(w);
          // In a window manager's frame: on the frame, before the first paint.
          if (w->windowOpacity() >= 1.0 && w->testAttribute(Qt::WA_WState_Created) && CompositingRunning() &&
              CompositorBesideWindowManager(QX11Info::connection())) {
            FrameDrop().Expect(static_cast<xcb_window_t>(w->winId()));
          }
          FitSoon(w, kAfterFadeMs);
          // The map request goes out right after this event; a window
          // manager maps its frame later still, and the compositor listens
          // to the frame's properties only once it has seen that map.
          for (int delay_ms : {0, kAfterFadeMs, kLateShadowMs}) {
            QTimer::singleShot(delay_ms, w, [w = QPointer<QWidget>(w)] {
              if (w && w->isVisible()) DropStaleShadow(w);
            });
          }
        } else {
          FitSoon(w, 0);
        }
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

bool CompositingRunning() { return QX11Info::isPlatformX11() && QX11Info::isCompositingManagerRunning(); }

QRegion OpaqueRegion(const QImage& picture) {
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  // Row by row, left to right: already the bands QRegion keeps, so the runs
  // go in at once instead of one union each.
  QVector<QRect> runs;
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    int x = 0;
    while (x < argb.width()) {
      while (x < argb.width() && qAlpha(line[x]) < 128) ++x;
      const int start = x;
      while (x < argb.width() && qAlpha(line[x]) >= 128) ++x;
      if (x > start) runs.append(QRect(start, y, x - start, 1));
    }
  }
  QRegion region;
  if (!runs.isEmpty()) region.setRects(runs.constData(), runs.size());
  return region;
}

void FitWindowShape(QWidget* window) {
  if (!window || !Translucent(window)) return;
  if (!QX11Info::isPlatformX11() || CompositingRunning()) {
    if (!window->mask().isEmpty()) window->clearMask();
    return;
  }
  QImage picture(window->size(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  // Without the graphics effects: Qt renders a child that carries one (the
  // frames' shadows, the fades) at the window's origin, and neither a shadow
  // nor a fade changes which pixels the window paints opaque.
  QList<QGraphicsEffect*> disabled;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->graphicsEffect() && w->graphicsEffect()->isEnabled()) disabled << w->graphicsEffect();
  }
  if (window->graphicsEffect() && window->graphicsEffect()->isEnabled()) disabled << window->graphicsEffect();
  for (QGraphicsEffect* e : disabled) e->setEnabled(false);
  // Child by child: the window's own render is clipped to the mask it has.
  for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child->isWindow() || child->isHidden()) continue;
    child->render(&picture, child->pos(), QRegion(child->rect()), QWidget::DrawChildren);
  }
  for (QGraphicsEffect* e : disabled) e->setEnabled(true);
  const QRegion shape = OpaqueRegion(picture);
  // A picture still faded out says nothing of the shape: the next fit decides.
  if (shape.isEmpty()) return;
  if (shape != window->mask()) window->setMask(shape);
}

void DropStaleShadow(QWidget* window) {
  if (!window || !Translucent(window) || !window->testAttribute(Qt::WA_WState_Created) || !CompositingRunning()) return;
  xcb_connection_t* connection = QX11Info::connection();
  if (!connection) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  // The width Qt asked for last, not the server's: a window manager may not
  // have applied that request yet, and back must not undo it.
  const int native = qRound(window->width() * window->devicePixelRatioF());
  if (native <= 0) return;
  const auto width = static_cast<uint32_t>(native);
  // One pixel wider and back, in one go: the compositor sees two size
  // changes after the map; the window ends at the size Qt gave it.
  const uint32_t wider = width + 1;
  xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_WIDTH, &wider);
  xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_WIDTH, &width);
  // A window manager keeps a fixed-size window's frame at its size; it copies
  // the opacity property to the frame, and a change of it makes the
  // compositor drop the shadow too. Fully opaque, what no property means
  // (kept: the window manager reads it when it gets to the change); left
  // alone when Qt set an opacity of its own.
  if (window->windowOpacity() >= 1.0) SetOpaque(connection, id);
  xcb_flush(connection);
}

void KeepTranslucentWindowsShaped(QApplication* application) {
  application->installEventFilter(new ShapeFilter(application));
}

}  // namespace component
