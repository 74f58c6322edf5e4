#include "import/SongEdit.h"

#include <optional>
#include <set>
#include <vector>

#include "common/PathText.h"
#include "common/SystemText.h"
#include "common/Utf8Text.h"
#include "database/SongRemoval.h"
#include "database/SongRowWriter.h"
#include "database/Transaction.h"
#include "database/sqlite3dll.h"
#include "import/ActiveSong.h"
#include "import/FolderImport.h"
#include "import/SongImport.h"
#include "import/TagReading.h"
#include "platform/FileLock.h"
#include "platform/MediaLength.h"
#include "tags/ID3Engine.h"
#include "tags/ID3Tables.h"

namespace orvanta {

namespace {

// Refuses a file in which libmpg123 finds no MPEG audio frame, as the import
// does, before anything is written into it.
void RequireMpegAudio(IMediaLength& Media, const std::string& Path) {
    try {
        const TMediaLengthCloser closer(Media);
        Media.Open(Path);
    } catch (const ENoMpegAudio&) {
        throw EImportError(Quoted(Path) + " is not an MP3 file.");
    }
}

// The five texts a row holds, as the engine, active on the song's file, gives
// them after the save.
TSongTags WriteFile(TID3Engine& Engine, const TTagChanges& Changes) {
    const bool write_v1 = Engine.HasID3V1Record();
    if (Changes.Title) Engine.SetTitle(*Changes.Title);
    if (Changes.Artist) Engine.SetArtist(*Changes.Artist);
    if (Changes.Album) Engine.SetAlbum(*Changes.Album);
    if (Changes.Genre) Engine.SetGenre(*Changes.Genre);
    if (Changes.Track) Engine.SetTrack(*Changes.Track);
    const bool was_writing_v1 = Engine.WriteID3V1();
    Engine.SetWriteID3V1(write_v1);
    try {
        Engine.WriteTag();
    } catch (...) {
        Engine.SetWriteID3V1(was_writing_v1);
        throw;
    }
    Engine.SetWriteID3V1(was_writing_v1);
    return SongTagsOf(Engine);
}

// The engine opening files for writing while the object lives.
class TOpenForWriting {
public:
    explicit TOpenForWriting(TID3Engine& Engine) : FEngine(Engine), FWas(Engine.OpenForWriting()) {
        FEngine.SetOpenForWriting(true);
    }
    ~TOpenForWriting() { FEngine.SetOpenForWriting(FWas); }
    TOpenForWriting(const TOpenForWriting&) = delete;
    TOpenForWriting& operator=(const TOpenForWriting&) = delete;

private:
    TID3Engine& FEngine;
    bool FWas;
};

// Saved songs whose rows go into the library in one transaction, with their
// files' locks, which are held until the rows are committed so that the rows
// follow the files. The rows are written at the commit, so that the library
// is not held while files are written. A batch holds at most MaxFiles songs;
// it is committed when full, when the next file is locked by another program
// (so that we never wait for a lock while holding others) and at the end.
class TSavedBatch {
public:
    static constexpr std::size_t MaxFiles = 256;

    TSavedBatch(TSqliteDatabase& Database, TSongRowWriter& Rows, TSongEditReport& Report)
        : FDatabase(Database), FRows(Rows), FReport(Report) {}

    void Add(const std::string& Path, const TSongTags& Texts, TFileLock Lock) {
        FSongs.push_back({Path, Texts});
        FLocks.push_back(std::move(Lock));
        if (FSongs.size() >= MaxFiles) Commit();
    }

    // Writes and commits the rows, then lets the files go. A failure of the
    // library is reported for every song of the batch.
    void Commit() {
        if (FSongs.empty()) return;
        try {
            TTransaction transaction(FDatabase);
            for (const TSavedSong& song : FSongs) {
                const TPathParts parts = SplitAtLastSlash(song.Path);
                FRows.UpdateTexts(parts.Name, parts.Folder, song.Texts);
            }
            transaction.Commit();
            for (const TSavedSong& song : FSongs) FReport.Saved.push_back(song.Path);
        } catch (const std::exception& error) {
            for (const TSavedSong& song : FSongs)
                FReport.Failed.push_back(
                    {song.Path, "The tag of " + Quoted(song.Path) +
                                    " is saved, but the library could not follow: " + error.what()});
        }
        FSongs.clear();
        FLocks.clear();
    }

private:
    struct TSavedSong {
        std::string Path;
        TSongTags Texts;
    };

