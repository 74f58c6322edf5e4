#pragma once
// Saving tags the user has edited: each song's file gets the changed texts
// in its ID3v2 tag (every other frame kept, the picture too) and, when it has
// one, in its ID3v1 record; then the song's row follows. The program changes
// a song file only here, when the user saves tags for it.

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "common/Exception.h"
#include "database/LibraryPath.h"
#include "database/SongTags.h"
#include "import/JobReport.h"
#include "import/TagReading.h"  // ReadSongTags: the texts a save starts from

namespace orvanta {

class TID3Engine;
class TImportProgress;

// The texts to write, as the library keeps them (Latin-1); a field without a
// value is left as each file has it.
struct TTagChanges {
    std::optional<std::string> Title = std::nullopt;
    std::optional<std::string> Artist = std::nullopt;
    std::optional<std::string> Album = std::nullopt;
    std::optional<std::string> Genre = std::nullopt;
    std::optional<std::string> Track = std::nullopt;

    bool Empty() const { return !Title && !Artist && !Album && !Genre && !Track; }
};

// The texts that every one of Songs holds alike; a field without a value
// where they differ (the edit shows it as "several values").
TTagChanges SharedTags(const std::vector<TSongTags>& Songs);

// The genres an edit offers: the names of the genre table and those of the
// library's Genre rows, each once, none empty, in byte order.
std::vector<std::string> GenreChoices(const TLibraryLocation& Library);

// A text typed by the user (UTF-8) as the library and the device keep it, or
// ETagTextError naming the first character that Latin-1 cannot hold: "The
// title holds "П", which the player cannot show." Field names the field in
// that message ("title", "artist", ...).
class ETagTextError : public Exception {
public:
    using Exception::Exception;
};
std::string TagTextFromUtf8(std::string_view Field, std::string_view Utf8);

// A song whose tag could not be saved, and why (the message names the file).
struct TSongEditFailure {
    std::string Path;
    std::string Message;
};

struct TSongEditReport {
    std::vector<std::string> Saved;  // paths, in the order given
    std::vector<TSongEditFailure> Failed;
    int Given = 0;         // paths handed over
    bool Stopped = false;  // asked to stop before the last file
};

// Writes Changes into the files at Paths and updates the rows of Library that
// hold them. Each file is locked (TFileLock), read (so that what another
// program wrote since the import is kept), written, and only then its rows
// updated, in one transaction with the name rows found or inserted as the
// import does and those no song uses any more removed; the lock goes once the
// rows are committed, so that an edit of the same file by another program
// waits and then starts from what this one wrote. A file in which no MPEG
// audio frame is found is refused before anything is written (""…" is not an
// MP3 file."). A file that cannot be written (read only, gone, a full disk)
// is reported with the reason and its rows stay as they were; the others are
// saved. A file that is a symbolic link is written
// at its target. Progress, when given, hears of each file before it is
// written (Found: the number of paths); Stop, once requested, ends the save
// before the next file. A failure of the library itself stops the save at
// once with ELibraryFailure, which names the files whose tags are written but
// whose rows are not; the files after it are not written.
TSongEditReport SaveTags(const TLibraryLocation& Library, TID3Engine& Engine, const std::vector<std::string>& Paths,
                         const TTagChanges& Changes, TImportProgress* Progress = nullptr,
                         const std::stop_token& Stop = {});

// "Saved the tags of 3 songs.", or "2 of 5 songs could not be saved." with a
// line for each that failed; after a stop it says how far the save went.
TJobReport SaveTagsReport(const TSongEditReport& Report);

}  // namespace orvanta
