/*
 * Brings the library's song rows into line with the tags in the files they point to, and words the
 * result for the user. One query loads the rows, then each song's file is read again and compared
 * with its row, and only a row that differs is written, in a transaction of its own. File sizes
 * are gathered along the way and stored in a last transaction, which also clears unused names. A
 * file that is missing or cannot be read is noted and the run goes on, while a library failure
 * ends it. The resulting report is what the summary and job report functions turn into text.
 */
#include "import/LibraryUpdate.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include "common/PathText.h"
#include "common/Utf8Text.h"
#include "database/LibraryFailure.h"
#include "database/SongRemoval.h"
#include "database/SongRowWriter.h"
#include "database/SongSizes.h"
#include "database/SqliteStatement.h"
#include "database/Transaction.h"
#include "database/sqlite3dll.h"
#include "import/ImportError.h"
#include "import/TagReading.h"

namespace orvanta {

namespace {

// A song's row as stored, its names looked up, with its own texts.
struct TStoredRow {
    std::int64_t Id = 0;
    std::string Path;
    // The library's texts, in Latin-1: they are converted before they are set beside the own
    // texts, which are UTF-8.
    TSongTags Tags;
    // An empty text here means that the library's text stands for it.
    TSongTagTexts Own;
    // In whole seconds.
    std::int64_t Length = 0;
};

std::vector<TStoredRow> ReadRows(TSqliteDatabase& Database) {
    std::vector<TStoredRow> rows;
    // The left joins keep a song whose artist, album or genre has no row; an inner join would drop
    // it from the update. The order by id is needed by the walk below.
    const auto songs = Database.OpenQuery(
        "SELECT Songs.id, Directory, FileName, Songs.Name, Artist.Name, Album.Name, Genre.Name, Track, Length "
        "FROM Songs LEFT JOIN Artist ON Artist.id = Songs.Artist LEFT JOIN Album ON Album.id = Songs.Album "
        "LEFT JOIN Genre ON Genre.id = Songs.Genre ORDER BY Songs.id");
    for (; !songs->AtEnd(); songs->NextRow()) {
        TStoredRow row;
        row.Id = songs->ColumnInteger(0);
        row.Path = songs->ColumnText(1) + songs->ColumnText(2);
        row.Tags = {songs->ColumnText(3), songs->ColumnText(4), songs->ColumnText(5), songs->ColumnText(6),
                    songs->ColumnText(7)};
        row.Length = songs->ColumnInteger(8);
        rows.push_back(std::move(row));
    }
    // Both by id: the own texts are placed in one walk.
    auto next = rows.begin();
    // next only moves forward, so both lists are passed once. With rows 1, 2, 5 and texts for 2
    // and 5, it skips row 1, fills 2, then moves on to 5; row 1 keeps empty own texts.
    ForEachSongTagTexts(Database, [&](std::int64_t song, const TSongTagTexts& texts) {
        while (next != rows.end() && next->Id < song) ++next;
        for (auto row = next; row != rows.end() && row->Id == song; ++row) row->Own = texts;
    });
    return rows;
}

// The size of the regular file at Path, or nothing.
std::optional<std::uint64_t> RegularFileSize(const std::string& Path) {
    // stat follows links, so a link to a song file counts as the file. A failed stat and a path
    // that is no regular file both give nothing, which the caller lists as missing.
    struct stat status {};
    if (::stat(Path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

// What the file gives now, read as the import reads it.
TStoredRow ReadFile(TID3Engine& Engine, IMediaLength& Media, const TStoredRow& Row) {
    // Starts from a copy so that Id and Path carry over; length, tags and own texts are all
    // replaced below.
    TStoredRow now = Row;
    const TSongRead song = ReadSong(Engine, &Media, Row.Path);
    // The division drops the fraction: 215999 ms becomes 215 seconds.
    now.Length = song.LengthMs / 1000;
    const TSongTexts texts = WithFileNameTitle(song.Texts, Row.Path);
    now.Tags = LibraryTags(texts);
    // Worked out against the library texts, so now.Tags must be set first.
    now.Own = OwnTagTexts(texts, now.Tags);
    return now;
}

// Whether the row or its own texts changed.
bool UpdateRow(TSqliteDatabase& Database, TSongRowWriter& Rows, const TStoredRow& Old, const TStoredRow& Now) {
    // The row and its own texts are committed together, so that one is not stored without the
    // other.
    TTransaction transaction(Database);
    bool changed = Rows.Update(Now.Id, Now.Tags, Now.Length);
    if (Now.Own != Old.Own) {
        Rows.UpdateTagTexts(Now.Id, Now.Own);
        changed = true;
    }
    transaction.Commit();
    return changed;
}

// Whether a text of the row held "?" where the file's text now has fewer:
// a name beyond Latin-1 that a library made before kept as "?" and that the
// transliteration now writes in Latin letters.
bool Respelled(const std::vector<TFieldChange>& Changes) {
    return std::any_of(Changes.begin(), Changes.end(), [](const TFieldChange& change) {
        const auto marks = [](const std::string& text) { return std::count(text.begin(), text.end(), '?'); };
        return change.Field != "length" && !change.TagText && marks(change.Old) > marks(change.New);
    });
}

std::vector<TFieldChange> Differences(const TStoredRow& Old, const TStoredRow& New) {
    std::vector<TFieldChange> changes;
    const auto compare = [&](const char* field, const std::string& before, const std::string& after) {
        if (before != after) changes.push_back({field, before, after});
    };
    compare("title", Old.Tags.Title, New.Tags.Title);
    compare("artist", Old.Tags.Artist, New.Tags.Artist);
    compare("album", Old.Tags.Album, New.Tags.Album);
    compare("genre", Old.Tags.Genre, New.Tags.Genre);
    // A whole number is stored as an integer: "03" and "3" are one track.
    const auto number = [](const std::string& text) -> std::optional<long long> {
        long long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
        return value;
    };
    // The first test is needed because two texts that are no numbers would compare as equal: "A1"
    // and "B2" both give nothing. "3/12" is no number either, as the parse must reach the end of
    // the text, so it is compared as text.
    if (!number(Old.Tags.Track) || number(Old.Tags.Track) != number(New.Tags.Track))
        compare("track", Old.Tags.Track, New.Tags.Track);
    compare("length", std::to_string(Old.Length), std::to_string(New.Length));
    // The texts the window shows, where only they changed.
    const auto shown = [](const std::string& own, const std::string& library) {
        return own.empty() ? Utf8FromLatin1(library) : own;
    };
    const auto compare_own = [&](const char* field, const std::string TSongTagTexts::*own,
                                 const std::string TSongTags::*library) {
        // A field whose library text changed is already in the list from the comparisons above, so
        // it is not reported twice.
        if (Old.Own.*own == New.Own.*own || Old.Tags.*library != New.Tags.*library) return;
        changes.push_back(
            {field, shown(Old.Own.*own, Old.Tags.*library), shown(New.Own.*own, New.Tags.*library), true});
    };
    compare_own("title", &TSongTagTexts::Title, &TSongTags::Title);
    compare_own("artist", &TSongTagTexts::Artist, &TSongTags::Artist);
    compare_own("album", &TSongTagTexts::Album, &TSongTags::Album);
    compare_own("genre", &TSongTagTexts::Genre, &TSongTags::Genre);
    return changes;
}

}  // namespace

TUpdateReport UpdateFromFiles(const TLibraryLocation& Library, TID3Engine& ID3Engine, IMediaLength& MediaPlayer,
                              TImportProgress* Progress, const std::stop_token& Stop) {
    TUpdateReport report;
    // Songs dealt with, whose rows are as their files say (or whose files
    // could not tell).
    std::size_t done = 0;
    try {
        TSqliteDatabase database(Library.DatabasePath());
        const std::vector<TStoredRow> rows = ReadRows(database);
        report.Found = static_cast<int>(rows.size());
        if (Progress) Progress->Found(report.Found);
        TSongRowWriter writer(database);
        // Written with the names' clean-up at the end: one transaction, not one per song.
        std::vector<std::pair<std::int64_t, std::uint64_t>> sizes;
        for (const TStoredRow& row : rows) {
            if (Stop.stop_requested()) {
                report.Stopped = true;
                break;
            }
            if (Progress) Progress->Importing(static_cast<int>(done), row.Path);
            const auto size = RegularFileSize(row.Path);
            if (!size) {
                report.Missing.push_back(row.Path);
                ++done;
                continue;
            }
            // Noted before the tag is read, so a file whose tag cannot be read still has its size
            // stored.
            sizes.emplace_back(row.Id, *size);
            try {
                const TStoredRow now = ReadFile(ID3Engine, MediaPlayer, row);
                ++report.Checked;
                // Only a song that differs from its row takes the write lock.
                std::vector<TFieldChange> changes = Differences(row, now);
                if (!changes.empty() && UpdateRow(database, writer, row, now)) {
                    if (Respelled(changes)) ++report.Respelled;
                    report.Updated.push_back({row.Path, std::move(changes)});
                }
            } catch (const ELibraryFailure&) {
                // Passed to the outer handler; it must not be recorded below as the failure of one
                // file.
                throw;
            } catch (const std::exception& error) {
                report.Failures.push_back({row.Path, error.what(), ImportFailureReason(error)});
            }
            ++done;
        }
        TTransaction transaction(database);
        // The table must exist before the statement on it is prepared.
        EnsureSongSizeTable(database);
        TSqliteStatement write_size(database, "INSERT OR REPLACE INTO SongSizes (Song, Size) VALUES (?, ?)");
        for (const auto& [id, size] : sizes) write_size.Run({id, static_cast<std::int64_t>(size)});
        RemoveUnusedNames(database);
        transaction.Commit();
    } catch (const ELibraryFailure& failure) {
        // Each song's row is its own transaction: those before stay updated.
        const auto found = static_cast<std::size_t>(report.Found);
        // done excludes the song being dealt with: a failure on the fourth of 10 songs gives 3
        // done and 7 left. If the database fails before the rows are read, all the counts are 0.
        throw failure.StoppedJob({TLibraryJob::Update, done, found - done, found});
    }
    return report;
}

std::string UpdateSummary(const TUpdateReport& Report) {
    // Missing and failed songs count as dealt with too: 3 checked, 1 missing and 1 failed of 10
    // reads "Stopped after 5 of 10 songs: checked 3".
    const std::size_t done = static_cast<std::size_t>(Report.Checked) + Report.Missing.size() + Report.Failures.size();
    std::string summary = Report.Stopped
                              ? "Stopped after " + std::to_string(done) + " of " +
                                    CountOf(static_cast<std::size_t>(Report.Found), "song", "songs") + ": checked " +
                                    std::to_string(Report.Checked)
                              : "Checked " + CountOf(static_cast<std::size_t>(Report.Checked), "song", "songs");
    summary += ": " + std::to_string(Report.Updated.size()) + " updated, " + std::to_string(Report.Missing.size()) +
               " missing, " + std::to_string(Report.Failures.size()) + " failed.";
    if (Report.Respelled > 0)
        summary += " " + CountOf(static_cast<std::size_t>(Report.Respelled), "song", "songs") +
                   " had \"?\" in place of letters beyond Latin-1 and now " + (Report.Respelled == 1 ? "has" : "have") +
                   " them in Latin letters.";
    return summary;
}

// Missing files come first, under their full path; failed ones go by file name alone, and
// AddFailure keeps the whole message apart where a shorter reason is shown.
TJobReport UpdateJobReport(const TUpdateReport& Report) {
    TJobReport report;
    report.Summary = UpdateSummary(Report);
    for (const std::string& path : Report.Missing) report.Details.push_back(FailureLine(path, "the file is gone"));
    for (const TFolderImportFailure& failure : Report.Failures)
        AddFailure(report, SplitAtLastSlash(failure.FileName).Name, failure.Message, failure.Reason);
    return report;
}

}  // namespace orvanta
