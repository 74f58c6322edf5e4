// The import of a whole collection at database speed: 2,000 small tagged songs
// into a fresh library, by `orvanta-cli add-folder` and by a plain program
// doing the same work in the fewest steps (the tag engine and libmpg123, one
// connection, statements prepared once, one transaction per song), each a
// process of its own as a user runs it, in alternating rounds. Prints songs
// per second of each and their ratio. With --against, another build of
// orvanta-cli (an earlier one, say) runs in the same rounds, and the ratio of
// the two is printed too.
//
//   bench_import_collection [songs] [--against OTHER-ORVANTA-CLI]

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "database/LibrarySchema.h"
#include "database/NameRows.h"
#include "database/SqliteStatement.h"
#include "database/Transaction.h"
#include "database/sqlite3dll.h"
#include "platform/MediaLength.h"
#include "support/Id3Fixtures.h"
#include "support/Mp3Maker.h"
#include "support/TempDir.h"
#include "tags/ID3Engine.h"

namespace orvanta {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Songs of one second behind a tag of five texts; 20 artists, 100 albums.
void WriteSongs(const std::filesystem::path& Folder, int Songs) {
    Mp3Recipe recipe;
    recipe.Frames = 38;
    recipe.Header = Mp3Header::Xing;
    const std::string audio = MakeMp3(recipe);
    for (int i = 0; i < Songs; ++i) {
        const std::string tag = Id3v2Tag(3, {TextFrame(3, "TIT2", "Song " + std::to_string(i)),
                                             TextFrame(3, "TPE1", "Artist " + std::to_string(i % 20)),
                                             TextFrame(3, "TALB", "Album " + std::to_string(i % 100)),
                                             TextFrame(3, "TCON", "(" + std::to_string(i % 30) + ")"),
                                             TextFrame(3, "TRCK", std::to_string(i % 12 + 1) + "/12")});
        WriteFile(Folder / ("song" + std::to_string(i) + ".mp3"), tag + audio);
    }
}

// The same work without the program's structure around it.
int PlainImport(const std::string& DatabasePath, const std::filesystem::path& Folder) {
    TID3Engine engine;
    engine.SetFullID3TagSeek(false);
    TMpg123MediaLength media;
    TSqliteDatabase database(DatabasePath);
    TNameRowWriter names(database);
    TSqliteStatement insert(database, "INSERT INTO Songs VALUES (Null, ?, ?, ?, ?, ?, ?, ?, ?)");
    const std::string directory = Folder.string() + "/";
    int imported = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder)) {
        const std::string name = entry.path().filename().string();
        const std::int64_t length = MeasureLength(media, entry.path().string());
        engine.SetFileName(entry.path().string());
        engine.SetActive(true);
        TTransaction transaction(database);
        const std::int64_t album = names.FindOrInsert(TNameTable::Album, engine.Album());
        const std::int64_t artist = names.FindOrInsert(TNameTable::Artist, engine.Artist());
        const std::int64_t genre = names.FindOrInsert(TNameTable::Genre, engine.Genre());
        insert.Run({album, artist, genre, engine.Track(), length / 1000, engine.Title(), name, directory});
        transaction.Commit();
        engine.SetActive(false);
        ++imported;
    }
    return imported;
}

bool RunCli(const std::filesystem::path& Program, const std::filesystem::path& Folder) {
    const std::string command = "'" + Program.string() + "' add-folder '" + Folder.string() + "' >/dev/null";
    return std::system(command.c_str()) == 0;
}

// The seconds of one add-folder of Folder by a copy of Program with a fresh
// Database.db beside it, or a negative number when it failed.
double TimeCli(const std::filesystem::path& Program, const std::filesystem::path& Folder) {
    TempDir program;
    std::filesystem::copy_file(Program, program / "orvanta-cli");
    const auto start = Clock::now();
    if (!RunCli(program / "orvanta-cli", Folder)) return -1;
    return SecondsSince(start);
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    // The plain program is this one, run as a process of its own as
    // orvanta-cli is: bench_import_collection --plain DATABASE FOLDER.
    if (argc == 4 && std::string(argv[1]) == "--plain") {
        EnsureLibraryDatabase(argv[2]);
        return PlainImport(argv[2], argv[3]) > 0 ? 0 : 1;
    }
    int songs = 2000;
    std::string against;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--against" && i + 1 < argc)
            against = argv[++i];
        else
            songs = std::atoi(argv[i]);
    }
    TempDir music;
    WriteSongs(music.Path(), songs);
    std::printf("%d songs of %ju bytes in one folder\n", songs,
                static_cast<std::uintmax_t>(std::filesystem::file_size(music / "song0.mp3")));

    double best_cli = 1e9;
    double best_plain = 1e9;
    double best_other = 1e9;
    for (int round = 0; round < 5; ++round) {
        const double cli = TimeCli(ORVANTA_CLI_PATH, music.Path());
        if (cli < 0) {
            std::fprintf(stderr, "orvanta-cli add-folder failed\n");
            return 1;
        }
        best_cli = std::min(best_cli, cli);
        if (!against.empty()) {
            const double other = TimeCli(against, music.Path());
            if (other < 0) {
                std::fprintf(stderr, "%s add-folder failed\n", against.c_str());
                return 1;
            }
            best_other = std::min(best_other, other);
        }
        {
            TempDir library;
            const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() + "' --plain '" +
                                        library.Folder() + "Database.db' '" + music.Path().string() + "'";
            const auto start = Clock::now();
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "the plain import failed\n");
                return 1;
            }
            best_plain = std::min(best_plain, SecondsSince(start));
            TSqliteDatabase database(library.Folder() + "Database.db");
            if (database.OpenQuery("SELECT COUNT(*) FROM Songs")->ColumnInteger(0) != songs) {
                std::fprintf(stderr, "the plain import missed songs\n");
                return 1;
            }
        }
    }
    std::printf("orvanta-cli add-folder  %8.0f songs/s\n", songs / best_cli);
    std::printf("plain program           %8.0f songs/s\n", songs / best_plain);
    std::printf("ratio (orvanta-cli / plain): %.2f (aim: 1.00 or more)\n", best_plain / best_cli);
    if (!against.empty()) {
        std::printf("%s add-folder  %8.0f songs/s\n", against.c_str(), songs / best_other);
        std::printf("ratio (orvanta-cli / the other): %.2f\n", best_other / best_cli);
    }
    return 0;
}
