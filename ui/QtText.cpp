/*
 * Builds window text from numbers and the core's bytes, with counts grouped by the default locale.
 */
#include "ui/QtText.h"

#include <QLocale>
#include <QStringDecoder>

namespace orvanta {

QString PlayerTextTip(std::string_view Latin1) { return QStringLiteral("On the player: ") + TagText(Latin1); }

std::string CountText(std::size_t Number) { return QLocale().toString(static_cast<qulonglong>(Number)).toStdString(); }

// Only 1 takes One, so 0 reads "0 songs".
std::string CountTextOf(std::size_t Number, const char* One, const char* Several) {
    return CountText(Number) + " " + (Number == 1 ? One : Several);
}

QString MessageText(const std::string& Message) {
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(Message.data(), static_cast<qsizetype>(Message.size())));
    if (!utf8.hasError()) return text;
    return TagText(Message);
}

}  // namespace orvanta
