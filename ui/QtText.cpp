#include "ui/QtText.h"

#include <QLocale>
#include <QStringDecoder>

namespace orvanta {

std::optional<std::string> TagTextBytes(const QString& Text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(Text.size()));
    for (const QChar c : Text) {
        if (c.unicode() > 0xFF) return std::nullopt;
        bytes += static_cast<char>(c.unicode());
    }
    return bytes;
}

std::string CountText(std::size_t Number) { return QLocale().toString(static_cast<qulonglong>(Number)).toStdString(); }

std::string CountTextOf(std::size_t Number, const char* One, const char* Several) {
    return CountText(Number) + " " + (Number == 1 ? One : Several);
}

QString MessageText(const std::string& Message) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(Message.data(), static_cast<qsizetype>(Message.size())));
    if (!utf8.hasError()) return text;
    return TagText(Message);
}

}  // namespace orvanta
