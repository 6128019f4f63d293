// SPDX-License-Identifier: Apache-2.0
#include "Application.h"

#include <QApplication>
#include <QMessageBox>

void ShowException(const QString& Message) {
  QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), Message,
                  QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}
