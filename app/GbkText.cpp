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

// The first character of Text that GBK cannot hold, as its own string (a
// surrogate pair stays whole).
QString FirstCharacterOutsideGBK(const QString& Text) {
  for (qsizetype i = 0; i < Text.size();) {
    const qsizetype length = Text.at(i).isHighSurrogate() && i + 1 < Text.size() ? 2 : 1;
    const QString character = Text.mid(i, length);
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder.encode(character);  // encodes on conversion
    if (encoder.hasError()) return character;
    i += length;
  }
  return {};
}

[[noreturn]] void ThrowNotInGBK(const QString& Text) {
  const QString character = FirstCharacterOutsideGBK(Text);
  const uint code = character.isEmpty() ? 0 : character.toUcs4().value(0);
  const QString message =
      QStringLiteral("文字中有 GBK 编码不能表示的字符“%1”(U+%2)，无法生成二维码。")
          .arg(character, QString::number(code, 16).toUpper().rightJustified(4, u'0'));
  throw TWindowError(message.toStdString());
}

}  // namespace

ecc200::TByteArray GBKBytes(const QString& Text) {
  QStringEncoder encoder("GBK");
  if (!encoder.isValid()) throw TWindowError("系统没有 GBK 编码转换器，无法生成二维码。");
  const QByteArray bytes = encoder.encode(Text);
  if (encoder.hasError()) ThrowNotInGBK(Text);
  return ecc200::TByteArray(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                            static_cast<std::size_t>(bytes.size()));
}
