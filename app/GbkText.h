// SPDX-License-Identifier: Apache-2.0
// The bytes of typed text, as the encoder takes them: the text in GBK (code
// page 936), each line break as the two bytes 13 and 10.
#pragma once

#include <QString>

#include "ECC200.h"

class QPlainTextEdit;

// The whole text of a text box, each line break as "\r\n". Nothing is
// trimmed or converted otherwise.
QString MemoText(const QPlainTextEdit& Memo);

// The text's GBK bytes, one element a byte, in order, with no terminator.
// A character that GBK cannot hold is never replaced: TWindowError names it.
ecc200::TByteArray GBKBytes(const QString& Text);
