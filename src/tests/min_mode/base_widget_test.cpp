// The mini-mode pages' base and the tooltip cards' base: the fade-in at every
// show and the meta-object interface the bar relies on.
#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>

#include "min_mode/base_widget.h"
#include "min_mode/tooltips/priority_tooltip_widget.h"

namespace {

qreal Opacity(QWidget* w) {
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
  return effect ? effect->opacity() : -1.0;
}

// The signals a class declares itself, as "name(types)".
QStringList OwnSignals(const QMetaObject& mo) {
  QStringList out;
  for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
    const QMetaMethod m = mo.method(i);
    if (m.methodType() == QMetaMethod::Signal) out << QString::fromLatin1(m.methodSignature());
  }
  return out;
}

TEST(BaseWidgetTest, FadesInAtEveryShowWithoutMoving) {
  QWidget parent;
  parent.resize(300, 200);
  auto* page = new BaseWidget(&parent);
  page->setGeometry(10, 40, 100, 50);
  EXPECT_DOUBLE_EQ(Opacity(page), 0.0);
  EXPECT_TRUE(page->controller_.isNull());
  parent.show();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Opacity(page) > 0.989; }, 10000));
    EXPECT_NEAR(Opacity(page), 0.99, 1e-9);
    EXPECT_EQ(page->pos(), QPoint(10, 40));
    page->hide();
    page->show();
    // A new show starts from transparent again.
    EXPECT_LT(Opacity(page), 0.5);
  }
}

TEST(PriorityTooltipWidgetTest, MetaObjectInterface) {
  struct Case {
    const QMetaObject* mo;
    const char* name;
    const QMetaObject* base;
    QStringList own_signals;
  };
  const Case cases[] = {
      {&BaseWidget::staticMetaObject, "BaseWidget", &QWidget::staticMetaObject, {"ControllerChange()"}},
      {&PriorityTooltipWidget::staticMetaObject, "PriorityTooltipWidget", &QWidget::staticMetaObject,
       {"priorityChange()"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.mo->className(), c.name);
    EXPECT_EQ(c.mo->superClass(), c.base);
    EXPECT_EQ(OwnSignals(*c.mo), c.own_signals);
    EXPECT_EQ(c.mo->propertyCount(), c.mo->propertyOffset());
  }
  PriorityTooltipWidget card;
  QSignalSpy spy(&card, &PriorityTooltipWidget::priorityChange);
  card.priority = -99;
  emit card.priorityChange();
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(card.priority, -99);
}

}  // namespace
