// export: the device export job, with its progress on the terminal.

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "cli/Commands.h"
#include "cli/Progress.h"
#include "cli/StopSignal.h"
#include "cli/TerminalText.h"
#include "database/LibrarySchema.h"
#include "device_export/CreateDB.h"

namespace orvanta {

namespace {

// Takes the job's reports on its worker thread and draws them at once.
class TCliExportProgress : public TExportProgress {
public:
    TCliExportProgress() : bar_(stdout) {}

    void SetLabelText(const std::string& Text) override { bar_.Label(FileNameForTerminal(Text)); }
    void StepIt() override { bar_.Step(); }
    void SetPosition(int Position) override { bar_.Position(Position); }
    void SetMax(int Max) override { bar_.Maximum(Max); }
    void Completed() override {
        std::lock_guard lock(mutex_);
        completed_ = true;
    }
    void Failed(const std::string& Message) override {
        std::lock_guard lock(mutex_);
        failure_ = Message;
    }

    void Note(const std::string& Text) { bar_.Note(Text); }
    void Finish() { bar_.Finish(); }
    bool IsCompleted() {
        std::lock_guard lock(mutex_);
        return completed_;
    }
    std::optional<std::string> Failure() {
        std::lock_guard lock(mutex_);
        return failure_;
    }

private:
    TTerminalProgress bar_;
    std::mutex mutex_;
    bool completed_ = false;
    std::optional<std::string> failure_;
};

constexpr TOptionSpec kExportOptions[] = {{"--changed-only", false}};

}  // namespace

int RunExport(const TLibraryLocation& Library, std::span<const std::string> Words) {
    const auto arguments = ParseCommand("export", Words, kExportOptions);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 1, 1);
    const std::string& given = arguments->Operands.front();
    // The drive dialog hands over a full path; so does this command.
    const std::string destination = given.empty() ? given : FullPathOperand(given);
    EnsureLibraryDatabase(Library.DatabasePath());

    TExportOptions options;
    options.ChangedOnly = arguments->Has("--changed-only");
    TCliExportProgress progress;
    TStopSignal interrupt;
    int copied = 0;
    int skipped = 0;
    {
        Thread1 job(progress, Library);
        job.Start(destination, options);
        while (job.Running()) {
            if (interrupt.Requested() && !job.Terminated()) {
                job.Terminate();
                progress.Note("Stopping at the next check point (a second Ctrl-C ends the program at once).");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        job.Wait();
        copied = job.CopiedSongs();
        skipped = job.SkippedSongs();
    }
    progress.Finish();

    if (const auto failure = progress.Failure()) throw EExportError(*failure);
    if (!progress.IsCompleted()) throw EExportError("The export was stopped before it completed");
    if (options.ChangedOnly)
        PrintOut("New or changed songs copied: " + std::to_string(copied) +
                 "; unchanged songs left as they were: " + std::to_string(skipped) + ".\n");
    PrintOut("Export complete: " + FileNameForTerminal(destination) + "\n");
    return ecSuccess;
}

}  // namespace orvanta
