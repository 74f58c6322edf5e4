// player: what goes on the player, the choice that Put on Player and Take off
// Player make in the window.

#include <algorithm>

#include "browser/LibraryBrowser.h"
#include "browser/ListViews.h"
#include "cli/Commands.h"
#include "cli/Latin1.h"
#include "cli/TerminalText.h"
#include "common/CountText.h"
#include "common/SizeText.h"
#include "common/SystemText.h"
#include "database/LibrarySchema.h"
#include "database/NameRows.h"
#include "database/PlayerChoice.h"
#include "database/SongRemoval.h"
#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"
#include "device_export/ConvertedQuality.h"
#include "import/SongSizeFill.h"
#include "platform/MountedVolumes.h"

namespace orvanta {

namespace {

constexpr TOptionSpec kPlayerOptions[] = {{"--genre", true}, {"--artist", true}, {"--album", true}};

// Ties an option to the word used for it in messages, the table its name is looked up in and the
// field of the rule that takes the id found there.
struct TNameOption {
    const char* Option;
    const char* Kind;
    TNameTable Table;
    std::optional<std::int64_t> TNameRule::*Member;
};
// NameRule walks this table in order, whatever order the options were typed in. A further option
// needs a row here, an entry in kPlayerOptions and a condition in CoversASong.
constexpr TNameOption kNameOptions[] = {
    {"--genre", "genre", TNameTable::Genre, &TNameRule::Genre},
    {"--artist", "artist", TNameTable::Artist, &TNameRule::Artist},
    {"--album", "album", TNameTable::Album, &TNameRule::Album},
};

// The rule of the name options given, each name found in the library, or
// nothing when none is given. Raises an error naming what the library lacks.
std::optional<TNameRule> NameRule(TSqliteDatabase& Database, const TParsedArguments& Arguments, std::string& Named) {
    TNameRule rule;
    bool any = false;
    for (const auto& option : kNameOptions) {
        const auto it = Arguments.Options.find(option.Option);
        if (it == Arguments.Options.end()) continue;
        // The typed text is turned into the form the library stores before the lookup, as the
        // names in the tables may differ from what the terminal sends.
        const std::string name = LibraryNameOfTyped(Database, option.Table, it->second);
        const auto id = TSqliteStatement(Database, NameLookupStatement(option.Table)).QueryInteger({name});
        if (!id)
            throw Exception("The library has no " + std::string(option.Kind) + " " + Quoted(TagTextForTerminal(name)) +
                            ".");
        // Sets the field that this row points to, so one loop fills all three.
        rule.*option.Member = *id;
        // Collects the text for the caller's error message: a genre and an artist give genre "X"
        // and artist "Y".
        Named += std::string(Named.empty() ? "" : " and ") + option.Kind + " " + Quoted(TagTextForTerminal(name));
        any = true;
    }
    // Nothing is not the same as a rule with no fields set: CoversASong would let such a rule
    // match every song.
    if (!any) return std::nullopt;
    return rule;
}

// Each name can exist in the library without any song having them all, so the combination is
// checked on its own.
bool CoversASong(TSqliteDatabase& Database, const TNameRule& Rule) {
    // A name that was not given is bound as NULL, which switches its condition off. With genre 3
    // alone, the query asks for any song whose Genre is 3, whatever its artist and album.
    const auto bound = [](const std::optional<std::int64_t>& id) -> TSqlValue {
        if (id) return *id;
        return std::monostate{};
    };
    return TSqliteStatement(Database,
                            "SELECT 1 FROM Songs WHERE (?1 IS NULL OR Genre = ?1) AND (?2 IS NULL OR Artist = ?2) AND "
                            "(?3 IS NULL OR Album = ?3) LIMIT 1")
        .QueryInteger({bound(Rule.Genre), bound(Rule.Artist), bound(Rule.Album)})
        .has_value();
}

// All names and files are checked before ChangePlayerChoice is called, so one unknown file leaves
// the whole choice as it was.
int ChangeChoice(const TLibraryLocation& Library, const TParsedArguments& Arguments, bool OnPlayer) {
    // The first operand is the action itself. RunPlayer has refused an empty list by now, so
    // begin() + 1 is within it.
    std::vector<std::string> operands(Arguments.Operands.begin() + 1, Arguments.Operands.end());
    if (operands.empty() && Arguments.Options.empty())
        throw EUsageError(std::string("player ") + (OnPlayer ? "add" : "remove") +
                          " needs --genre, --artist, --album or a FILE");
    // Carries the operands without the action, in the form that FullPathOperands takes.
    TParsedArguments files;
    files.Operands = operands;
    const std::vector<std::string> paths = FullPathOperands(files);

    TSqliteDatabase database(Library.DatabasePath());
    TChoiceChange change;
    change.OnPlayer = OnPlayer;
    std::string named;
    change.Names = NameRule(database, Arguments, named);
    if (change.Names && !CoversASong(database, *change.Names))
        throw Exception("No song of the library is of " + named + ".");
    const std::vector<TSongPath> songs = SongsAtPaths(database, paths);
    for (const auto& path : paths) {
        // SongsAtPaths is not relied on to report a path it has no song for, so each path is
        // looked for among the songs it gave.
        if (std::none_of(songs.begin(), songs.end(), [&](const TSongPath& song) { return song.Path == path; }))
            throw Exception("The library has no song of the file " + Quoted(FileNameForTerminal(path)) + ".");
    }
    for (const auto& song : songs) change.Songs.push_back(song.Id);
    ChangePlayerChoice(database, change);
    return ecSuccess;
}

}  // namespace

int RunPlayer(const TLibraryLocation& Library, std::span<const std::string> Words) {
    const auto arguments = ParseCommand("player", Words, kPlayerOptions);
    if (!arguments) return ecSuccess;
    if (arguments->Operands.empty()) throw EUsageError("player needs add, remove, list or all");
    const std::string& action = arguments->Operands.front();
    EnsureLibraryDatabase(Library.DatabasePath());
    if (action == "add" || action == "remove") return ChangeChoice(Library, *arguments, action == "add");
    if (action != "list" && action != "all") throw EUsageError("unknown player action " + Quoted(action));
    // Options and files belong to add and remove. Refusing them here keeps "all" with a genre from
    // putting the whole library on the player.
    if (!arguments->Options.empty() || arguments->Operands.size() > 1)
        throw EUsageError("player " + action + " takes no options or files");
    if (action == "all") {
        TSqliteDatabase database(Library.DatabasePath());
        PutWholeLibraryOnPlayer(database);
        return ecSuccess;
    }
    PrintPlayerSongs(Library);
    TSqliteDatabase database(Library.DatabasePath());
    try {
        // Filling in the sizes comes before the totals, which add them up; the list above is
        // already printed by then.
        FillMissingSongSizes(database);
    } catch (const ESqliteException&) {
        // A library that cannot be written: the songs without a size count 0.
    }
    // Songs that are converted for the player count with the size of their copy at the kept
    // quality.
    const TPlayerTotals totals = PlayerTotals(database, ConvertedCopySizes(KeptMp3Quality(database)));
    // The totals go to the error output, apart from what PrintOut writes.
    PrintErr(CountOf(static_cast<std::size_t>(totals.Songs), "song", "songs") + ", " + SizeText(totals.Bytes));
    return ecSuccess;
}

}  // namespace orvanta
