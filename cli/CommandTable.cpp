/*
 * Ties each command's name to its help texts and the function that runs it, and holds the helpers
 * that commands use to parse their words and to print. The one table, kCommands, feeds the lookup
 * by name, the program's help and the help of a single command, so these cannot disagree on which
 * commands there are. A command hands its words to ParseCommand, which either returns them parsed
 * or prints the help and tells the command to stop. Results go to standard output through
 * PrintOut, failures to standard error through PrintErr, which flushes standard output first to
 * keep the two in order.
 */
#include <algorithm>
#include <cstdio>

#include "cli/Commands.h"
#include "cli/TerminalText.h"
#include "common/ErrorText.h"
#include "common/SystemText.h"
#include "import/JobReport.h"

namespace orvanta {

#ifndef ORVANTA_VERSION
// Used when the build defines no version; VersionText then gives "orvanta-cli unknown". A build
// that defines one must give it as a quoted string, because it is appended to a std::string.
#define ORVANTA_VERSION "unknown"
#endif

namespace {

// The rows stand in the order in which ProgramHelp lists them. Adjacent literals join into one
// string, so only the commas separate the five fields: a comma left out between two texts merges
// them and shifts the rest. A command without arguments has "" as its Synopsis, not null, since
// UsageLine reads its first character. Summary has no line end, because both help texts add one;
// Details is wrapped by hand and ends with its own, because CommandHelp adds none after it.
constexpr TCommand kCommands[] = {
    {"add", "[--skip-known] FILE...", "Add songs to the library.",
     "Adds each FILE as the Add File button does: its length, and the title,\n"
     "artist, album, genre and track of its tag. A FILE may be MP3, FLAC, Ogg\n"
     "Vorbis, Opus, MP4 audio (AAC, ALAC), WAV, AIFF, WMA, Monkey's Audio or\n"
     "WavPack. Prints one line per file; an MP4 file that holds video is skipped.\n"
     "A file that fails does not stop the others; the exit code then says so.\n"
     "\n"
     "  --skip-known   leave out a file that is in the library already (same\n"
     "                folder and file name)\n",
     RunAdd},
    {"add-folder", "[--recursive] [--skip-known] DIR", "Add every song file of a folder.",
     "Adds every song file of DIR, as the Add Folder button does: the files whose\n"
     "names end in .mp3, .flac, .ogg, .oga, .opus, .m4a, .mp4, .wav, .aif, .aiff,\n"
     ".wma, .ape or .wv, in any letter case. Prints each file that failed with the\n"
     "reason, then a summary of what was imported, skipped and failed.\n"
     "\n"
     "  --recursive    the folders below DIR too (links to folders are followed,\n"
     "                each folder entered once)\n"
     "  --skip-known   leave out files that are in the library already, so that\n"
     "                importing a whole collection again adds only what is new\n",
     RunAddFolder},
    {"remove", "FILE...", "Take songs out of the library.",
     "Removes the songs of each FILE (by its path) from the library, with the\n"
     "album, artist and genre names no other song uses. The files stay on disk.\n"
     "Prints each song removed; a FILE that is not in the library is reported\n"
     "and makes the exit code 1.\n",
     RunRemove},
    {"remove-missing", "", "Take out the songs whose files are gone.",
     "Removes every song whose file no longer exists (moved or deleted) from the\n"
     "library, with the names no other song uses, and prints each one.\n",
     RunRemoveMissing},
    {"set-tags", "FILE... [--title T] [--artist A] [--album L] [--genre G] [--track N]",
     "Write tag texts into song files.",
     "Writes the texts given, as typed, into the ID3v2 tag of each MP3 FILE (and\n"
     "into its ID3v1 record when it has one), or into the tags of a file of\n"
     "another format, keeping every other field, then updates the library's\n"
     "rows of those files: the texts given, characters beyond Latin-1 written in\n"
     "Latin letters, as the player shows them. A file that cannot be written is\n"
     "reported and its rows stay as they were; the exit code is 1.\n"
     "\n"
     "  --title T   --artist A   --album L   --genre G   --track N\n",
     RunSetTags},
    {"update", "", "Read every song's file again.",
     "Reads the tag and the length of every song's file again, as the import\n"
     "does, and updates the songs whose texts, track or length changed; prints\n"
     "each change, then the songs whose files are gone (remove-missing takes them\n"
     "out of the library).\n",
     RunUpdate},
    {"songs", "[--tag-texts] [--genre NAME | --artist NAME | --album NAME]", "List the songs.",
     "Prints the songs as the song list shows them, one per line, tab-separated:\n"
     "Name, Track, Album, Artist, Genre, Length, in the library's texts (what the\n"
     "player gets). A filter narrows the list as choosing NAME in the genre,\n"
     "artist or album list does; the name \"All\" shows every song. NAME may be\n"
     "typed as the library spells it or as a song's tag does.\n"
     "\n"
     "  --tag-texts   the tags' own texts where the library keeps them (a title\n"
     "                or name in another script, as the window shows it)\n",
     RunSongs},
    {"genres", "[--tag-texts]", "List the genre names.",
     "Prints the genre list as the main window fills it, one name per line, the\n"
     "entry \"All\" first, in the library's texts (what the player gets).\n"
     "\n"
     "  --tag-texts   each name as the window shows it: as most of its songs'\n"
     "                tags spell it, in the order of those texts\n",
     RunGenres},
    {"artists", "[--tag-texts]", "List the artist names.",
     "Prints the artist list as the main window fills it, one name per line, the\n"
     "entry \"All\" first, in the library's texts (what the player gets).\n"
     "\n"
     "  --tag-texts   each name as the window shows it: as most of its songs'\n"
     "                tags spell it, in the order of those texts\n",
     RunArtists},
    {"albums", "[--tag-texts]", "List the album names.",
     "Prints the album list as the main window fills it, one name per line, the\n"
     "entry \"All\" first, in the library's texts (what the player gets).\n"
     "\n"
     "  --tag-texts   each name as the window shows it: as most of its songs'\n"
     "                tags spell it, in the order of those texts\n",
     RunAlbums},
    {"player", "add|remove [--genre G] [--artist A] [--album L] [FILE...] | list | all",
     "Choose what goes on the player.",
     "Chooses the songs that export puts on the player, as Put on Player and\n"
     "Take off Player do in the window; the choice is kept in the library. A\n"
     "library that has never chosen puts every song on the player.\n"
     "\n"
     "  add      put on the player the songs of the names given (--genre,\n"
     "           --artist and --album together: the songs that carry all of\n"
     "           them), and the songs of each FILE. A name stays chosen whole:\n"
     "           songs added to the library later follow it. The first add\n"
     "           chooses just what it names.\n"
     "  remove   take them off the player; the first remove chooses the whole\n"
     "           library less what it names. A song put on or taken off by its\n"
     "           FILE holds over the names; among names the latest decides.\n"
     "  list     print the songs that go, as songs prints them; their number\n"
     "           and size follow on standard error (\"12 songs, 48 MB\").\n"
     "  all      back to the whole library.\n"
     "\n"
     "A name or FILE that is not in the library, or names that no song carries\n"
     "together, are an error (exit 1) and change nothing.\n"
     "\n"
     "  --genre G   --artist A   --album L\n",
     RunPlayer},
    {"export", "[--changed-only] [--plan] [--fill] [--yes] [--quality Q] DEST", "Export the library to a player.",
     "Writes Genre.bin, Artist.bin, Album.bin, Songs.bin and Name.bin into the\n"
     "folder DEST and copies there every song that goes to the player (see\n"
     "player; every song of the library when none was chosen), as Create Device\n"
     "DB does. Copies that an earlier export put there and that are no longer\n"
     "chosen are removed; a file that no export of this program wrote is never\n"
     "removed. Every file is written under a temporary name and renamed into\n"
     "place when whole, the index files last: an export that fails or is\n"
     "stopped leaves the player's earlier index as it was. Shows a progress bar\n"
     "on a terminal, one line per step otherwise. Ctrl-C stops the job at its\n"
     "next check point; a second Ctrl-C ends the program at once. Songs that\n"
     "are not MP3 files (FLAC, Ogg, Opus, MP4, WAV, AIFF, WMA, ...) are\n"
     "converted to MP3 on the way, on every core; a converted copy is named\n"
     "after its file with .mp3 in place of its extension, or with .mp3 added\n"
     "where another copy has that name.\n"
     "\n"
     "  --changed-only   copy only new and changed songs: a song whose copy in\n"
     "                   DEST has the same size and modification time (within 2\n"
     "                   seconds) is left as it is; the index files are written\n"
     "                   in full all the same. A tag editor that keeps a file's\n"
     "                   size and modification time when it changes the file\n"
     "                   defeats the comparison: export without the option then.\n"
     "                   A converted copy stays while its file has the size and\n"
     "                   time it had when converted, at the same quality.\n"
     "  --quality Q      the MP3 quality of converted songs: V0 (best) to V9\n"
     "                   variable, or 128, 192, 256, 320 kbit/s constant; kept in\n"
     "                   the library for later exports (V2 until one is given).\n"
     "  --plan           print what the export would do and write nothing: the\n"
     "                   songs to copy, to convert, to remove and unchanged, the\n"
     "                   files no export of this program wrote, the free space\n"
     "                   now and after, and whether it fits (exit 0) or not\n"
     "                   (exit 1).\n"
     "  --fill           when the choice does not fit, take its songs album by\n"
     "                   album in the order of the album list, skipping an album\n"
     "                   that does not fit, until the player is full less 1% of\n"
     "                   it (at least 16 MB); the albums left off are named.\n"
     "  --yes            export even when that takes more than half of the songs\n"
     "                   the player lists now off it; without it such an export\n"
     "                   prints its plan and the question, and exits with 1.\n",
     RunExport},
    {"tags", "FILE", "Show what the tag engine reads from a file.",
     "Prints the tag header (version, flags, size), every frame (identifier,\n"
     "flags, size, name, and the text of a text frame), then the texts the import\n"
     "records: Title, Artist, Album, Genre, Track (where the ID3v2 tag has none,\n"
     "from the ID3v1 record or an APE tag at the file's end), Year; last, a line\n"
     "\"Skipped frame ID: reason\" for each frame that could not be read. A text\n"
     "beyond Latin-1 is shown as the library keeps it (in Latin letters), then as\n"
     "the tag holds it on a line of its own (\"Title (tag): ...\"). A file of\n"
     "another format than MP3 shows the texts alone. The file is not changed.\n",
     RunTags},
    {"length", "FILE", "Show the length of a song in milliseconds.",
     "Prints the length of FILE in milliseconds, as the import measures it.\n", RunLength},
};

// Where the library is, which differs between the portable and the installed build.
std::string LibraryHelp(const TLibraryLocation& library) {
    // The conditional yields a plain character pointer, which cannot be added to the literal that
    // follows; making it a std::string first lets the whole chain concatenate.
    return std::string(PortableBuild() ? "The library is the file Database.db beside this program:\n"
                                       : "The library is the file Database.db in your data folder:\n") +
           "  " + library.DatabasePath() + "\n" + "It is created with its tables when it does not exist.\n";
}

// The command as it is typed, for the "Usage:" line: "orvanta-cli remove FILE..." for remove, and
// just "orvanta-cli update" for update, whose empty Synopsis adds no trailing space.
std::string UsageLine(const TCommand& command) {
    std::string line = std::string("orvanta-cli ") + command.Name;
    if (*command.Synopsis) line += std::string(" ") + command.Synopsis;
    return line;
}

}  // namespace

// Matches the whole name, letter case included: "add" does not find add-folder, and "Songs" finds
// nothing. The result is null for an unknown name; otherwise it points into the static table, so
// it stays valid while the program runs and is not the caller's to free.
const TCommand* FindCommand(const std::string& Name) {
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [&](const TCommand& command) { return Name == command.Name; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

std::string ProgramHelp(const TLibraryLocation& Library) {
    std::string text =
        "Usage: orvanta-cli COMMAND [ARGUMENTS]\n"
        "       orvanta-cli COMMAND --help\n"
        "       orvanta-cli --version\n"
        "\n"
        "Manages the Orvanta Database Manager's music library from a terminal.\n"
        "\n"
        "Commands:\n";
    for (const TCommand& command : kCommands) {
        std::string name = std::string("  ") + command.Name;
        // Pads the name to a column of 18 characters so that the summaries line up. The longest
        // name, remove-missing, takes 2 + 14 = 16 and leaves two spaces. resize also cuts: a name
        // of 16 characters would touch its summary, and a longer one would lose its end, so such a
        // name needs a wider column.
        name.resize(18, ' ');
        text += name + command.Summary + "\n";
    }
    // The exit codes spelled out here repeat the values of TExitCode; a change to one needs the
    // same change in the other.
    text += "\n" + LibraryHelp(Library) +
            "\n"
            "Exit status: 0 when the command succeeded, 1 when its job or one of its\n"
            "files failed, 2 when the command line is wrong.\n";
    return text;
}

std::string CommandHelp(const TCommand& Command) {
    return "Usage: " + UsageLine(Command) + "\n\n" + Command.Summary + "\n\n" + Command.Details;
}

std::string VersionText() { return std::string("orvanta-cli ") + ORVANTA_VERSION + "\n"; }

// Writes by length, so a "%" or a zero byte in Text has no special meaning. Nothing is escaped and
// no line end is added: both are left to the caller, unlike in PrintErr.
void PrintOut(const std::string& Text) { std::fwrite(Text.data(), 1, Text.size(), stdout); }

// Lines still gathered in a TBufferedOutput are not yet in stdout's own buffer, so the flush here
// does not reach them. Code that holds such an object calls its Write() first if those lines are
// to come before the message.
void PrintErr(const std::string& Text) {
    // Standard output may still hold text in its buffer while standard error is normally written
    // at once; without the flush, a message could show ahead of results printed before it when
    // both go to the same terminal.
    std::fflush(stdout);
    const std::string shown = MessageForTerminal(Text);
    std::fwrite(shown.data(), 1, shown.size(), stderr);
    std::fputc('\n', stderr);
}

// Prints one message in one of three forms: the paragraph with path, reason and message when
// Reason adds something; the message alone when it names the file already; else the path, a colon
// and the message.
void PrintFileFailure(const std::string& Path, const std::string& Message, const std::string& Reason) {
    const std::string text = ErrorMessageText(Message);
    // A Reason equal to the message's text counts as none, or the same words would be printed
    // twice.
    if (!Reason.empty() && Reason != text) {
        PrintErr(FailureParagraph(FileNameForTerminal(Path), Message, Reason));
        return;
    }
    // The search uses Path as it was given, not the form made for the terminal, which serves only
    // for showing it.
    PrintErr(MentionsFile(text, Path) ? text : FileNameForTerminal(Path) + ": " + text);
}

// An empty result means that the help has been printed and the command is done; RunSongs, for one,
// then returns ecSuccess without touching the library. Name serves only to find the help, and must
// be a name in kCommands because the lookup's result is dereferenced directly.
std::optional<TParsedArguments> ParseCommand(const char* Name, std::span<const std::string> Words,
                                             std::span<const TOptionSpec> Options) {
    // Runs before Help is looked at, so "songs --help --bogus" raises EUsageError instead of
    // printing the help. The number of operands is not checked here: "songs --help extra" prints
    // the help, while "songs extra" fails later, in the command's own RequireOperands.
    TParsedArguments arguments = ParseArguments(Words, Options);
    if (arguments.Help) {
        PrintOut(CommandHelp(*FindCommand(Name)));
        return std::nullopt;
    }
    return arguments;
}

}  // namespace orvanta
