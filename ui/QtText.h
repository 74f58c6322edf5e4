#pragma once
// Texts crossing from the core into Qt and back, each kind by its own rule:
// the library's names and titles are Latin-1 (the tag engine's character
// set), the tags' own texts beside them UTF-8, file names are the file
// system's bytes, and messages are UTF-8 (they name files, whose names are
// UTF-8 on this desktop).

#include <QFile>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

inline QString TagText(std::string_view Latin1) {
    return QString::fromLatin1(Latin1.data(), static_cast<qsizetype>(Latin1.size()));
}

// A tag's own text (UTF-8), which the library keeps beside its Latin-1 one.
inline QString UnicodeTagText(std::string_view Utf8) {
    return QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size()));
}

// The tool tip of a text shown in the tag's own script: how the player shows
// it, "On the player: Pëtr Il'ich Chaykovskiy" (Latin1: the library's text).
QString PlayerTextTip(std::string_view Latin1);

inline std::string FileNameBytes(const QString& Name) { return QFile::encodeName(Name).toStdString(); }

inline QString FileNameText(std::string_view Bytes) {
    return QFile::decodeName(QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
}

// A count as the window writes it in a message, its thousands grouped as the
// locale groups them ("19,953"); CountTextOf with its noun, as CountOf
// writes it: "1 song", "10,017 songs".
std::string CountText(std::size_t Number);
std::string CountTextOf(std::size_t Number, const char* One, const char* Several);

// A message of the core. One that is no valid UTF-8 (a file name in another
// encoding) is shown as Latin-1, so that none of its bytes is lost.
QString MessageText(const std::string& Message);

}  // namespace orvanta
