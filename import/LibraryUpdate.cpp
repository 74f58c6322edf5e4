#include "import/LibraryUpdate.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdint>
#include <optional>

#include "common/PathText.h"
#include "database/NameRows.h"
#include "database/SongColumns.h"
#include "database/SongRemoval.h"
#include "database/SqliteStatement.h"
#include "database/Transaction.h"
#include "database/sqlite3dll.h"
#include "import/ActiveSong.h"
#include "import/SongImport.h"
#include "platform/MediaLength.h"
#include "tags/ID3Engine.h"

namespace orvanta {

namespace {

// A song's row as stored, its names looked up.
struct TStoredRow {
    std::int64_t Id = 0;
    std::string Path, Directory, FileName;
    std::string Title, Artist, Album, Genre, Track;
    std::int64_t Length = 0;
};

std::vector<TStoredRow> ReadRows(TSqliteDatabase& Database) {
    std::vector<TStoredRow> rows;
    const auto songs = Database.OpenQuery(
        "SELECT Songs.id, Directory, FileName, Songs.Name, Artist.Name, Album.Name, Genre.Name, Track, Length "
        "FROM Songs LEFT JOIN Artist ON Artist.id = Songs.Artist LEFT JOIN Album ON Album.id = Songs.Album "
        "LEFT JOIN Genre ON Genre.id = Songs.Genre ORDER BY Songs.id");
    for (; !songs->AtEnd(); songs->NextRow()) {
        TStoredRow row;
        row.Id = songs->ColumnInteger(0);
        row.Directory = songs->ColumnText(1);
        row.FileName = songs->ColumnText(2);
        row.Path = row.Directory + row.FileName;
        row.Title = songs->ColumnText(3);
        row.Artist = songs->ColumnText(4);
        row.Album = songs->ColumnText(5);
        row.Genre = songs->ColumnText(6);
        row.Track = songs->ColumnText(7);
        row.Length = songs->ColumnInteger(8);
        rows.push_back(std::move(row));
    }
    return rows;
}

bool IsRegularFile(const std::string& Path) {
    struct stat status {};
    return ::stat(Path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// What the file gives now, read as the import reads it.
TStoredRow ReadFile(TID3Engine& Engine, IMediaLength& Media, const TStoredRow& Row) {
    TStoredRow now = Row;
    now.Length = MeasureLength(Media, Row.Path) / 1000;
    const TActiveSong song(Engine, Row.Path);
    now.Title = Engine.Title();
    now.Artist = Engine.Artist();
    now.Album = Engine.Album();
    now.Genre = Engine.Genre();
    now.Track = Engine.Track();
    return now;
}

class TRowUpdater {
public:
    explicit TRowUpdater(TSqliteDatabase& Database)
        : FDatabase(Database),
          FNames(Database),
          // Compared as the table stores them: a track "03" is the stored integer 3.
          FUpdate(Database,
                  "UPDATE Songs SET Album = ?, Artist = ?, Genre = ?, Track = ?, Length = ?, Name = ? WHERE id = ? "
                  "AND NOT (Album IS ? AND Artist IS ? AND Genre IS ? AND Track IS ? AND Length IS ? AND Name IS ?)"),
          FChanges(Database, "SELECT changes()") {}

    // Whether the row changed.
    bool Update(const TStoredRow& Now) {
        TTransaction transaction(FDatabase);
        const std::int64_t album = FNames.FindOrInsert(TNameTable::Album, Now.Album);
        const std::int64_t artist = FNames.FindOrInsert(TNameTable::Artist, Now.Artist);
        const std::int64_t genre = FNames.FindOrInsert(TNameTable::Genre, Now.Genre);
        FUpdate.Run({album, artist, genre, Now.Track, Now.Length, Now.Title, Now.Id, album, artist, genre, Now.Track,
                     Now.Length, Now.Title});
        const bool changed = FChanges.QueryInteger({}).value_or(0) > 0;
        transaction.Commit();
        return changed;
    }

private:
    TSqliteDatabase& FDatabase;
    TNameRowWriter FNames;
    TSqliteStatement FUpdate;
    TSqliteStatement FChanges;
};

std::vector<TFieldChange> Differences(const TStoredRow& Old, const TStoredRow& New) {
    std::vector<TFieldChange> changes;
    const auto compare = [&](const char* field, const std::string& before, const std::string& after) {
        if (before != after) changes.push_back({field, before, after});
    };
    compare("title", Old.Title, New.Title);
    compare("artist", Old.Artist, New.Artist);
    compare("album", Old.Album, New.Album);
    compare("genre", Old.Genre, New.Genre);
    // A whole number is stored as an integer: "03" and "3" are one track.
    const auto number = [](const std::string& text) -> std::optional<long long> {
        long long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
        return value;
    };
    if (!number(Old.Track) || number(Old.Track) != number(New.Track)) compare("track", Old.Track, New.Track);
    compare("length", std::to_string(Old.Length), std::to_string(New.Length));
    return changes;
}

}  // namespace

TUpdateReport UpdateFromFiles(const TLibraryLocation& Library, TID3Engine& ID3Engine, IMediaLength& MediaPlayer,
                              TImportProgress* Progress, const std::stop_token& Stop) {
    TUpdateReport report;
    TSqliteDatabase database(Library.DatabasePath());
    const std::vector<TStoredRow> rows = ReadRows(database);
    report.Found = static_cast<int>(rows.size());
    if (Progress) Progress->Found(report.Found);
    TRowUpdater updater(database);
    int done = 0;
    for (const TStoredRow& row : rows) {
        if (Stop.stop_requested()) {
            report.Stopped = true;
            break;
        }
        if (Progress) Progress->Importing(done, row.Path);
        ++done;
        if (!IsRegularFile(row.Path)) {
            report.Missing.push_back(row.Path);
            continue;
        }
        try {
            const TStoredRow now = ReadFile(ID3Engine, MediaPlayer, row);
            ++report.Checked;
            // Only a song that differs from its row takes the write lock.
            std::vector<TFieldChange> changes = Differences(row, now);
            if (!changes.empty() && updater.Update(now)) report.Updated.push_back({row.Path, std::move(changes)});
        } catch (const std::exception& error) {
            report.Failures.push_back({row.Path, error.what()});
        }
    }
    TTransaction transaction(database);
    RemoveUnusedNames(database);
    transaction.Commit();
    return report;
}

TJobReport UpdateJobReport(const TUpdateReport& Report) {
    TJobReport report;
    const std::size_t done = static_cast<std::size_t>(Report.Checked) + Report.Missing.size() + Report.Failures.size();
    report.Summary = Report.Stopped ? "Stopped after " + std::to_string(done) + " of " +
                                          CountOf(static_cast<std::size_t>(Report.Found), "song", "songs") +
                                          ": checked " + std::to_string(Report.Checked)
                                    : "Checked " + CountOf(static_cast<std::size_t>(Report.Checked), "song", "songs");
    report.Summary += ": " + std::to_string(Report.Updated.size()) + " updated, " +
                      std::to_string(Report.Missing.size()) + " missing, " + std::to_string(Report.Failures.size()) +
                      " failed.";
    for (const std::string& path : Report.Missing) report.Details.push_back(path + ": the file is gone.");
    for (const TFolderImportFailure& failure : Report.Failures)
        report.Details.push_back(FailureLine(SplitAtLastSlash(failure.FileName).Name, failure.Message));
    return report;
}

}  // namespace orvanta
