// The export's reading of what it finds on a player, which anyone may have
// written: the bytes are the player's record and, as well, its Name.bin and
// Songs.bin. Parsing never crashes; what it keeps names a file of the root
// folder and reads back as it is written; and the plan over such a player
// removes only regular files of its root, never the link planted there or
// the file outside that the link points to.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "database/PlayerChoice.h"
#include "database/sqlite3dll.h"
#include "device_export/DestinationFolder.h"
#include "device_export/ExportPlan.h"
#include "device_export/PlayerRecord.h"
#include "support/SongRows.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;

// A library of two songs, one of them chosen, and a player that holds copies
// of both, a file of its user's, and a link to a file outside.
struct TPlayer {
    TPlayer() {
        WriteFile(music / "a.mp3", "aaaa");
        WriteFile(music / "b.mp3", "bbbbbb");
        InsertSongs(library.DatabasePath(), {{"A", "1", "Gold", "Abba", "Pop", 1, "a.mp3", music.Folder()},
                                             {"B", "2", "Blue", "Abba", "Jazz", 1, "b.mp3", music.Folder()}});
        database = std::make_unique<TSqliteDatabase>(library.DatabasePath());
        ChangePlayerChoice(*database, {.OnPlayer = true, .Songs = {1}});
        WriteFile(root / "a.mp3", "aaaa");
        WriteFile(root / "b.mp3", "bbbbbb");
        WriteFile(root / "mine.mp3", "mine");
        WriteFile(outside / "victim.mp3", "bbbbbb");
        fs::create_symlink(outside / "victim.mp3", root / "link.mp3");
        fs::create_directory(root / kTemporaryFolderName);
    }

    TempLibrary library;
    TempDir music;
    TempDir root;
    TempDir outside;
    std::unique_ptr<TSqliteDatabase> database;
};

}  // namespace

}  // namespace orvanta

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    using namespace orvanta;
    const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);

    const TPlayerRecord record = TPlayerRecord::Parse(bytes);
    for (const auto& copy : record.Copies())
        if (!IsPlainFileName(copy.Name)) std::abort();
    if (record.State() == TPlayerRecord::TState::Read &&
        TPlayerRecord::Parse(TPlayerRecord::Render(record.Copies())).Copies() != record.Copies())
        std::abort();

    static TPlayer player;
    WriteFile(player.root / kTemporaryFolderName / kRecordFileName, std::string(bytes));
    WriteFile(player.root / "Name.bin", std::string(bytes));
    WriteFile(player.root / "Songs.bin", std::string(bytes));
    const TDestinationFolder folder(player.root.Folder(), TDestinationFolder::TExamineOnly{});
    const TExportPlan plan = MakeExportPlan(*player.database, folder, {});
    for (const auto& removal : plan.Removals) {
        struct stat status {};
        if (removal.Name == "link.mp3" || removal.Name == "a.mp3" ||
            ::lstat((player.root / removal.Name).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            std::abort();
    }
    if (plan.DroppedSongs > plan.PlayerSongs) std::abort();
    return 0;
}
