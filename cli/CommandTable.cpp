#include <algorithm>
#include <cstdio>

#include "cli/Commands.h"

#ifndef ORVANTA_VERSION
#define ORVANTA_VERSION "unknown"
#endif

namespace {

constexpr TCommand kCommands[] = {
    {"add", "FILE...", "Add songs to the library.",
     "Adds each FILE as the Add File button does: its length, and the title,\n"
     "artist, album, genre and track of its tag. Prints one line per file. A file\n"
     "that fails does not stop the others; the exit code then says so.\n",
     RunAdd},
    {"add-folder", "DIR", "Add every MP3 file of a folder.",
     "Adds every file of DIR whose name ends in \".mp3\" (sub-folders are not\n"
     "entered), as the Add Folder button does. Prints each file that failed with\n"
     "the reason, then a summary of what was imported, skipped and failed.\n",
     RunAddFolder},
    {"songs", "[--genre NAME | --artist NAME | --album NAME]", "List the songs.",
     "Prints the songs as the song list shows them, one per line, tab-separated:\n"
     "Name, Track, Album, Artist, Genre, Length. A filter narrows the list as\n"
     "choosing NAME in the genre, artist or album list does; the name \"All\"\n"
     "shows every song.\n",
     RunSongs},
    {"genres", "", "List the genre names.",
     "Prints the genre list as the main window fills it, one name per line, the\n"
     "entry \"All\" included.\n",
     RunGenres},
    {"artists", "", "List the artist names.",
     "Prints the artist list as the main window fills it, one name per line, the\n"
     "entry \"All\" first.\n",
     RunArtists},
    {"albums", "", "List the album names.",
     "Prints the album list as the main window fills it, one name per line, the\n"
     "entry \"All\" first.\n",
     RunAlbums},
    {"export", "DEST", "Export the library to a player.",
     "Writes Genre.bin, Artist.bin, Album.bin, Songs.bin and Name.bin into the\n"
     "folder DEST and copies every song there, as Create Device DB does. Shows a\n"
     "progress bar on a terminal, one line per step otherwise. Ctrl-C stops the\n"
     "job at its next check point; a second Ctrl-C ends the program at once.\n",
     RunExport},
    {"tags", "FILE", "Show what the tag engine reads from a file.",
     "Prints the tag header (version, flags, size), every frame (identifier,\n"
     "flags, size, name, and the text of a text frame), then the texts the import\n"
     "records: Title, Artist, Album, Genre, Track, Year. The file is not changed.\n",
     RunTags},
    {"length", "FILE", "Show the length of a song in milliseconds.",
     "Prints the length of FILE in milliseconds, as the import measures it.\n", RunLength},
};

// Where the library is, which differs between the portable and the installed build.
std::string LibraryHelp(const TLibraryLocation& library) {
    return std::string(PortableBuild() ? "The library is the file Database.db beside this program:\n"
                                       : "The library is the file Database.db in your data folder:\n") +
           "  " + library.DatabasePath() + "\n" + "It is created with its tables when it does not exist.\n";
}

std::string UsageLine(const TCommand& command) {
    std::string line = std::string("orvanta-cli ") + command.Name;
    if (*command.Synopsis) line += std::string(" ") + command.Synopsis;
    return line;
}

}  // namespace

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
        name.resize(14, ' ');
        text += name + command.Summary + "\n";
    }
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

void PrintOut(const std::string& Text) { std::fwrite(Text.data(), 1, Text.size(), stdout); }

void PrintErr(const std::string& Text) {
    std::fflush(stdout);
    std::fwrite(Text.data(), 1, Text.size(), stderr);
    std::fputc('\n', stderr);
}

std::optional<TParsedArguments> ParseCommand(const char* Name, std::span<const std::string> Words,
                                             std::span<const TOptionSpec> Options) {
    TParsedArguments arguments = ParseArguments(Words, Options);
    if (arguments.Help) {
        PrintOut(CommandHelp(*FindCommand(Name)));
        return std::nullopt;
    }
    return arguments;
}
