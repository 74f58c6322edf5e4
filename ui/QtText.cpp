/*
 * Decodes a message as UTF-8, or the whole of it as Latin-1 if any sequence is invalid.
 */
#include "ui/QtText.h"

#include <QStringDecoder>

QString MessageText(const std::string& Message) {
    // Stateless makes a sequence cut short at the end count as an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(Message.data(), static_cast<qsizetype>(Message.size())));
    if (!utf8.hasError()) return text;
    return TagText(Message);
}
