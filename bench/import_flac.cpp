// The import of 2,000 tagged FLAC files into a fresh library: `orvanta-cli
// add-folder` against a plain program doing the same work in the fewest
// steps (TagLib for the tags and the length, one connection, statements
// prepared once, one transaction per song), and against beets importing the
// same folder without autotagging, copying or writing (`beet -c CONFIG import
// -A -C -W -q FOLDER`, its library in a temporary folder), each a process of
// its own, in alternating rounds. beets runs when `beet` is on the PATH
// (scripts/bench.sh import_flac installs Debian's beets for it).
//
//   bench_import_flac [SONGS] [ROUNDS]     2,000 songs, 3 rounds

#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/tag.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "convert_support.h"
#include "database/LibrarySchema.h"
#include "database/NameRows.h"
#include "database/SqliteStatement.h"
#include "database/Transaction.h"
#include "database/sqlite3dll.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;

// Songs of one second, each with its own title, artist, album, genre and track.
void WriteSongs(const fs::path& Folder, int Songs) {
    const fs::path base = Folder.parent_path() / "base.flac";
    if (!RunFfmpeg({"-f", "lavfi", "-i", "sine=frequency=1000:duration=1", "-ac", "2", "-c:a", "flac", base.string()}))
        std::exit(1);
    for (int i = 0; i < Songs; ++i) {
        const fs::path song = Folder / ("song" + std::to_string(i) + ".flac");
        fs::copy_file(base, song);
        TagLib::FLAC::File file(song.c_str());
        TagLib::Ogg::XiphComment* tag = file.xiphComment(true);
        tag->setTitle("Song " + std::to_string(i));
        tag->setArtist("Artist " + std::to_string(i % 20));
        tag->setAlbum("Album " + std::to_string(i % 100));
        tag->setGenre("Genre " + std::to_string(i % 30));
        tag->addField("TRACKNUMBER", std::to_string(i % 12 + 1) + "/12");
        if (!file.save()) std::exit(1);
    }
    fs::remove(base);
}

// The same work without the program's structure around it.
int PlainImport(const std::string& DatabasePath, const fs::path& Folder) {
    TSqliteDatabase database(DatabasePath);
    TNameRowWriter names(database);
    TSqliteStatement insert(database, "INSERT INTO Songs VALUES (Null, ?, ?, ?, ?, ?, ?, ?, ?)");
    const std::string directory = Folder.string() + "/";
    int imported = 0;
    for (const auto& entry : fs::directory_iterator(Folder)) {
        const TagLib::FileRef file(entry.path().c_str(), true, TagLib::AudioProperties::Accurate);
        if (file.isNull() || file.tag() == nullptr) return -1;
        const TagLib::Tag& tag = *file.tag();
        const std::int64_t length = file.audioProperties() ? file.audioProperties()->lengthInMilliseconds() : 0;
        TTransaction transaction(database);
        const std::int64_t album = names.FindOrInsert(TNameTable::Album, tag.album().to8Bit(false));
        const std::int64_t artist = names.FindOrInsert(TNameTable::Artist, tag.artist().to8Bit(false));
        const std::int64_t genre = names.FindOrInsert(TNameTable::Genre, tag.genre().to8Bit(false));
        insert.Run({album, artist, genre, std::to_string(tag.track()), length / 1000, tag.title().to8Bit(false),
                    entry.path().filename().string(), directory});
        transaction.Commit();
        ++imported;
    }
    return imported;
}

double TimeCommand(const std::string& Command) {
    const auto start = std::chrono::steady_clock::now();
    RunCommand(Command);
    return SecondsSince(start);
}

std::int64_t SongCount(const std::string& DatabasePath) {
    TSqliteDatabase database(DatabasePath);
    return database.OpenQuery("SELECT COUNT(*) FROM Songs")->ColumnInteger(0);
}

}  // namespace

}  // namespace orvanta

int main(int argc, char** argv) {
    using namespace orvanta;
    namespace fs = std::filesystem;
    // The plain program is this one, run as a process of its own as
    // orvanta-cli is: bench_import_flac --plain DATABASE FOLDER.
    if (argc == 4 && std::string(argv[1]) == "--plain") {
        EnsureLibraryDatabase(argv[2]);
        return PlainImport(argv[2], argv[3]) > 0 ? 0 : 1;
    }
    const int songs = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    if (songs <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: bench_import_flac [SONGS] [ROUNDS]\n");
        return 2;
    }
    TempDir work;
    const fs::path music = work / "music";
    fs::create_directory(music);
    WriteSongs(music, songs);
    ::sync();
    const bool beets = std::system("command -v beet >/dev/null 2>&1") == 0;
    std::printf("%d FLAC songs of %ju bytes in one folder, %d rounds (the best counts)%s\n", songs,
                static_cast<std::uintmax_t>(fs::file_size(music / "song0.flac")), rounds,
                beets ? "" : "; beets is not installed: left out");

    double best_cli = 1e30, best_plain = 1e30, best_beets = 1e30;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    for (int round = 0; round < rounds; ++round) {
        // Alternating which goes first.
        for (int side = 0; side < 3; ++side) {
            const int which = (side + round) % 3;
            TempDir library;
            if (which == 0) {
                fs::copy_file(ORVANTA_CLI_PATH, library / "orvanta-cli");
                best_cli =
                    std::min(best_cli, TimeCommand("cd '" + library.Folder() + "' && ./orvanta-cli add-folder '" +
                                                   music.string() + "' >/dev/null"));
                if (SongCount(library.Folder() + "Database.db") != songs) {
                    std::fprintf(stderr, "orvanta-cli missed songs\n");
                    return 1;
                }
            } else if (which == 1) {
                best_plain = std::min(best_plain, TimeCommand("'" + self + "' --plain '" + library.Folder() +
                                                              "Database.db' '" + music.string() + "'"));
                if (SongCount(library.Folder() + "Database.db") != songs) {
                    std::fprintf(stderr, "the plain import missed songs\n");
                    return 1;
                }
            } else if (beets) {
                const std::string config = library.Folder() + "config.yaml";
                WriteFile(config, "directory: " + library.Folder() + "music\nlibrary: " + library.Folder() +
                                      "beets.db\nplugins: []\nimport:\n  copy: no\n  write: no\n  autotag: no\n");
                best_beets =
                    std::min(best_beets, TimeCommand("HOME='" + library.Folder() + "' beet -c '" + config +
                                                     "' import -A -C -W -q '" + music.string() + "' >/dev/null 2>&1"));
            }
        }
        std::printf("round %d: orvanta-cli %.2f s, plain %.2f s%s\n", round + 1, best_cli, best_plain,
                    beets ? (", beets " + std::to_string(best_beets) + " s").c_str() : "");
        std::fflush(stdout);
    }
    std::printf("orvanta-cli add-folder  %8.0f songs/s\n", songs / best_cli);
    std::printf("plain TagLib + SQLite   %8.0f songs/s\n", songs / best_plain);
    std::printf("ratio (orvanta-cli / plain): %.2f (aim: 1.00 or more)\n", best_plain / best_cli);
    if (beets) {
        std::printf("beets import            %8.0f songs/s\n", songs / best_beets);
        std::printf("ratio (orvanta-cli / beets): %.2f (aim: 5.00 or more)\n", best_beets / best_cli);
    }
    return 0;
}
