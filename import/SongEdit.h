#pragma once
// Saving tags the user has edited: each song's file gets the changed texts
// as typed, an MP3 in its ID3v2 tag (every other frame kept, the picture too)
// and, when it has one, in its ID3v1 record, a file of another format in its
// tags through TagLib; then the song's row follows, the changed fields in
// the library's Latin-1 texts. The program changes a song file only here,
// when the user saves tags for it.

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

// The texts to write, as the user typed them (UTF-8); a field without a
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
TTagChanges SharedTags(const std::vector<TSongTexts>& Songs);

// The genres an edit offers: the names of the genre table and those of the
// library's Genre rows, each once, none empty, in byte order.
std::vector<std::string> GenreChoices(const TLibraryLocation& Library);

// A text typed by the user, to be written as it is: Utf8 itself when it is
// valid UTF-8, or ETagTextError: "The title is no valid text (its bytes are
// not UTF-8)." Field names the field in that message ("title", "artist",
// ...). Any character is taken: the file keeps it, the library and the
// player its Latin-1 spelling (LibraryText).
class ETagTextError : public Exception {
public:
    using Exception::Exception;
};
std::string TypedTagText(std::string_view Field, std::string_view Utf8);

// What the library and the player keep of a typed text of a song: its
// transliteration into Latin-1, read the Japanese way when Japanese is set
// (the song's title, artist or album holds kana).
std::string LibraryText(std::string_view Utf8, bool Japanese);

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
// updated, with the name rows found or inserted as the import does and those
// no song uses any more removed; the lock goes once the rows are committed,
// so that an edit of the same file by another program waits and then starts
// from what this one wrote. The rows of up to 256 songs share a transaction
// (the first song's its own, then twice as many each time), their files
// locked until it is committed; a file that another program has locked makes
// the save commit what it has and let its files go before it waits for that
// one. A row takes the library's
// text of each changed field as the file gives it back, and the tag's own
// text beside it; the fields not changed keep the row's texts. A text that Latin-1 holds is written in
// Latin-1 (ID3's encoding 0), as it always was; any other in UTF-16. An MP3
// file (or one whose extension names no other format) in which no MPEG
// audio frame is found is refused before anything is written (""…" is not an
// MP3 file."), as is a file of another format that TagLib cannot read as
// that format. A file that cannot be written (read only, gone, a full disk)
// is reported with the reason and its rows stay as they were; the others are
// saved. A file that is a symbolic link is written
// at its target. Progress, when given, hears of each file before it is
// written (Found: the number of paths); Stop, once requested, ends the save
// before the next file. A failure of the library itself stops the save at
// the commit that meets it with ELibraryFailure, which names the files whose
// tags are written but whose rows are not (that commit's); the files after
// them are not written.
TSongEditReport SaveTags(const TLibraryLocation& Library, TID3Engine& Engine, const std::vector<std::string>& Paths,
                         const TTagChanges& Changes, TImportProgress* Progress = nullptr,
                         const std::stop_token& Stop = {});

// "Saved the tags of 3 songs.", or "2 of 5 songs could not be saved." with a
// line for each that failed; after a stop it says how far the save went.
TJobReport SaveTagsReport(const TSongEditReport& Report);

}  // namespace orvanta
