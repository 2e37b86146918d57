#include "component/window_shape.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QEvent>
#include <QGraphicsEffect>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <QX11Info>
#include <QtGlobal>
#include <cstdlib>

namespace component {

namespace {

// The property that coalesces a window's pending fits.
constexpr char kPending[] = "kv_shape_pending";
// A fade may hide the first picture: one more fit after it.
constexpr int kAfterFadeMs = 260;
// The last look for a compositor's stale shadow, on a slow or loaded machine.
constexpr int kLateShadowMs = 1000;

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
  static const xcb_atom_t opacity = OpacityAtom(connection);
  if (opacity != XCB_ATOM_NONE && window->windowOpacity() >= 1.0) {
    const uint32_t opaque = 0xffffffffu;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, opacity, XCB_ATOM_CARDINAL, 32, 1, &opaque);
  }
  xcb_flush(connection);
}

void KeepTranslucentWindowsShaped(QApplication* application) {
  application->installEventFilter(new ShapeFilter(application));
}

}  // namespace component
