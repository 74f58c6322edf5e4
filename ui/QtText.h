#pragma once
// Texts crossing from the core into Qt and back, each kind by its own rule:
// the library's names and titles are Latin-1 (the tag engine's character
// set), file names are the file system's bytes, and messages are UTF-8 (they
// name files, whose names are UTF-8 on this desktop).

#include <QFile>
#include <QString>

#include <string>
#include <string_view>

inline QString TagText(std::string_view Latin1) {
    return QString::fromLatin1(Latin1.data(), static_cast<qsizetype>(Latin1.size()));
}

inline std::string FileNameBytes(const QString& Name) { return QFile::encodeName(Name).toStdString(); }

// A message of the core. One that is no valid UTF-8 (a file name in another
// encoding) is shown as Latin-1, so that none of its bytes is lost.
QString MessageText(const std::string& Message);