    TSqliteDatabase& FDatabase;
    TSongRowWriter& FRows;
    TSongEditReport& FReport;
    std::vector<TSavedSong> FSongs;
    std::vector<TFileLock> FLocks;
};

}  // namespace

std::string TagTextFromUtf8(std::string_view Field, std::string_view Utf8) {
    TLatin1FromUtf8 text = Latin1FromUtf8(Utf8);
    if (text.StopAt == std::string_view::npos) return std::move(text.Latin1);
    if (!text.Stop.Valid)
        throw ETagTextError("The " + std::string(Field) + " is no valid text (its bytes are not UTF-8).");
    throw ETagTextError("The " + std::string(Field) + " holds " + Quoted(Utf8.substr(text.StopAt, text.Stop.Length)) +
                        ", which the player cannot show.");
}

TTagChanges SharedTags(const std::vector<TSongTags>& Songs) {
    TTagChanges shared;
    if (Songs.empty()) return shared;
    const auto field = [&Songs](std::string TSongTags::*Text) -> std::optional<std::string> {
        for (const TSongTags& song : Songs)
            if (song.*Text != Songs.front().*Text) return std::nullopt;
        return Songs.front().*Text;
    };
    shared.Title = field(&TSongTags::Title);
    shared.Artist = field(&TSongTags::Artist);
    shared.Album = field(&TSongTags::Album);
    shared.Genre = field(&TSongTags::Genre);
    shared.Track = field(&TSongTags::Track);
    return shared;
}

std::vector<std::string> GenreChoices(const TLibraryLocation& Library) {
    std::set<std::string> names;
    for (std::size_t genre = 0; genre < GenreCount; ++genre) names.insert(GenreName(static_cast<int>(genre)));
    TSqliteDatabase database(Library.DatabasePath());
    const auto rows = database.OpenQuery("SELECT Name FROM Genre");
    for (; !rows->AtEnd(); rows->NextRow()) names.insert(rows->ColumnText(0));
    names.erase(std::string());
    return {names.begin(), names.end()};
}

TSongEditReport SaveTags(const TLibraryLocation& Library, TID3Engine& Engine, const std::vector<std::string>& Paths,
                         const TTagChanges& Changes, TImportProgress* Progress, const std::stop_token& Stop) {
    TSongEditReport report;
    report.Given = static_cast<int>(Paths.size());
    if (Progress) Progress->Found(report.Given);
    TSqliteDatabase database(Library.DatabasePath());
    TSongRowWriter rows(database);
    TMpg123MediaLength media;
    TSavedBatch batch(database, rows, report);
    // Each file is opened for the write that follows its re-read.
    const TOpenForWriting for_writing(Engine);
    int done = 0;
    for (const std::string& path : Paths) {
        if (Stop.stop_requested()) {
            report.Stopped = true;
            break;
        }
        if (Progress) Progress->Importing(done++, SplitAtLastSlash(path).Name);
        // The file stays locked from the re-read of its tag until its row is
        // committed: another edit of the file waits for this one and then
        // works on what it wrote, and the row follows the file. An atomic
        // replace's new file is locked by the engine, and that lock is kept
        // beside the old file's.
        try {
            std::optional<TFileLock> lock = TFileLock::TryTake(path);
            if (!lock) {
                // Another program holds it: ours go first, then we wait.
                batch.Commit();
                lock.emplace(path);
            }
            RequireMpegAudio(media, path);
            const TActiveSong song(Engine, path);
            const TSongTags texts = WriteFile(Engine, Changes);
            try {
                lock->Keep(Engine.ShareFileLock());
            } catch (const EID3Exception&) {
                // The new file's lock cannot be kept past the engine: the
                // rows go now, while the engine holds it.
                batch.Add(path, texts, std::move(*lock));
                batch.Commit();
                continue;
            }
            batch.Add(path, texts, std::move(*lock));
        } catch (const std::exception& error) {
            report.Failed.push_back({path, error.what()});
        }
    }
    batch.Commit();
    // Names that no song uses any more go once all rows are written: each
    // search for them reads the whole Songs table.
    if (!report.Saved.empty()) {
        TTransaction transaction(database);
        RemoveUnusedNames(database);
        transaction.Commit();
    }
    return report;
}

TJobReport SaveTagsReport(const TSongEditReport& Report) {
    TJobReport report;
    const std::size_t saved = Report.Saved.size();
    if (Report.Failed.empty()) {
        report.Summary = "Saved the tags of " + CountOf(saved, "song", "songs") + ".";
    } else {
        const std::size_t tried = saved + Report.Failed.size();
        report.Summary =
            std::to_string(Report.Failed.size()) + " of " + CountOf(tried, "song", "songs") + " could not be saved.";
    }
    if (Report.Stopped)
        report.Summary += " Stopped after " + std::to_string(saved + Report.Failed.size()) + " of " +
                          CountOf(static_cast<std::size_t>(Report.Given), "file", "files") + ".";
    for (const TSongEditFailure& failure : Report.Failed)
        report.Details.push_back(FailureLine(SplitAtLastSlash(failure.Path).Name, failure.Message));
    return report;
}

}  // namespace orvanta
