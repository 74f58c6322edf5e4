#include "import/SongEdit.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "common/PathText.h"
#include "common/SystemText.h"
#include "common/Utf8Text.h"
#include "database/LibraryFailure.h"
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
#include "tags/OtherFormats.h"
#include "text/Transliteration.h"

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

// Writes the changed texts into the MP3 tag of the song the engine is active
// on; returns its texts as the engine gives them after the save.
TSongTexts WriteMp3File(TID3Engine& Engine, const TTagChanges& Changes) {
    const bool write_v1 = Engine.HasID3V1Record();
    if (Changes.Title) Engine.SetUnicodeText("TIT2", *Changes.Title);
    if (Changes.Artist) Engine.SetUnicodeText("TPE1", *Changes.Artist);
    if (Changes.Album) Engine.SetUnicodeText("TALB", *Changes.Album);
    if (Changes.Genre) Engine.SetUnicodeText("TCON", *Changes.Genre);
    if (Changes.Track) Engine.SetUnicodeText("TRCK", *Changes.Track);
    const bool was_writing_v1 = Engine.WriteID3V1();
    Engine.SetWriteID3V1(write_v1);
    try {
        Engine.WriteTag();
    } catch (...) {
        Engine.SetWriteID3V1(was_writing_v1);
        throw;
    }
    Engine.SetWriteID3V1(was_writing_v1);
    return SongTextsOf(Engine);
}

// Writes the changed texts into the tags of a file of another format;
// returns its texts as TagLib reads them back.
// The new file's lock is kept by Lock until the song's row is committed.
TSongTexts WriteOtherFile(TID3Engine& Engine, const std::string& Path, TOtherFormat Format, const TTagChanges& Changes,
                          TFileLock& Lock) {
    TFileDescriptor written =
        WriteOtherFormat(Path, Format, {Changes.Title, Changes.Artist, Changes.Album, Changes.Genre, Changes.Track});
    if (written.IsOpen()) Lock.Keep(std::move(written));
    return ReadSongTexts(Engine, Path);
}

// The rows' update: the library's text of each changed field, the song's
// texts as the file now holds them taken together (a Japanese song's), and
// the tag's own text of each beside it; a title cleared in the tag leaves the
// row as the import would make it.
struct TRowTexts {
    TSongTagsUpdate Library;
    TSongTagTextsUpdate Own;
};

