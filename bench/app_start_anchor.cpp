// The start benchmark's anchor: the least a Qt Widgets program does to show
// one top-level window of the main window's width.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("anchor"));
  window.resize(490, 640);
  window.show();
  return app.exec();
}
