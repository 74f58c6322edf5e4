// export: the device export job, with its progress on the terminal.

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "browser/NameOrder.h"
#include "cli/Commands.h"
#include "cli/Progress.h"
#include "cli/StopSignal.h"
#include "cli/TerminalText.h"
#include "common/CountText.h"
#include "common/PathText.h"
#include "database/LibrarySchema.h"
#include "database/sqlite3dll.h"
#include "device_export/ConvertedQuality.h"
#include "device_export/CreateDB.h"
#include "device_export/DestinationFolder.h"
#include "device_export/ExportPlan.h"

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
    // The job calls this and Failed on its worker thread, while RunExport reads the results on its
    // own thread, so both results are set and read under mutex_.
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
    // Returns a copy, so the caller holds nothing that a later Failed could change once the lock
    // is released.
    std::optional<std::string> Failure() {
        std::lock_guard lock(mutex_);
        return failure_;
    }

private:
    TTerminalProgress bar_;
    // Guards completed_ and failure_ only; the calls to bar_ are made without it.
    std::mutex mutex_;
    bool completed_ = false;
    // Empty until Failed is called. A failure with an empty message still counts, because the test
    // is whether there is a value and not what it says.
    std::optional<std::string> failure_;
};

constexpr TOptionSpec kExportOptions[] = {
    {"--changed-only", false}, {"--plan", false}, {"--fill", false}, {"--yes", false}, {"--quality", true}};

// The quality of converted songs: the one given, kept in the library for the
// exports to come unless this is only the plan; otherwise the one kept.
TMp3Quality ExportQuality(const TLibraryLocation& Library, const TParsedArguments& Arguments) {
    TSqliteDatabase database(Library.DatabasePath());
    if (!Arguments.Has("--quality")) return KeptMp3Quality(database);
    const std::string& text = Arguments.Options.at("--quality");
    const auto quality = TMp3Quality::Parse(text);
    if (!quality) throw EUsageError("quality '" + text + "' is none of V0 to V9, 128, 192, 256 and 320");
    // Parse has accepted the text by now, so a mistyped quality is never kept. With --plan and
    // --quality 320, the plan is worked out for 320 while the library keeps the quality it had.
    if (!Arguments.Has("--plan")) KeepMp3Quality(database, *quality);
    return *quality;
}

// The plan of the export, as the job will make it.
TExportPlan PlanExport(const TLibraryLocation& Library, const std::string& Destination, const TExportOptions& Options) {
    TSqliteDatabase database(Library.DatabasePath());
    const TDestinationFolder folder(WithTrailingSlash(Destination), TDestinationFolder::TExamineOnly{});
    TExportPlanOptions options;
    // The plan has an options type of its own, filled field by field. A new export option that
    // changes what is copied must be carried over here too, or the plan shown would differ from
    // what the job does.
    options.ChangedOnly = Options.ChangedOnly;
    options.Fill = Options.Fill;
    options.SortAlbumNames = Options.SortAlbumNames;
    options.Quality = Options.Quality;
    return MakeExportPlan(database, folder, options);
}

void PrintPlan(const TExportPlan& Plan) {
    std::string text;
    for (const auto& line : PlanLines(Plan)) text += line + "\n";
    // The line about albums left off is added only when there is such a text, so a plan without
    // them prints no blank line.
    if (const std::string left_off = AlbumsLeftOffText(Plan); !left_off.empty())
        text += TagTextForTerminal(left_off) + "\n";
    PrintOut(text);
}

}  // namespace

