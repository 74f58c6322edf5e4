#include "import/SongSizeFill.h"

#include <sys/stat.h>

#include "database/SongSizes.h"
#include "database/SqliteStatement.h"
#include "database/Transaction.h"
#include "database/sqlite3dll.h"

namespace orvanta {

int FillMissingSongSizes(TSqliteDatabase& Database) {
    // Only the sizes found are kept: at a library's first start after the
    // table came, that can be every song, but no song's path outlives its stat.
    std::vector<std::pair<std::int64_t, std::int64_t>> sizes;
    ForEachSongWithoutSize(Database, [&](std::int64_t id, const std::string& path) {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            sizes.emplace_back(id, static_cast<std::int64_t>(status.st_size));
    });
    if (sizes.empty()) return 0;
    TTransaction transaction(Database);
    EnsureSongSizeTable(Database);
    TSqliteStatement write(Database, "INSERT OR REPLACE INTO SongSizes (Song, Size) VALUES (?, ?)");
    for (const auto& [id, size] : sizes) write.Run({id, size});
    transaction.Commit();
    return static_cast<int>(sizes.size());
}

}  // namespace orvanta
