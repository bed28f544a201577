// The program: the application, its one window, the event loop until the window is closed.
#include "test.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
  QApplication aplikace(argc, argv);
  TForm1 Form1;
  // In the middle of the desktop.
  const QRect plocha = Form1.screen()->availableGeometry();
  Form1.move(plocha.center() - Form1.rect().center());
  Form1.show();
  return aplikace.exec();
}
