// SPDX-License-Identifier: Apache-2.0
// Start-up: the application object creates the window, shows it and runs the
// event loop until the window is closed.
#include <QApplication>
#include <QIcon>

#include "Form1.h"

int main(int argc, char** argv) {
  QApplication Application(argc, argv);
  Application.setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
  TForm1 Form1;
  Form1.show();
  return Application.exec();
}