int RunExport(const TLibraryLocation& Library, std::span<const std::string> Words) {
    const auto arguments = ParseCommand("export", Words, kExportOptions);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 1, 1);
    // An empty operand stays empty instead of being made into a full path, so that the check for a
    // missing destination below can see it.
    const std::string& given = arguments->Operands.front();
    // The drive dialog hands over a full path; so does this command.
    const std::string destination = given.empty() ? given : FullPathOperand(given);
    EnsureLibraryDatabase(Library.DatabasePath());

    TExportOptions options;
    options.ChangedOnly = arguments->Has("--changed-only");
    options.Fill = arguments->Has("--fill");
    // The album list's order, as the terminal's albums command prints it.
    options.SortAlbumNames = [](std::vector<std::string>& names) { SortNames(names); };
    // This comes before ExportQuality, which may write to the library: an export without a
    // destination leaves the kept quality alone.
    if (destination.empty())
        throw EExportError("No destination folder has been chosen: choose a drive or a folder to export to.");
    // A quality given without --plan is kept from here on, even if the command then stops at the
    // question below or the export fails.
    options.Quality = ExportQuality(Library, *arguments);
    if (arguments->Has("--plan")) {
        const TExportPlan plan = PlanExport(Library, destination, options);
        PrintPlan(plan);
        // The exit code tells a script whether the export fits, without its having to read the
        // printed plan.
        return plan.Fits ? ecSuccess : ecFailed;
    }
    if (!arguments->Has("--yes")) {
        // Stays empty when the plan cannot be made. The question is then passed over and the job
        // starts, so the error comes from the job itself.
        std::optional<TExportPlan> planned;
        try {
            planned = PlanExport(Library, destination, options);
        } catch (const Exception&) {
            // A player or library that cannot be read: the job says so.
        }
        // The command does not wait for an answer. It prints the plan and the question, exports
        // nothing and returns ecFailed; a second run with --yes skips this whole block, the making
        // of the plan included.
        if (planned && planned->AsksFirst) {
            const TExportPlan& plan = *planned;
            PrintPlan(plan);
            PrintOut(FileNameForTerminal(DropQuestionText(plan, WithTrailingSlash(destination))) +
                     " Export all the same? Run the command again with --yes to do so.\n");
            return ecFailed;
        }
    }
    // Declared before the job, which holds on to it while it runs: locals are destroyed in reverse
    // order, so the progress outlives the worker that reports to it.
    TCliExportProgress progress;
    TStopSignal interrupt;
    int copied = 0;
    int skipped = 0;
    int removed = 0;
    std::vector<std::string> left_off;
    {
        // The job lives only in this block. Its counts are copied out before it is destroyed, and
        // the progress is finished only after it is gone.
        Thread1 job(progress, Library);
        job.Start(destination, options);
        while (job.Running()) {
            // The loop looks for a stop request about every 20 ms. Testing Terminated() keeps the
            // request and its note from being repeated on each round; the loop then goes on until
            // the job has ended by itself.
            if (interrupt.Requested() && !job.Terminated()) {
                job.Terminate();
                progress.Note("Stopping at the next check point (a second Ctrl-C ends the program at once).");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The counts are read only after the worker has ended, so they are final.
        job.Wait();
        copied = job.CopiedSongs();
        skipped = job.SkippedSongs();
        removed = job.RemovedSongs();
        left_off = job.AlbumsLeftOff();
    }
    progress.Finish();

    // The failure is tested first, because a failed job has not completed either and would
    // otherwise be reported as stopped. With neither a failure nor a completion, the job ended
    // early on request.
    if (const auto failure = progress.Failure()) throw EExportError(*failure);
    if (!progress.IsCompleted()) throw EExportError("The export was stopped before it completed");
    if (options.ChangedOnly)
        PrintOut("New or changed songs copied: " + std::to_string(copied) +
                 "; unchanged songs left as they were: " + std::to_string(skipped) + ".\n");
    if (removed > 0)
        PrintOut("Removed " + CountOf(static_cast<std::size_t>(removed), "song", "songs") + " from the player.\n");
    if (!left_off.empty()) {
        // An otherwise empty plan that carries only the album names, so that the wording is the
        // same as in the printed plan.
        TExportPlan plan;
        plan.AlbumsLeftOff = left_off;
        PrintOut(TagTextForTerminal(AlbumsLeftOffText(plan)) + "\n");
    }
    PrintOut("Export complete: " + FileNameForTerminal(destination) + "\n");
    return ecSuccess;
}

}  // namespace orvanta
