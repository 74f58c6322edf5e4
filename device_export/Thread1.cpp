// The export job: the plan, four index passes, then the copy of every song
// while Name.bin is written, all on one connection to the library; at the end
// the five index files are put in place together.

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <vector>

#include "common/PathText.h"
#include "common/SystemText.h"
#include "convert/ConverterPool.h"
#include "database/SongColumns.h"
#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"
#include "device_export/ChosenLibrary.h"
#include "device_export/CopyBatch.h"
#include "device_export/CopyNames.h"
#include "device_export/CopyRemoval.h"
#include "device_export/CreateDB.h"
#include "device_export/DestinationFolder.h"
#include "device_export/DeviceFileLayout.h"
#include "device_export/DeviceFileWriter.h"
#include "device_export/ExportPlan.h"
#include "device_export/PlayerRecord.h"
#include "device_export/SongCopy.h"
#include "device_export/SpaceCheck.h"
#include "platform/ShortNames.h"

namespace orvanta {

namespace {

// The job that is exporting now, if any: one export at a time in the whole
// program, whichever job object runs it.
std::atomic<const Thread1*> gRunningExport{nullptr};

constexpr int kIndexPassCount = 4;

constexpr const char* kExportRunning = "An export is still running: wait until it has ended before starting another.";

int BarValue(std::int64_t Value) {
    if (Value < 0) return 0;
    return Value > INT_MAX ? INT_MAX : static_cast<int>(Value);
}

// The library error, with the file that it kept from being written.
[[noreturn]] void RaiseLibraryError(const ESqliteException& Error, const std::string& LibraryPath,
                                    const std::string& FilePath) {
    throw EExportError("Cannot read the library database " + Quoted(LibraryPath) + " to write " + Quoted(FilePath) +
                       ": " + Error.Message());
}

// An index file written whole under a temporary name, to be put in place
// with the others at the end of the job.
struct TIndexFile {
    std::string Temporary;
    std::string FileName;
};

}  // namespace

// The library as the job reads it: one connection for the plan, the index
// files and the copies, opened at the first use; the chosen rows, once the
// plan has chosen, built on it once for every pass that follows.
class TJobLibrary {
public:
    explicit TJobLibrary(std::string Path) : FPath(std::move(Path)) {}

    const std::string& Path() const { return FPath; }

    // The connection; raises ESqliteException when it cannot be had.
    TSqliteDatabase& Database() {
        if (!FDatabase) {
            FDatabase.emplace(FPath);
            // The index files read the songs in title order, row by row all
            // over the table: with the default cache of 2 MB, each of a large
            // library's rows would be read from the file anew. 64 MB hold
            // the rows of about half a million songs.
            FDatabase->RunStatement("PRAGMA cache_size = -65536");
        }
        if (FSongs && !FShown) {
            ShowOnlySongs(*FDatabase, *FSongs);
            FShown = true;
        }
        return *FDatabase;
    }

