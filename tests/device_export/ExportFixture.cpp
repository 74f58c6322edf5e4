/*
 * Records what an export job reports and builds the small libraries it exports. The job reports
 * from its worker thread while the test reads from its own, so the recorded events and the step
 * count are shared under one mutex. TExportLibrary writes rows and song files; its Export runs a
 * Thread1 on them and returns only after Wait, so the results can then be read at once. Hex, Field
 * and TextField build the bytes to compare with.
 */
#include "ExportFixture.h"

#include <filesystem>
#include <stdexcept>

#include "common/Bytes.h"
#include "database/SqliteStatement.h"
#include "device_export/DestinationFolder.h"
#include "device_export/PlayerRecord.h"

namespace orvanta {

std::vector<std::string> TRecordingProgress::Events() const {
    std::lock_guard lock(FMutex);
    return FEvents;
}

int TRecordingProgress::Steps() const {
    std::lock_guard lock(FMutex);
    return FSteps;
}

std::optional<std::string> TRecordingProgress::Failure() const {
    std::lock_guard lock(FMutex);
    // The first failure counts. "Failed " is 7 characters, so "Failed No space" gives "No space".
    for (const auto& event : FEvents)
        if (event.rfind("Failed ", 0) == 0) return event.substr(7);
    return std::nullopt;
}

bool TRecordingProgress::Ended() const {
    std::lock_guard lock(FMutex);
    return !FEvents.empty() && (FEvents.back() == "Completed" || FEvents.back().rfind("Failed ", 0) == 0);
}

void TRecordingProgress::WaitForEnd() {
    std::unique_lock lock(FMutex);
    // The condition is tested before sleeping, so an end reported earlier is not missed. Ended()
    // cannot be called here: it would lock FMutex a second time.
    FEnded.wait(lock, [this] {
        return !FEvents.empty() && (FEvents.back() == "Completed" || FEvents.back().rfind("Failed ", 0) == 0);
    });
}

void TRecordingProgress::Record(const std::string& Event) {
    int steps = 0;
    {
        std::lock_guard lock(FMutex);
        FEvents.push_back(Event);
        if (Event == "Step") ++FSteps;
        // Copied under the lock, so OnEvent gets the count that belongs to this event.
        steps = FSteps;
    }
    FEnded.notify_all();
    // Called with the lock released, so the callback may itself call Events() or Steps().
    if (OnEvent) OnEvent(Event, steps);
}

TExportLibrary::TExportLibrary() = default;

void TExportLibrary::Run(const TStatementText& SQL, std::initializer_list<TSqlValue> Values) {
    TSqliteDatabase database(FLibrary.DatabasePath());
    TSqliteStatement(database, SQL).Run(Values);
}

void TExportLibrary::AddName(const TStatementText& Table, std::int64_t Id, const std::string& Name) {
    // A placeholder cannot stand for a table name, so the table is joined into the text and only
    // the values are bound.
    Run("INSERT INTO " + Table + " VALUES (?, ?)", {Id, Name});
}

void TExportLibrary::AddSong(const TSongRow& Row) {
    TSqliteDatabase database(FLibrary.DatabasePath());
    InsertSongRow(database, Row);
}

void TExportLibrary::AddSongWithFile(int Id, const std::string& Name, const std::string& FileName,
                                     const std::string& Content) {
    WriteFile(FSongs / FileName, Content);
    AddSong({Id, 1, 1, 1, 1, 60, Name, FileName, SongFolder()});
}

bool TExportLibrary::OnlyTheRecordLeft() const {
    const auto folder = FDestination / kTemporaryFolderName;
    std::error_code error;
    // A missing folder sets error and gives an empty iteration, which counts as nothing left.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename() != kRecordFileName) return false;
    return true;
}

bool TExportLibrary::Exists(const std::string& FileName) const {
    return std::filesystem::exists(FDestination / FileName);
}

void TExportLibrary::Export(TRecordingProgress& Progress, TExportOptions Options) {
    Export(Progress, DestinationFolder(), Options);
}

void TExportLibrary::Export(TRecordingProgress& Progress, const std::string& Destination, TExportOptions Options) {
    Thread1 job(Progress, Library());
    job.Start(Destination, Options);
    job.Wait();
}

std::string Hex(const std::string& Pairs) {
    std::string bytes;
    std::string digits;
    for (const char c : Pairs) {
        if (c == ' ' || c == '|') continue;
        digits += c;
        if (digits.size() == 2) {
            // "F5" becomes 245, stored as one byte.
            bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
            digits.clear();
        }
    }
    if (!digits.empty()) throw std::invalid_argument("odd number of hexadecimal digits");
    return bytes;
}

std::string Field(std::uint32_t Value) {
    bytes::Buffer out;
    bytes::PutU32BE(out, Value);
    return std::string(out.begin(), out.end());
}

std::string TextField(const std::string& Text) { return Field(static_cast<std::uint32_t>(Text.size())) + Text; }

}  // namespace orvanta
