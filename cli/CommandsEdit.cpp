// set-tags, update: writing edited tags into song files, and reading changed
// files again.

#include "browser/LengthText.h"
#include "cli/Commands.h"
#include "cli/TerminalText.h"
#include "common/CountText.h"
#include "common/ErrorText.h"
#include "common/SystemText.h"
#include "database/LibrarySchema.h"
#include "import/LibraryUpdate.h"
#include "import/SongEdit.h"
#include "import/TagReading.h"
#include "platform/MediaLength.h"
#include "tags/ID3Engine.h"

namespace orvanta {

namespace {

// True marks an option that carries a value. TagOption looks each of these up by name, so an
// option added here also needs a line in RunSetTags that puts it into the changes.
constexpr TOptionSpec kTagOptions[] = {
    {"--title", true}, {"--artist", true}, {"--album", true}, {"--genre", true}, {"--track", true}};

// The value of an option typed on the terminal, to be written as typed.
std::optional<std::string> TagOption(const TParsedArguments& Arguments, const char* Option, const char* Field) {
    // An option left out gives nothing, so that tag is no part of the changes. An option given
    // with an empty text is still found here and goes on to TypedTagText.
    const auto found = Arguments.Options.find(Option);
    if (found == Arguments.Options.end()) return std::nullopt;
    return TypedTagText(Field, found->second);
}

std::string Shown(const TFieldChange& Change) {
    // A length arrives as decimal text, like the other fields. std::stoll raises an exception for
    // text that does not begin with a number, so both sides of a length change must hold one.
    if (Change.Field == "length")
        return "length " + FormatLength(std::stoll(Change.Old)) + " -> " + FormatLength(std::stoll(Change.New));
    return Change.Field + " " + Quoted(TagTextForTerminal(Change.Old)) + " -> " +
           Quoted(TagTextForTerminal(Change.New));
}

}  // namespace

int RunSetTags(const TLibraryLocation& Library, std::span<const std::string> Words) {
    const auto arguments = ParseCommand("set-tags", Words, kTagOptions);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 1, kAnyNumber);
    const std::vector<std::string> paths = FullPathOperands(*arguments);
    // Every text is checked before anything is written.
    TTagChanges changes;
    changes.Title = TagOption(*arguments, "--title", "title");
    changes.Artist = TagOption(*arguments, "--artist", "artist");
    changes.Album = TagOption(*arguments, "--album", "album");
    changes.Genre = TagOption(*arguments, "--genre", "genre");
    changes.Track = TagOption(*arguments, "--track", "track");
    // This stands before EnsureLibraryDatabase and SaveTags, so a command without tag options ends
    // before the library is opened or a song file is written.
    if (changes.Empty()) throw EUsageError("nothing to write: give --title, --artist, --album, --genre or --track");
    EnsureLibraryDatabase(Library.DatabasePath());
    const auto engine = ImportTagEngine();
    // The report keeps saved and failed files apart, so a command that fails may still have saved
    // some files. With three paths and one failure the last line reads "1 of 3 files could not be
    // saved."
    const TSongEditReport report = SaveTags(Library, *engine, paths, changes);
    std::string text;
    for (const std::string& path : report.Saved) text += "Saved " + FileNameForTerminal(path) + "\n";
    PrintOut(text);
    for (const TSongEditFailure& failure : report.Failed) PrintFileFailure(failure.Path, failure.Message);
    if (report.Failed.empty()) return ecSuccess;
    PrintErr(std::to_string(report.Failed.size()) + " of " + CountOf(paths.size(), "file", "files") +
             " could not be saved.");
    return ecFailed;
}

int RunUpdate(const TLibraryLocation& Library, std::span<const std::string> Words) {
    const auto arguments = ParseCommand("update", Words);
    if (!arguments) return ecSuccess;
    RequireOperands(*arguments, 0, 0);
    EnsureLibraryDatabase(Library.DatabasePath());
    const auto engine = ImportTagEngine();
    TMpg123MediaLength media;
    const TUpdateReport report = UpdateFromFiles(Library, *engine, media);

    std::string text;
    for (const TSongUpdate& song : report.Updated) {
        text += "Updated " + FileNameForTerminal(song.Path) + ":";
        // The first change follows the colon after a space and the later ones follow a comma, as
        // in "Updated a.mp3: title ..., track ...".
        for (std::size_t i = 0; i < song.Changes.size(); ++i) text += (i == 0 ? " " : ", ") + Shown(song.Changes[i]);
        text += "\n";
    }
    for (const std::string& path : report.Missing) text += "Missing " + FileNameForTerminal(path) + "\n";
    text += UpdateSummary(report) + "\n";
    if (!report.Missing.empty()) text += "orvanta-cli remove-missing takes the missing songs out of the library.\n";
    PrintOut(text);
    for (const TFolderImportFailure& failure : report.Failures)
        PrintFileFailure(failure.FileName, failure.Message, failure.Reason);
    // Only files that failed decide the exit code: missing songs are listed, with the hint above,
    // and still count as success.
    return report.Failures.empty() ? ecSuccess : ecFailed;
}

}  // namespace orvanta
