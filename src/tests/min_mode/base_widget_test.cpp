// The mini-mode pages' base and the tooltip cards' base: the fade-in at every
// show and the meta-object interface the bar relies on.
#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>

#include "component/movable_widget.h"
#include "min_mode/base_widget.h"
#include "min_mode/expend_toolsbar_button/expend_toolsbar_button.h"
#include "min_mode/tooltips/back_guide_tooltip.h"
#include "min_mode/tooltips/dkvxs_install_toolstip.h"
#include "min_mode/tooltips/priority_tooltip_widget.h"
#include "min_mode/tooltips/user_experience_plan_toolstip.h"

namespace {

qreal BarOpacity(QWidget* w) {
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
  return effect ? effect->opacity() : -1.0;
}

// The signals a class declares itself, as "name(types) names", and the
// number of its own invokable slots.
QStringList OwnSignals(const QMetaObject& mo) {
  QStringList out;
  for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
    const QMetaMethod m = mo.method(i);
    if (m.methodType() != QMetaMethod::Signal) continue;
    QString entry = QString::fromLatin1(m.methodSignature());
    const QByteArray names = m.parameterNames().join(',');
    if (!names.isEmpty()) entry += QLatin1Char(' ') + QString::fromLatin1(names);
    out << entry;
  }
  return out;
}

int OwnSlots(const QMetaObject& mo) {
  int n = 0;
  for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) n += mo.method(i).methodType() == QMetaMethod::Slot;
  return n;
}

TEST(BaseWidgetTest, FadesInAtEveryShowWithoutMoving) {
  QWidget parent;
  parent.resize(300, 200);
  auto* page = new BaseWidget(&parent);
  page->setGeometry(10, 40, 100, 50);
  EXPECT_DOUBLE_EQ(BarOpacity(page), 0.0);
  EXPECT_TRUE(page->controller_.isNull());
  parent.show();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(QTest::qWaitFor([&] { return BarOpacity(page) > 0.989; }, 10000));
    EXPECT_NEAR(BarOpacity(page), 0.99, 1e-9);
    EXPECT_EQ(page->pos(), QPoint(10, 40));
    page->hide();
    page->show();
    // A new show starts from transparent again.
    EXPECT_LT(BarOpacity(page), 0.5);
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
      {&UserExperiencePlanToolstip::staticMetaObject, "UserExperiencePlanToolstip",
       &PriorityTooltipWidget::staticMetaObject, {}},
      {&DkvxsInstallToolstip::staticMetaObject, "DkvxsInstallToolstip", &PriorityTooltipWidget::staticMetaObject, {}},
      {&BackGuideTooltip::staticMetaObject, "BackGuideTooltip", &PriorityTooltipWidget::staticMetaObject, {}},
      {&ExpendToolsbarButton::staticMetaObject, "ExpendToolsbarButton", &MovableWidget::staticMetaObject,
       {"clicked(QPoint) center_pos"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.mo->className(), c.name);
    EXPECT_EQ(c.mo->superClass(), c.base);
    EXPECT_EQ(OwnSignals(*c.mo), c.own_signals);
    EXPECT_EQ(OwnSlots(*c.mo), 0);
    EXPECT_EQ(c.mo->propertyCount(), c.mo->propertyOffset());
    EXPECT_EQ(c.mo->enumeratorCount(), c.mo->enumeratorOffset());
    EXPECT_EQ(c.mo->classInfoCount(), c.mo->classInfoOffset());
  }
  PriorityTooltipWidget card;
  QSignalSpy spy(&card, &PriorityTooltipWidget::priorityChange);
  card.priority = -99;
  emit card.priorityChange();
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(card.priority, -99);
}

}  // namespace
