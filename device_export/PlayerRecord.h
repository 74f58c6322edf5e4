#pragma once
// The export's own record on the player, ".orvanta-export/Record": the name,
// size and modification time of every copy this program wrote there, as the
// player's file system reported them after the copy. It is how an export
// knows which files of the player are its own and may be removed once their
// songs are no longer chosen; a file the record does not name, or whose size
// or time differs from it, is the user's and stays.
//
// The record is outside input: anyone may have changed it. A name that holds
// a "/" or a control character, or is "." or "..", is ignored; a record that
// does not read as one (no header, a line that is no entry, too large) is
// damaged, and the player is taken as one not seen before, nothing of it
// removed. Only the last line may be cut short: the export appends each
// batch's copies as it puts them in place, and a kill can cut that append.
//
// The format is text, one entry a line, fields separated by tabs:
//
//     orvanta-export-record 1
//     copy    NAME    SIZE    MTIME
//
//     converted    NAME    SIZE    MTIME    SOURCE-SIZE    SOURCE-MTIME    QUALITY    SOURCE-PATH
//
// MTIME in whole seconds since the epoch. A converted copy also names the
// song file it was made from, with that file's size and time then and the
// MP3 quality ("V2", "320"): the source's path last, since only the last
// field may hold a tab. A later line of a name replaces an earlier one.
// Lines of a kind this program does not know are skipped, so that a later
// kind fits beside these.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvanta {

// What a converted copy was made from.
struct TConvertedSource {
    std::string Path;
    std::uint64_t Size = 0;
    std::int64_t ModificationTime = 0;  // seconds since the epoch
    std::string Quality;                // as TMp3Quality::Text gives it

    bool operator==(const TConvertedSource&) const = default;
};

// One copy as the record names it.
struct TRecordedCopy {
    std::string Name;
    std::uint64_t Size = 0;
    std::int64_t ModificationTime = 0;                      // seconds since the epoch
    std::optional<TConvertedSource> Source = std::nullopt;  // for a converted copy

    bool operator==(const TRecordedCopy&) const = default;
};

class TPlayerRecord {
public:
    enum class TState {
        Absent,   // the player has no record: written before records, or never
        Damaged,  // a record that does not read: nothing of the player is ours
        Read,
    };

    // The record of the bytes Text.
    static TPlayerRecord Parse(std::string_view Text);
    // The record of the player whose root folder is open as Root. Never
    // raises: what cannot be read is Damaged, a missing record Absent.
    static TPlayerRecord ReadFrom(int Root);

    TState State() const { return FState; }
    // The copies, each name once (the last line of it), in the order of
    // their first lines.
    const std::vector<TRecordedCopy>& Copies() const { return FCopies; }

    // The record's text for these copies.
    static std::string Render(const std::vector<TRecordedCopy>& Copies);
    // The lines that append these copies to a record.
    static std::string RenderLines(const std::vector<TRecordedCopy>& Copies);

    // The largest record read; larger ones are damaged.
    static constexpr std::size_t kMaxBytes = std::size_t{64} * 1024 * 1024;

private:
    TState FState = TState::Absent;
    std::vector<TRecordedCopy> FCopies;
};

class TDestinationFolder;

// The record as an export keeps it: written anew at the start with the
// copies of ours found on the player, each batch's copies appended once they
// are in place, and written anew at the end with the export's own copies. A
// kill at any point leaves a record that names every file of ours that the
// player holds (and perhaps some that it no longer does, which a later
// export finds gone). Raises EExportError when the record cannot be written.
class TRecordKeeper {
public:
    // Nothing is written before the first change of the player: Begin, the
    // first Append or WriteAnew.
    TRecordKeeper(TDestinationFolder& Folder, std::vector<TRecordedCopy> Ours);

    // Writes the record of the copies of ours found on the player, before
    // the first of them is removed or replaced.
    void Begin();
    // The copy Name, about to be put in place, was converted from Source:
    // the record says so from then on.
    void Converted(const std::string& Name, TConvertedSource Source);
    // Appends the copies Names of the root folder, as their status is now.
    void Append(const std::vector<std::string>& Names);
    // The record of just the copies Names: those appended or found on the
    // player with the figures known of them, the others as their status is
    // now.
    void WriteAnew(const std::vector<std::string>& Names);

private:
    std::optional<TRecordedCopy> StatusOf(const std::string& Name) const;
    std::vector<TRecordedCopy> Status(const std::vector<std::string>& Names) const;
    void Write(const std::string& Text);

    TDestinationFolder& FFolder;
    std::vector<TRecordedCopy> FOurs;
    // The sources of the copies this export converted.
    std::unordered_map<std::string, TConvertedSource> FConverted;
    // The figures of our copies by their names as FAT compares them (a
    // converted one's source with them): a copy kept as it was costs no
    // status call when the record is written anew.
    std::unordered_map<std::string, TRecordedCopy> FKnown;
    bool FBegun = false;
};

// The record's name in the export's folder.
inline constexpr const char* kRecordFileName = "Record";

// Whether Name, read from the player, can name a file of its root folder: not
// empty, not "." or "..", no "/" and no control character.
bool IsPlainFileName(std::string_view Name);

// Whether a file's modification time Now is the recorded time Recorded: FAT
// keeps local time in 2-second steps, so within 2 seconds, and a shift by
// whole hours (a change of time zone, at most a day) counts as equal.
bool SameModificationTime(std::int64_t Recorded, std::int64_t Now);

}  // namespace orvanta
