#pragma once
// A library in a temporary folder, song files to copy, a destination
// folder, and a progress sink that records what the export job reports.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "database/sqlite3dll.h"
#include "device_export/CreateDB.h"
#include "support/SongRows.h"
#include "support/TempDir.h"

namespace orvanta {

// Records every call as one line: "Label Creating Database Files", "Step",
// "Position 0", "Max 4", "Completed", "Failed <message>".
class TRecordingProgress : public TExportProgress {
public:
    void SetLabelText(const std::string& Text) override { Record("Label " + Text); }
    void StepIt() override { Record("Step"); }
    void SetPosition(int Position) override { Record("Position " + std::to_string(Position)); }
    void SetMax(int Max) override { Record("Max " + std::to_string(Max)); }
    void Completed() override { Record("Completed"); }
    void Failed(const std::string& Message) override { Record("Failed " + Message); }

    std::vector<std::string> Events() const;
    // The number of "Step" events so far.
    int Steps() const;
    // The message of the Failed event, if there was one.
    std::optional<std::string> Failure() const;
    bool Ended() const;
    // Waits until Completed or Failed has been reported.
    void WaitForEnd();

    // Called on the worker thread after each event is recorded, with the
    // event's text and the number of steps so far.
    std::function<void(const std::string& Event, int Steps)> OnEvent;

private:
    void Record(const std::string& Event);

    mutable std::mutex FMutex;
    std::condition_variable FEnded;
    std::vector<std::string> FEvents;
    int FSteps = 0;
};

class TExportLibrary {
public:
    TExportLibrary();

    void AddName(const TStatementText& Table, std::int64_t Id, const std::string& Name);
    void AddSong(const TSongRow& Row);
    // A song whose file, Songs()/FileName, holds Content.
    void AddSongWithFile(int Id, const std::string& Name, const std::string& FileName, const std::string& Content);
    // Runs SQL with Values bound to its placeholders.
    void Run(const TStatementText& SQL, std::initializer_list<TSqlValue> Values = {});

    // The folder that holds the song files, ending in "/".
    std::string SongFolder() const { return FSongs.Folder(); }
    const TempDir& Destination() const { return FDestination; }
    std::string DestinationFolder() const { return FDestination.Folder(); }
    std::string Read(const std::string& FileName) const { return ReadFile(FDestination / FileName); }
    bool Exists(const std::string& FileName) const;
    // Whether the export's own folder is gone or holds nothing but its record.
    bool OnlyTheRecordLeft() const;

    // The library as the export job takes it.
    TLibraryLocation Library() const { return FLibrary.Library(); }
    std::string DatabasePath() const { return FLibrary.DatabasePath(); }

    // Runs a job on Destination and waits for its worker to end.
    void Export(TRecordingProgress& Progress, TExportOptions Options = {});
    // The same onto another destination folder, a mounted player say.
    void Export(TRecordingProgress& Progress, const std::string& Destination, TExportOptions Options = {});

private:
    TempLibrary FLibrary;
    TempDir FSongs;
    TempDir FDestination;
};

// Bytes from hexadecimal pairs, spaces and bars ignored: "00 00 00 01 | 52".
std::string Hex(const std::string& Pairs);
// An integer field and a text field, as the device files hold them.
std::string Field(std::uint32_t Value);
std::string TextField(const std::string& Text);

}  // namespace orvanta
