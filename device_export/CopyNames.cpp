/*
 * Works out copy names in two phases. Add gathers a hash of the name each song would take, and
 * Name then tests a converted song's ".mp3" name against them all. Sorting waits for the first
 * such lookup, and a later Add makes it due again.
 */
#include "device_export/CopyNames.h"

#include <algorithm>
#include <functional>

#include "database/sqlite3dll.h"
#include "platform/ShortNames.h"
#include "tags/OtherFormats.h"

namespace orvanta {

namespace {

std::uint64_t FoldedHash(const std::string& Name) { return std::hash<std::string>{}(FoldedFileName(Name)); }

// "song.flac" -> "song.mp3".
std::string Mp3Name(const std::string& FileName) {
    const std::size_t dot = FileName.rfind('.');
    return (dot == std::string::npos ? FileName : FileName.substr(0, dot)) + ".mp3";
}

}  // namespace

bool IsConvertedSong(const std::string& FileName) { return OtherFormatOf(FileName).has_value(); }

void TCopyNames::Add(const std::string& FileName) {
    if (IsConvertedSong(FileName))
        FConverted.push_back(FoldedHash(Mp3Name(FileName)));
    else
        FKept.push_back(FoldedHash(FileName));
    FSorted = false;
}

void TCopyNames::Sort() {
    std::sort(FKept.begin(), FKept.end());
    std::sort(FConverted.begin(), FConverted.end());
    FSorted = true;
}

std::string TCopyNames::Name(const std::string& FileName) {
    if (!IsConvertedSong(FileName)) return FileName;
    if (!FSorted) Sort();
    std::string name = Mp3Name(FileName);
    const std::uint64_t hash = FoldedHash(name);
    const auto [first, last] = std::equal_range(FConverted.begin(), FConverted.end(), hash);
    // The song's own hash is in FConverted once, so only a range longer than one is a clash: two
    // songs that both give "a.mp3" each get their longer name. Different names with equal hashes
    // merely get it too.
    if (last - first > 1 || std::binary_search(FKept.begin(), FKept.end(), hash)) return FileName + ".mp3";
    return name;
}

TCopyNames CopyNamesOf(TSqliteDatabase& Database) {
    TCopyNames names;
    const auto songs = Database.OpenQuery("SELECT FileName FROM Songs");
    for (; !songs->AtEnd(); songs->NextRow()) names.Add(songs->ColumnText(0));
    return names;
}

}  // namespace orvanta
