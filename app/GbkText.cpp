// SPDX-License-Identifier: Apache-2.0
#include "GbkText.h"

#include <QPlainTextEdit>
#include <QStringEncoder>
#include <QTextDocument>

#include "Application.h"

QString MemoText(const QPlainTextEdit& Memo) {
  // The raw text keeps every character as typed (plain text would turn
  // no-break spaces into spaces); blocks are separated by U+2029.
  QString text = Memo.document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  return text;
}

namespace {

// The first character of Text that GBK cannot hold: as a message shows it,
// and its code. A surrogate pair is one character; a surrogate without its
// partner is one of its own, named by its code and shown as U+FFFD, since
// it cannot be written out.
struct TCharacter {
  QString shown;
  char32_t code = 0;
};

TCharacter FirstCharacterOutsideGBK(const QString& Text) {
  for (qsizetype i = 0; i < Text.size();) {
    const QChar unit = Text.at(i);
    const bool pair =
        unit.isHighSurrogate() && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate();
    if (unit.isSurrogate() && !pair) return {QString(QChar::ReplacementCharacter), unit.unicode()};
    const QString character = Text.mid(i, pair ? 2 : 1);
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder.encode(character);  // encodes on conversion
    if (encoder.hasError()) {
      return {character, pair ? QChar::surrogateToUcs4(unit, Text.at(i + 1)) : unit.unicode()};
    }
    i += character.size();
  }
  return {};
}

[[noreturn]] void ThrowNotInGBK(const QString& Text) {
  const TCharacter character = FirstCharacterOutsideGBK(Text);
  const QString message =
      QStringLiteral("文字中有 GBK 编码不能表示的字符“%1”(U+%2)，无法生成二维码。")
          .arg(character.shown,
               QString::number(character.code, 16).toUpper().rightJustified(4, u'0'));
  throw TWindowError(message.toStdString());
}

}  // namespace

ecc200::TByteArray GBKBytes(const QString& Text) {
  // Stateless: the text is whole, so a surrogate left open at its end is an
  // error rather than state kept for a next call (and silently dropped).
  QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
  if (!encoder.isValid()) throw TWindowError("系统没有 GBK 编码转换器，无法生成二维码。");
  const QByteArray bytes = encoder.encode(Text);
  if (encoder.hasError()) ThrowNotInGBK(Text);
  return ecc200::TByteArray(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                            static_cast<std::size_t>(bytes.size()));
}