TRowTexts ChangedRowTexts(const TSongTexts& Saved, const std::string& Path, const TTagChanges& Changes) {
    const TSongTexts saved = WithFileNameTitle(Saved, Path);
    TSongTags texts = LibraryTags(saved);
    TSongTagTexts own = OwnTagTexts(saved, texts);
    TRowTexts update;
    if (Changes.Title) {
        update.Library.Title = std::move(texts.Title);
        update.Own.Title = std::move(own.Title);
    }
    if (Changes.Artist) {
        update.Library.Artist = std::move(texts.Artist);
        update.Own.Artist = std::move(own.Artist);
    }
    if (Changes.Album) {
        update.Library.Album = std::move(texts.Album);
        update.Own.Album = std::move(own.Album);
    }
    if (Changes.Genre) {
        update.Library.Genre = std::move(texts.Genre);
        update.Own.Genre = std::move(own.Genre);
    }
    if (Changes.Track) update.Library.Track = std::move(texts.Track);
    return update;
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
// is not held while files are written. A batch is committed when full, when
// the next file is locked by another program (so that we never wait for a
// lock while holding others) and at the end. The first batch holds one song
// and each next one twice as many, up to MaxFiles: a library that fails from
// the start stops the save at its first song, and one that fails later
// leaves no more rows behind than were committed before.
class TSavedBatch {
public:
    static constexpr std::size_t MaxFiles = 256;

    // RowsBehind gets the batch's songs when a failure of the library stops
    // the save at a commit: their files hold the new tags, their rows not.
    TSavedBatch(TSqliteDatabase& Database, TSongRowWriter& Rows, TSongEditReport& Report,
                std::vector<std::string>& RowsBehind)
        : FDatabase(Database), FRows(Rows), FReport(Report), FRowsBehind(RowsBehind) {}

    void Add(const std::string& Path, TRowTexts Texts, TFileLock Lock) {
        FSongs.push_back({Path, std::move(Texts)});
        FLocks.push_back(std::move(Lock));
        if (FSongs.size() >= FLimit) Commit();
    }

    // Writes and commits the rows, then lets the files go. A failure of one
    // statement is reported for every song of the batch, whose rows it undoes;
    // a failure of the library itself passes on.
    void Commit() {
        if (FSongs.empty()) return;
        try {
            TTransaction transaction(FDatabase);
            for (const TSavedSong& song : FSongs) {
                const TPathParts parts = SplitAtLastSlash(song.Path);
                FRows.UpdateTexts(parts.Name, parts.Folder, song.Texts.Library, song.Texts.Own);
            }
            transaction.Commit();
            for (const TSavedSong& song : FSongs) FReport.Saved.push_back(song.Path);
            FLimit = std::min(2 * FLimit, MaxFiles);
        } catch (const ELibraryFailure&) {
            for (const TSavedSong& song : FSongs) FRowsBehind.push_back(song.Path);
            throw;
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
        TRowTexts Texts;
    };

    TSqliteDatabase& FDatabase;
    TSongRowWriter& FRows;
    TSongEditReport& FReport;
    std::vector<std::string>& FRowsBehind;
    std::vector<TSavedSong> FSongs;
    std::vector<TFileLock> FLocks;
    std::size_t FLimit = 1;
};

}  // namespace

std::string TypedTagText(std::string_view Field, std::string_view Utf8) {
    for (std::size_t at = 0; at < Utf8.size();) {
        const TUtf8Character character = DecodeUtf8Character(Utf8, at);
        if (!character.Valid)
            throw ETagTextError("The " + std::string(Field) + " is no valid text (its bytes are not UTF-8).");
        at += character.Length;
    }
    return std::string(Utf8);
}

std::string LibraryText(std::string_view Utf8, bool Japanese) {
    return ProgramTransliteration().LibraryText(Utf8, Japanese);
}

TTagChanges SharedTags(const std::vector<TSongTexts>& Songs) {
    TTagChanges shared;
    if (Songs.empty()) return shared;
    const auto field = [&Songs](std::string TSongTexts::*Text) -> std::optional<std::string> {
        for (const TSongTexts& song : Songs)
            if (song.*Text != Songs.front().*Text) return std::nullopt;
        return Songs.front().*Text;
    };
    shared.Title = field(&TSongTexts::Title);
    shared.Artist = field(&TSongTexts::Artist);
    shared.Album = field(&TSongTexts::Album);
    shared.Genre = field(&TSongTexts::Genre);
    shared.Track = field(&TSongTexts::Track);
    return shared;
}

// The set merges the engine's own genres with those of the library, removes doubles and sorts by
// bytes. Names that differ in case stay apart. The empty name is taken out last, whichever source
// it came from.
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
    // The files given before the one under way; the songs whose tags are
    // written but whose rows are not, when the library fails.
    std::size_t done = 0;
    std::vector<std::string> rows_behind;
    try {
        TSqliteDatabase database(Library.DatabasePath());
        TSongRowWriter rows(database);
        TMpg123MediaLength media;
        TSavedBatch batch(database, rows, report, rows_behind);
        // Each MP3 file is opened for the write that follows its re-read.
        const TOpenForWriting for_writing(Engine);
        for (const std::string& path : Paths) {
            if (Stop.stop_requested()) {
                report.Stopped = true;
                break;
            }
            if (Progress) Progress->Importing(static_cast<int>(done), SplitAtLastSlash(path).Name);
            ++done;
            // The file stays locked from the re-read of its tag until its row
            // is committed: another edit of the file waits for this one and
            // then works on what it wrote, and the row follows the file. An
            // atomic replace's new file is locked by the engine, and that lock
            // is kept beside the old file's.
            try {
                std::optional<TFileLock> lock = TFileLock::TryTake(path);
                if (!lock) {
                    // Another program holds it: ours go first, then we wait.
                    batch.Commit();
                    lock.emplace(path);
                }
                // The other formats by their extension; anything else must be MPEG audio.
                if (const std::optional<TOtherFormat> format = OtherFormatOf(path)) {
                    TRowTexts texts =
                        ChangedRowTexts(WriteOtherFile(Engine, path, *format, Changes, *lock), path, Changes);
                    batch.Add(path, std::move(texts), std::move(*lock));
                    continue;
                }
                RequireMpegAudio(media, path);
                const TActiveSong song(Engine, path);
                TRowTexts texts = ChangedRowTexts(WriteMp3File(Engine, Changes), path, Changes);
                try {
                    lock->Keep(Engine.ShareFileLock());
                } catch (const EID3Exception&) {
                    // The new file's lock cannot be kept past the engine: the
                    // rows go now, while the engine holds it.
                    batch.Add(path, std::move(texts), std::move(*lock));
                    batch.Commit();
                    continue;
                }
                batch.Add(path, std::move(texts), std::move(*lock));
            } catch (const ELibraryFailure&) {
                throw;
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
    } catch (const ELibraryFailure& failure) {
        // The files written stay written; the rows committed stay too.
        throw failure.StoppedJob(
            {TLibraryJob::SaveTags, report.Saved.size(), Paths.size() - done, Paths.size(), std::move(rows_behind)});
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
        report.Details.push_back(FailureLine(SplitAtLastSlash(failure.Path).Name, ErrorMessageText(failure.Message)));
    return report;
}

}  // namespace orvanta
