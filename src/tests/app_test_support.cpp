#include "app_test_support.h"

#include <QGuiApplication>

namespace apptest {

GuiApp::GuiApp() : app_(new QGuiApplication(argc_, argv_)) {}
GuiApp::~GuiApp() { delete app_; }

}  // namespace apptest
