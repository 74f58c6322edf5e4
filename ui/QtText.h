#pragma once
// Texts crossing from the core into Qt and back, each kind by its own rule:
// the library's names and titles are Latin-1 (the tag engine's character
// set), file names are the file system's bytes, and messages are UTF-8 (they
// name files, whose names are UTF-8 on this desktop).

#include <QFile>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

inline QString TagText(std::string_view Latin1) {
    return QString::fromLatin1(Latin1.data(), static_cast<qsizetype>(Latin1.size()));
}

// What the user typed, as the library's texts hold it; none when it has a
// character beyond Latin-1, which no text of the library can hold.
std::optional<std::string> TagTextBytes(const QString& Text);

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
