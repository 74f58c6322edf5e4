#pragma once
// CreateDB, the export job: Thread1, which writes the five index files of the
// player (Genre.bin, Artist.bin, Album.bin, Songs.bin, Name.bin) into a
// destination folder and copies there every song that the player's choice
// takes (the whole library when there is none) on a worker thread of its
// own, following the export's plan (ExportPlan.h), which also removes the
// copies of ours no longer chosen; with what it reports (TExportProgress)
// and how it copies (TExportOptions). It never touches a window: it tells a
// TExportProgress what to show.
//
// Every file is written under a temporary name and renamed into place when
// whole and on the medium: the songs batch by batch, the five index files
// together at the end, after the copies. A job that fails, is stopped, or is
// killed leaves the earlier index files as they were, and each song file as
// it was or whole and new; the next export removes what it left behind.
// Copies are removed after the final index is in place, or, where the new
// copies need their room, first, behind an index of the songs that stay.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "common/Exception.h"
#include "convert/Mp3Quality.h"
#include "database/LibraryPath.h"
#include "platform/Worker.h"

namespace orvanta {

// Every error of the export: what failed, and on which file.
class EExportError : public Exception {
public:
    using Exception::Exception;
};

// What the job reports, in the order it happens. Every call comes from the
// job's worker thread; an implementation hands it on to its own thread (the
// window side queues it to the main thread) and returns without waiting for
// it. It must not call Start or Wait of the job that calls it.
class TExportProgress {
public:
    virtual ~TExportProgress() = default;

    // The text of the progress dialog's label.
    virtual void SetLabelText(const std::string& Text) = 0;
    // The progress bar: advance by one step, set the position, set the maximum.
    // The minimum is always 0 and a step is always 1.
    virtual void StepIt() = 0;
    virtual void SetPosition(int Position) = 0;
    virtual void SetMax(int Max) = 0;

    // The job has written every file and flushed the destination to its
    // medium: enable the main window and close the progress dialog.
    virtual void Completed() = 0;
    // The job has ended on an error. Message says what failed and on which
    // file. The index files are those of the earlier export; the songs
    // copied so far are in place.
    virtual void Failed(const std::string& Message) = 0;
    // A job that stops on request (Terminate) reports neither of the two.
};

// How the job copies the songs.
struct TExportOptions {
    // Copy only new and changed songs: a song whose copy in the destination
    // has its size and its modification time (within 2 seconds, what FAT
    // keeps) stays as it is. The copy's figures are those of the export's
    // own record where it names the copy (no status call on the player),
    // its status otherwise. The songs are compared once, before the index
    // files are written: the export copies the library as it was when it
    // began. The index files are written anew all the same, byte for byte
    // what a full export writes. A tag editor that keeps both a file's size
    // and its modification time defeats the comparison.
    bool ChangedOnly = false;
    // When the player's choice does not fit: take its songs album by album,
    // in the order of the library's album list (SortAlbumNames, the
    // browser's), until the player is full less a margin; the albums left
    // off are named in AlbumsLeftOff.
    bool Fill = false;
    std::function<void(std::vector<std::string>&)> SortAlbumNames = {};
    // Songs of other formats than MP3 are converted to MP3 at this quality on
    // their way to the player, by this many converters (0: one per core)
    // working ahead of the copy.
    TMp3Quality Quality = TMp3Quality::Default();
    unsigned Converters = 0;
};

class TDestinationFolder;
class TDeviceFile;
class TRecordKeeper;
class TJobLibrary;
struct TExportPlan;

// Thread1, the export job: its steps run on a worker thread of its own (hence
// the name), one export at a time in the whole program.
class Thread1 {
public:
    // Exports the library at Library. Progress must outlive the job's worker
    // (see Wait and the destructor).
    Thread1(TExportProgress& Progress, TLibraryLocation Library);
    // Asks a running job to stop and waits for its worker to end.
    ~Thread1();

    Thread1(const Thread1&) = delete;
    Thread1& operator=(const Thread1&) = delete;

    // Starts the job at once on a new worker thread. Destination is the
    // folder that receives the files, for example a player's mount point
    // "/media/user/PLAYER/"; a missing trailing "/" is added. Raises
    // EExportError, and starts nothing, when Destination is empty or when an
    // export is still running in this program (this job or another one), so
    // that two jobs never write to the same place (another program's export
    // into the same folder makes the job fail at its start).
    void Start(const std::string& Destination, TExportOptions Options = {});

    // Asks the job to stop. The job sees the request at its next check point:
    // after each index file, before each song's copy, after each song's copy.
    // A copy under way is completed first, and the copies made so far are put
    // in place; the index files stay those of the earlier export.
    void Terminate();
    bool Terminated() const;

    // True from Start until the job has written its last byte; the report of
    // its end (Completed or Failed) may still be on its way.
    bool Running() const;

    // Waits until the worker has ended. Does nothing when no worker exists.
    void Wait();

    // The songs that the last job copied (converted ones among them), and
    // those whose copy it left as it was (ChangedOnly); read once it has ended.
    int CopiedSongs() const { return FCopied; }
    int SkippedSongs() const { return FSkipped; }
    // Whether the last job ran every step (a stop asked for after its last
    // check point does not stop it); read once it has ended.
    bool Completed() const { return FCompleted; }
    int ConvertedSongs() const { return FConverted; }
    // The copies no longer chosen that the last job removed from the player.
    int RemovedSongs() const { return FRemoved; }
    // With Fill: the albums that did not fit.
    std::vector<std::string> AlbumsLeftOff() const;

private:
    // The worker's work: Execute's steps, kept as their outcome for Report.
    void Run(const std::stop_token& Stop);
    // The worker's last act: the report of how the steps ended.
    void Report();
    // Returns true when every step has run, false when the job stopped on request.
    bool Execute(const std::stop_token& Stop);
    TExportPlan Plan(TJobLibrary& Library, const TDestinationFolder& Folder);
    // The index of the songs whose copies are there now and stay, put in
    // place before copies are removed to make room.
    void WriteInterimIndex(TDestinationFolder& Folder, const TExportPlan& Plan);
    bool RemoveCopies(TDestinationFolder& Folder, const TExportPlan& Plan, const std::stop_token& Stop);
    bool CopySongs(TJobLibrary& Library, TDestinationFolder& Folder, TDeviceFile& NameFile, const TExportPlan& Plan,
                   TRecordKeeper& Record, std::vector<std::string>& Written, const std::stop_token& Stop);

    TExportProgress& FProgress;
    TLibraryLocation FLibrary;
    std::string FDestination;
    TExportOptions FOptions;
    std::atomic<int> FCopied{0};
    std::atomic<int> FSkipped{0};
    std::atomic<int> FConverted{0};
    std::atomic<int> FRemoved{0};
    mutable std::mutex FMutex;
    std::vector<std::string> FAlbumsLeftOff;
    // How the last run ended, from its work to its report, both on the worker.
    bool FCompleted = false;
    std::optional<std::string> FFailure;
    // Last, so that it is joined before anything the job uses goes.
    TWorker FWorker;
};

}  // namespace orvanta
