// SPDX-License-Identifier: Apache-2.0
// The one place where failures that escape an event handler end.
//
// Qt must not see exceptions cross its event loop, so every handler that can
// fail runs through RunHandler, which plays the part of the application's
// default exception handler: it shows the failure in a modal message box
// (the failure's text, a stop icon, one OK button, the application's title
// as caption) and returns, so the window goes on with what it showed before.
#pragma once

#include <QString>
#include <exception>
#include <stdexcept>
#include <utility>

// A failure of the window's own (not the encoder's), with a message for the
// user in UTF-8.
class TWindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Shows the message box for a failure and waits until it is closed.
void ShowException(const QString& Message);

template <class Handler>
void RunHandler(Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (const std::exception& e) {
    ShowException(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowException(QStringLiteral("未知错误"));
  }
}