    // From the next Database() on, the statements see only Songs (ascending
    // ids, to outlive this object); nullptr: the whole library.
    void ShowOnly(const std::vector<std::int64_t>* Songs) { FSongs = Songs; }

private:
    std::string FPath;
    std::optional<TSqliteDatabase> FDatabase;
    const std::vector<std::int64_t>* FSongs = nullptr;
    bool FShown = false;
};

namespace {

// Creates the file and writes it through the connection that Open gives when
// the pass begins; a library error names the file.
TIndexFile RunIndexPass(TDestinationFolder& Folder, const std::string& LibraryPath, std::string_view FileName,
                        const std::function<TSqliteDatabase&()>& Open,
                        const std::function<void(TSqliteDatabase&, TDeviceFile&)>& Write) {
    const std::string path = Folder.PathOf(std::string(FileName));
    auto temporary = Folder.CreateTemporary(path);
    TDeviceFile file(std::move(temporary.File), path);
    try {
        Write(Open(), file);
    } catch (const ESqliteException& error) {
        RaiseLibraryError(error, LibraryPath, path);
    }
    file.Close();
    return {std::move(temporary.Name), std::string(FileName)};
}

// The songs the copy converts, in the order it takes them, with what the
// player's record keeps of each source.
struct TSongsToConvert {
    std::vector<TConversionJob> Jobs;
    std::vector<std::int64_t> Ids;
    std::vector<TConvertedSource> Sources;
};

// Reads the songs to convert from the rows the copy goes through (the same
// statement, so the same order), and the texts their copies' tags carry.
TSongsToConvert SongsToConvert(TSqliteDatabase& Database, const std::vector<std::int64_t>& Unchanged,
                               const TMp3Quality& Quality) {
    TSongsToConvert songs;
    TSqliteStatement artist(Database, "SELECT Name FROM Artist WHERE id = ?");
    TSqliteStatement album(Database, "SELECT Name FROM Album WHERE id = ?");
    TSqliteStatement genre(Database, "SELECT Name FROM Genre WHERE id = ?");
    const auto rows = Database.OpenQuery(kSongRecordsStatement);
    for (; !rows->AtEnd(); rows->NextRow()) {
        const std::int64_t id = rows->ColumnInteger(scId);
        const std::string file_name = rows->ColumnText(scFileName);
        if (!IsConvertedSong(file_name) || std::binary_search(Unchanged.begin(), Unchanged.end(), id)) continue;
        TConversionJob job;
        job.Source = rows->ColumnText(scDirectory) + file_name;
        job.Texts.Title = rows->ColumnText(scName);
        job.Texts.Artist = artist.QueryText({rows->ColumnInteger(scArtist)}).value_or("");
        job.Texts.Album = album.QueryText({rows->ColumnInteger(scAlbum)}).value_or("");
        job.Texts.Genre = genre.QueryText({rows->ColumnInteger(scGenre)}).value_or("");
        job.Texts.Track = rows->ColumnText(scTrack);
        TConvertedSource source;
        source.Path = job.Source;
        source.Quality = Quality.Text();
        struct stat status {};
        if (::stat(job.Source.c_str(), &status) == 0) {
            source.Size = static_cast<std::uint64_t>(status.st_size);
            source.ModificationTime = status.st_mtim.tv_sec;
        }
        songs.Jobs.push_back(std::move(job));
        songs.Ids.push_back(id);
        songs.Sources.push_back(std::move(source));
    }
    return songs;
}

std::string FileNameOf(const std::string& Path) {
    const std::size_t slash = Path.rfind('/');
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

}  // namespace

Thread1::Thread1(TExportProgress& Progress, TLibraryLocation Library)
    : FProgress(Progress), FLibrary(std::move(Library)) {}

// The worker asks a running job to stop and joins it.
Thread1::~Thread1() = default;

void Thread1::Start(const std::string& Destination, TExportOptions Options) {
    if (Destination.empty())
        throw EExportError("No destination folder has been chosen: choose a drive or a folder to export to.");
    const Thread1* idle = nullptr;
    if (!gRunningExport.compare_exchange_strong(idle, this)) throw EExportError(kExportRunning);
    try {
        // This object's previous run, if any, has written its last byte and
        // at most still reports its end, which reads none of these.
        FDestination = WithTrailingSlash(Destination);
        FOptions = std::move(Options);
        FCopied = 0;
        FSkipped = 0;
        FConverted = 0;
        FRemoved = 0;
        {
            std::lock_guard lock(FMutex);
            FAlbumsLeftOff.clear();
        }
        if (!FWorker.Start([this](const std::stop_token& Stop) { Run(Stop); }, [this] { Report(); }))
            throw EExportError(kExportRunning);
    } catch (...) {
        gRunningExport = nullptr;
        throw;
    }
}

void Thread1::Terminate() { FWorker.RequestStop(); }

bool Thread1::Terminated() const { return FWorker.StopRequested(); }

bool Thread1::Running() const { return gRunningExport.load() == this; }

void Thread1::Wait() { FWorker.Join(); }

void Thread1::Run(const std::stop_token& Stop) {
    FCompleted = false;
    FFailure.reset();
    try {
        FCompleted = Execute(Stop);
    } catch (const std::exception& error) {
        FFailure = error.what();
    } catch (...) {
        FFailure = "The export failed for an unknown reason.";
    }
}

void Thread1::Report() {
    // The progress may destroy this job when it hears the end.
    const bool completed = FCompleted;
    const std::optional<std::string> failure = FFailure;
    TExportProgress& progress = FProgress;
    // Everything is written: another export may begin while this one reports.
    gRunningExport = nullptr;
    if (failure)
        progress.Failed(*failure);
    else if (completed)
        progress.Completed();
}

bool Thread1::Execute(const std::stop_token& Stop) {
    // The bar starts afresh, also on a later export.
    FProgress.SetMax(kIndexPassCount);
    FProgress.SetPosition(0);
    FProgress.SetLabelText("Creating Database Files");
    // Whatever the job leaves unfinished goes with the folder's temporary files.
    TDestinationFolder folder(FDestination);
    TJobLibrary library(FLibrary.DatabasePath());
    const TExportPlan plan = Plan(library, folder);
    if (!plan.Fits) throw EExportError(NoRoomText(folder, plan.Space, plan.RemovalAllocated));
    {
        std::lock_guard lock(FMutex);
        FAlbumsLeftOff = plan.AlbumsLeftOff;
    }
    TRecordKeeper record(folder, plan.Ours);

    if (plan.RemoveFirst) {
        record.Begin();
        WriteInterimIndex(folder, plan);
        if (!RemoveCopies(folder, plan, Stop)) return false;
        FProgress.SetMax(kIndexPassCount);
        FProgress.SetPosition(0);
        FProgress.SetLabelText("Creating Database Files");
    }

    library.ShowOnly(plan.WholeLibrary ? nullptr : &plan.Songs);
    const auto connection = [&library]() -> TSqliteDatabase& { return library.Database(); };
    std::vector<TIndexFile> index_files;
    // The songs' links, read in the first list file's pass for all three.
    std::optional<std::optional<TSongNameLinks>> links;
    for (const auto& list : kListFiles) {
        index_files.push_back(RunIndexPass(folder, library.Path(), list.FileName, connection,
                                           [&list, &links](TSqliteDatabase& database, TDeviceFile& file) {
                                               if (!links) links = ReadSongLinks(database);
                                               WriteListFile(database, list, *links ? &**links : nullptr, file);
                                           }));
        FProgress.StepIt();
        if (Stop.stop_requested()) return false;
    }
    index_files.push_back(RunIndexPass(folder, library.Path(), kSongsFileName, connection, WriteSongsFile));
    FProgress.StepIt();
    if (Stop.stop_requested()) return false;

    FProgress.SetLabelText("Copying Files:");
    const std::string name_path = folder.PathOf(std::string(kNameFileName));
    auto name_temporary = folder.CreateTemporary(name_path);
    TDeviceFile name_file(std::move(name_temporary.File), name_path);
    std::vector<std::string> written;
    if (!CopySongs(library, folder, name_file, plan, record, written, Stop)) return false;
    name_file.Close();
    index_files.push_back({std::move(name_temporary.Name), std::string(kNameFileName)});

    // All five reach the medium before the first of them is renamed, and the
    // renames before the job reports that the device may be removed.
    folder.Flush();
    for (const auto& file : index_files) folder.PutInPlace(file.Temporary, file.FileName);
    // The index no longer lists the songs taken off: their copies can go.
    if (!plan.RemoveFirst && !plan.Removals.empty()) {
        record.Begin();
        if (!RemoveCopies(folder, plan, Stop)) return false;
    }
    record.WriteAnew(written);
    folder.RemoveTemporaryFolder();
    folder.Flush();
    return true;
}

std::vector<std::string> Thread1::AlbumsLeftOff() const {
    std::lock_guard lock(FMutex);
    return FAlbumsLeftOff;
}

TExportPlan Thread1::Plan(TJobLibrary& Library, const TDestinationFolder& Folder) {
    try {
        TSqliteDatabase& database = Library.Database();
        TExportPlanOptions options;
        options.ChangedOnly = FOptions.ChangedOnly;
        options.Fill = FOptions.Fill;
        options.SortAlbumNames = FOptions.SortAlbumNames;
        options.Quality = FOptions.Quality;
        options.Converters = FOptions.Converters;
        return MakeExportPlan(database, Folder, options);
    } catch (const ESqliteException&) {
        // The library cannot be read: the first index pass reports that, on
        // the file it concerns.
        TExportPlan plan;
        plan.Fits = true;
        return plan;
    }
}

void Thread1::WriteInterimIndex(TDestinationFolder& Folder, const TExportPlan& Plan) {
    // A connection of its own, which sees the songs that stay.
    TJobLibrary interim(FLibrary.DatabasePath());
    interim.ShowOnly(&Plan.Interim);
    const auto connection = [&interim]() -> TSqliteDatabase& { return interim.Database(); };
    std::vector<TIndexFile> index_files;
    index_files.reserve(kListFiles.size() + 2);
    for (const auto& list : kListFiles)
        index_files.push_back(RunIndexPass(
            Folder, interim.Path(), list.FileName, connection,
            [&list](TSqliteDatabase& database, TDeviceFile& file) { WriteListFile(database, list, file); }));
    index_files.push_back(RunIndexPass(Folder, interim.Path(), kSongsFileName, connection, WriteSongsFile));
    TShortNames short_names(FDestination);
    index_files.push_back(RunIndexPass(Folder, interim.Path(), kNameFileName, connection,
                                       [&short_names](TSqliteDatabase& database, TDeviceFile& file) {
                                           file.WriteInteger(database.OpenQuery(kSongCountStatement)->ColumnInteger(0));
                                           const auto songs = database.OpenQuery(kSongRecordsStatement);
                                           for (; !songs->AtEnd(); songs->NextRow()) {
                                               file.WriteInteger(songs->ColumnInteger(scId));
                                               file.WriteText(GetShortName(short_names, songs->ColumnText(scFileName)));
                                           }
                                       }));
    Folder.Flush();
    for (const auto& file : index_files) Folder.PutInPlace(file.Temporary, file.FileName);
    Folder.Flush();
}

bool Thread1::RemoveCopies(TDestinationFolder& Folder, const TExportPlan& Plan, const std::stop_token& Stop) {
    if (Plan.Removals.empty()) return true;
    FProgress.SetPosition(0);
    FProgress.SetMax(BarValue(static_cast<std::int64_t>(Plan.Removals.size())));
    const TRemovalOutcome outcome = RemoveOwnCopies(
        Folder.Handle(), Folder.Path(), Plan.Removals,
        [this](const TRecordedCopy& copy) {
            FProgress.SetLabelText("Removing from the Player: " + copy.Name);
            FProgress.StepIt();
        },
        [&Stop] { return Stop.stop_requested(); });
    FRemoved += outcome.Removed;
    Folder.Flush();
    return !outcome.Stopped;
}

bool Thread1::CopySongs(TJobLibrary& Library, TDestinationFolder& Folder, TDeviceFile& NameFile,
                        const TExportPlan& Plan, TRecordKeeper& Record, std::vector<std::string>& Written,
                        const std::stop_token& Stop) {
    try {
        TSqliteDatabase& database = Library.Database();
        const std::int64_t song_count = database.OpenQuery(kSongCountStatement)->ColumnInteger(0);
        FProgress.SetPosition(0);
        FProgress.SetMax(BarValue(song_count));
        NameFile.WriteInteger(song_count);

        TCopyNames copy_names = CopyNamesOf(database);
        // The converters work ahead of the copy, into the export's folder,
        // from where each copy is renamed into place with its batch.
        TSongsToConvert to_convert = SongsToConvert(database, Plan.Space.Unchanged, FOptions.Quality);
        const std::size_t convert_count = to_convert.Jobs.size();
        std::optional<TConverterPool> converters;
        if (convert_count > 0) {
            Folder.TemporaryFolder();
            TConverterPoolOptions pool_options;
            pool_options.Quality = FOptions.Quality;
            pool_options.Converters = FOptions.Converters;
            converters.emplace(std::move(to_convert.Jobs), Folder.PathOf(kTemporaryFolderName), pool_options, Stop);
        }
        std::size_t next_converted = 0;

        const auto songs = database.OpenQuery(kSongRecordsStatement);
        // The destination's short names, read once for all the copies.
        TShortNames short_names(FDestination);
        TCopyBatch batch(Folder, short_names, NameFile, Plan.Space.AllocationUnit);
        // Each batch's copies go into the record once they are in place.
        std::vector<std::string> placed;
        batch.Placed = [&](const std::string& name, bool copied) {
            if (copied) placed.push_back(name);
            Written.push_back(name);
        };
        const auto finish = [&] {
            batch.Finish();
            Record.Append(placed);
            placed.clear();
        };
        const auto put_in_place = [&] {
            batch.PutCopiesInPlace();
            try {
                Record.Append(placed);
            } catch (...) {
                // The copies stay; a later export takes them as the user's.
            }
        };
        try {
            for (; !songs->AtEnd(); songs->NextRow()) {
                const std::int64_t id = songs->ColumnInteger(scId);
                const std::string file_name = songs->ColumnText(scFileName);
                const std::string song_path = songs->ColumnText(scDirectory) + file_name;
                CheckSongFileName(file_name);
                const std::string copy_name = copy_names.Name(file_name);
                if (batch.Holds(copy_name)) finish();
                const bool copy = !std::binary_search(Plan.Space.Unchanged.begin(), Plan.Space.Unchanged.end(), id);
                const bool convert = copy && IsConvertedSong(file_name);
                if (convert) {
                    FProgress.SetLabelText("Converting: " + file_name + " (" + std::to_string(next_converted + 1) +
                                           " of " + std::to_string(convert_count) + ")");
                } else if (!FOptions.ChangedOnly) {
                    FProgress.SetLabelText("Copying Files: " + file_name);
                } else {
                    const std::string counts = " (copied " + std::to_string(FCopied + (copy ? 1 : 0)) + ", skipped " +
                                               std::to_string(FSkipped + (copy ? 0 : 1)) + ")";
                    FProgress.SetLabelText((copy ? "Copying Files: " : "Skipping Unchanged File: ") + file_name +
                                           counts);
                }
                FProgress.StepIt();
                if (Stop.stop_requested()) {
                    put_in_place();
                    return false;
                }
                if (convert) {
                    std::optional<TConversionResult> converted = converters->Next();
                    if (!converted) {
                        // Stopped while the song was being converted.
                        put_in_place();
                        return false;
                    }
                    if (converted->Index != next_converted || to_convert.Ids[converted->Index] != id)
                        throw EExportError("The songs to convert changed while " + Quoted(song_path) +
                                           " was converted; nothing more has been written.");
                    if (!converted->Copy) throw EExportError(converted->Error);
                    struct stat status {};
                    if (::stat(converted->Copy->Path().c_str(), &status) != 0)
                        throw EExportError(FileErrorText("Cannot read %s", converted->Copy->Path(), errno));
                    Record.Converted(copy_name, to_convert.Sources[next_converted]);
                    ++next_converted;
                    batch.Place(id, FileNameOf(converted->Copy->Release()), copy_name,
                                static_cast<std::uint64_t>(status.st_size));
                    ++FCopied;
                    ++FConverted;
                } else if (copy) {
                    batch.Copy(id, song_path, copy_name);
                    ++FCopied;
                } else {
                    batch.Keep(id, copy_name);
                    ++FSkipped;
                }
                if (batch.Full()) finish();
                if (Stop.stop_requested()) {
                    put_in_place();
                    return false;
                }
            }
            finish();
        } catch (...) {
            put_in_place();
            throw;
        }
    } catch (const ESqliteException& error) {
        RaiseLibraryError(error, Library.Path(), Folder.PathOf(std::string(kNameFileName)));
    }
    return true;
}

}  // namespace orvanta
