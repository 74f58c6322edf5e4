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

QString NumberText(long long Number) { return QLocale().toString(Number); }

QString CountText(long long Number, const char* One, const char* Several) {
    return NumberText(Number) + QLatin1Char(' ') + QLatin1String(Number == 1 ? One : Several);
}

QString MessageText(const std::string& Message) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(Message.data(), static_cast<qsizetype>(Message.size())));
    if (!utf8.hasError()) return text;
    return TagText(Message);
}

}  // namespace orvanta
