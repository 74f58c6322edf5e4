#include "import/SongSizeFill.h"

#include <sys/stat.h>

#include "database/SongSizes.h"
#include "database/SqliteStatement.h"
#include "database/Transaction.h"
#include "database/sqlite3dll.h"

namespace orvanta {

int FillMissingSongSizes(TSqliteDatabase& Database) {
    const std::vector<TSongPath> songs = SongsWithoutSize(Database);
    if (songs.empty()) return 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> sizes;
    for (const TSongPath& song : songs) {
        struct stat status {};
        if (::stat(song.Path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            sizes.emplace_back(song.Id, static_cast<std::int64_t>(status.st_size));
    }
    if (sizes.empty()) return 0;
    TTransaction transaction(Database);
    EnsureSongSizeTable(Database);
    TSqliteStatement write(Database, "INSERT OR REPLACE INTO SongSizes (Song, Size) VALUES (?, ?)");
    for (const auto& [id, size] : sizes) write.Run({id, size});
    transaction.Commit();
    return static_cast<int>(sizes.size());
}

}  // namespace orvanta
