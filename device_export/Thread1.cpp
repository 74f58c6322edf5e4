// The export job: four index passes, then the copy of every song while
// Name.bin is written, each pass on a connection of its own.

#include <climits>
#include <functional>
#include <optional>

#include "common/PathText.h"
#include "database/SongColumns.h"
#include "database/sqlite3dll.h"
#include "device_export/CreateDB.h"
#include "device_export/DeviceFile.h"
#include "device_export/DeviceFiles.h"
#include "device_export/SongCopy.h"
#include "device_export/SpaceCheck.h"
#include "platform/FlushVolume.h"
#include "platform/ShortNames.h"

namespace {

// The job that is exporting now, if any: one export at a time in the whole
// program, whichever job object runs it.
std::atomic<const Thread1*> gRunningExport{nullptr};

constexpr int kIndexPassCount = 4;

int BarValue(std::int64_t Value) {
    if (Value < 0) return 0;
    return Value > INT_MAX ? INT_MAX : static_cast<int>(Value);
}

// The library error, with the file that it kept from being written.
[[noreturn]] void RaiseLibraryError(const ESqliteException& Error, const std::string& LibraryPath,
                                    const std::string& FilePath) {
    throw EExportError("Cannot read the library database \"" + LibraryPath + "\" to write \"" + FilePath +
                       "\": " + Error.Message());
}

// Creates the file, opens the pass's connection, writes, closes both.
void RunIndexPass(const TLibraryLocation& Library, const std::string& FilePath,
                  const std::function<void(TSqliteDatabase&, TDeviceFile&)>& Write) {
    TDeviceFile file(FilePath);
    const std::string library = Library.DatabasePath();
    try {
        TSqliteDatabase database(library);
        Write(database, file);
    } catch (const ESqliteException& error) {
        RaiseLibraryError(error, library, FilePath);
    }
    file.Close();
}

}  // namespace

Thread1::Thread1(TExportProgress& Progress, TLibraryLocation Library)
    : FProgress(Progress), FLibrary(std::move(Library)) {}

Thread1::~Thread1() {
    Terminate();
    // Destroyed from its own report: the worker has nothing left to do.
    if (FWorker.joinable() && FWorker.get_id() == std::this_thread::get_id()) FWorker.detach();
    Wait();
}

void Thread1::Start(const std::string& Destination) {
    if (Destination.empty())
        throw EExportError("No destination folder has been chosen: choose a drive or a folder to export to.");
    if (FWorker.joinable() && FWorker.get_id() == std::this_thread::get_id())
        throw EExportError("An export cannot start another from its own progress report.");
    const Thread1* idle = nullptr;
    if (!gRunningExport.compare_exchange_strong(idle, this))
        throw EExportError("An export is still running: wait until it has ended before starting another.");
    // This object's previous worker, if any, has written its last byte and
    // at most still reports its end.
    Wait();
    FDestination = WithTrailingSlash(Destination);
    FTerminated = false;
    try {
        FWorker = std::thread(&Thread1::Run, this);
    } catch (const std::system_error& error) {
        gRunningExport = nullptr;
        throw EExportError(std::string("Cannot start the export: ") + error.what());
    }
}

void Thread1::Terminate() { FTerminated = true; }

bool Thread1::Terminated() const { return FTerminated; }

bool Thread1::Running() const { return gRunningExport.load() == this; }

void Thread1::Wait() {
    if (FWorker.joinable() && FWorker.get_id() != std::this_thread::get_id()) FWorker.join();
}

void Thread1::Run() {
    std::optional<std::string> failure;
    bool completed = false;
    try {
        completed = Execute();
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "The export failed for an unknown reason.";
    }
    // Everything is written: another export may begin while this one reports.
    gRunningExport = nullptr;
    try {
        if (failure)
            FProgress.Failed(*failure);
        else if (completed)
            FProgress.Completed();
    } catch (...) {
        // Nothing is left to tell it to.
    }
}

bool Thread1::Execute() {
    // The bar starts afresh, also on a later export.
    FProgress.SetMax(kIndexPassCount);
    FProgress.SetPosition(0);
    FProgress.SetLabelText("Creating Database Files");
    CheckSpace();

    for (const auto& list : kListFiles) {
        RunIndexPass(FLibrary, FDestination + std::string(list.FileName),
                     [&list](TSqliteDatabase& database, TDeviceFile& file) { WriteListFile(database, list, file); });
        FProgress.StepIt();
        if (Terminated()) return false;
    }
    RunIndexPass(FLibrary, FDestination + std::string(kSongsFileName), WriteSongsFile);
    FProgress.StepIt();
    if (Terminated()) return false;

    FProgress.SetLabelText("Copying Files:");
    if (!CopySongs()) return false;
    try {
        FlushVolume(FDestination);
    } catch (const Exception& error) {
        throw EExportError(error.Message());
    }
    return true;
}

void Thread1::CheckSpace() {
    try {
        TSqliteDatabase database(FLibrary.DatabasePath());
        CheckFreeSpace(database, FDestination);
    } catch (const ESqliteException&) {
        // The library cannot be read: the first index pass reports that, on
        // the file it concerns.
    }
}

bool Thread1::CopySongs() {
    const std::string name_path = FDestination + std::string(kNameFileName);
    TDeviceFile name_file(name_path);
    const std::string library = FLibrary.DatabasePath();
    try {
        TSqliteDatabase database(library);
        const std::int64_t song_count = database.OpenQuery(std::string(kSongCountStatement))->ColumnInteger(0);
        FProgress.SetPosition(0);
        FProgress.SetMax(BarValue(song_count));
        name_file.WriteInteger(song_count);

        const auto songs = database.OpenQuery(std::string(kSongRecordsStatement));
        // The destination's short names, read once for all the copies.
        TShortNames short_names(FDestination);
        for (; !songs->AtEnd(); songs->NextRow()) {
            const std::string file_name = songs->ColumnText(scFileName);
            FProgress.SetLabelText("Copying Files: " + file_name);
            FProgress.StepIt();
            if (Terminated()) {
                name_file.Close();
                return false;
            }
            CheckSongFileName(file_name);
            const std::string copy_path = FDestination + file_name;
            CopySong(songs->ColumnText(scDirectory) + file_name, copy_path);
            name_file.WriteInteger(songs->ColumnInteger(scId));
            name_file.WriteText(GetShortName(short_names, file_name));
            if (Terminated()) {
                name_file.Close();
                return false;
            }
        }
    } catch (const ESqliteException& error) {
        RaiseLibraryError(error, library, name_path);
    }
    name_file.Close();
    return true;
}
