#include "device_export/ExportPlan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "common/CountText.h"
#include "common/SizeText.h"
#include "common/SystemText.h"
#include "convert/ConverterPool.h"
#include "database/PlayerChoice.h"
#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"
#include "device_export/ChosenLibrary.h"
#include "device_export/CopyNames.h"
#include "device_export/CreateDB.h"
#include "device_export/DestinationFolder.h"
#include "device_export/DeviceFileLayout.h"
#include "platform/FreeSpace.h"
#include "platform/MountedVolumes.h"
#include "platform/ShortNames.h"

namespace orvanta {

namespace {

// An entry of the root folder's listing: a regular file (no link followed)
// or something else; its status is asked for only where the plan needs it.
struct TEntry {
    bool Regular = false;
};

// The root folder, listed once.
class TRootListing {
public:
    explicit TRootListing(const TDestinationFolder& Folder) : FFolder(Folder) {
        for (auto& [name, type] : Folder.TypedNames()) {
            if (!IsPlainFileName(name)) continue;
            bool regular = type == DT_REG;
            if (type == DT_UNKNOWN) {
                struct stat status {};
                regular = Folder.Status(name, status) && S_ISREG(status.st_mode);
            }
            const auto [folded, added] = FByFolded.emplace(FoldedFileName(name), name);
            if (!added) folded->second.clear();  // two names that FAT would take as one
            FEntries.emplace(std::move(name), TEntry{regular});
        }
    }

    // The listing's name of the entry Name: the same name, or else the one
    // name that equals it as FAT compares names.
    const std::string* Find(const std::string& Name) const {
        if (const auto it = FEntries.find(Name); it != FEntries.end()) return &it->first;
        const auto it = FByFolded.find(FoldedFileName(Name));
        if (it == FByFolded.end() || it->second.empty()) return nullptr;
        return &FEntries.find(it->second)->first;
    }
    const TEntry* Entry(const std::string& Name) const {
        const auto it = FEntries.find(Name);
        return it == FEntries.end() ? nullptr : &it->second;
    }
    const std::unordered_map<std::string, TEntry>& Entries() const { return FEntries; }

    // The status of the regular file Name, or nothing.
    std::optional<TRecordedCopy> Status(const std::string& Name) const {
        struct stat status {};
        if (!FFolder.Status(Name, status) || !S_ISREG(status.st_mode)) return std::nullopt;
        return TRecordedCopy{Name, static_cast<std::uint64_t>(status.st_size), status.st_mtim.tv_sec};
    }

private:
    const TDestinationFolder& FFolder;
    std::unordered_map<std::string, TEntry> FEntries;
    std::unordered_map<std::string, std::string> FByFolded;
};

// A file of the root read whole when it is a regular file of at most Limit
// bytes; empty otherwise. Outside input: nothing is followed.
std::string ReadRootFile(int Root, std::string_view Name, std::size_t Limit) {
    TFileDescriptor file(::openat(Root, std::string(Name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!file.IsOpen() || ::fstat(file.Handle(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) > Limit)
        return {};
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.Handle(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || text.size() + static_cast<std::size_t>(got) > Limit) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// Reads the fields of an index file of the player, which anyone may have
// changed: every read is checked against what is left.
class TIndexReader {
public:
    explicit TIndexReader(std::string_view Bytes) : FBytes(Bytes) {}
    bool Integer(std::uint32_t& Value) {
        if (FBytes.size() - FAt < 4) return false;
        Value = 0;
        for (int i = 0; i < 4; ++i) Value = (Value << 8) | static_cast<unsigned char>(FBytes[FAt++]);
        return true;
    }
    bool Text(std::string_view& Value) {
        std::uint32_t size = 0;
        if (!Integer(size) || FBytes.size() - FAt < size) return false;
        Value = FBytes.substr(FAt, size);
        FAt += size;
        return true;
    }

private:
    std::string_view FBytes;
    std::size_t FAt = 0;
};

constexpr std::size_t kIndexLimit = std::size_t{512} * 1024 * 1024;

std::uint64_t SongHash(std::int64_t Id, std::string_view Title) {
    return std::hash<std::string_view>{}(Title)*1000003 ^ std::hash<std::int64_t>{}(Id);
}

// The songs that the player's Songs.bin lists now, as hashes of their ids and titles.
std::vector<std::uint64_t> PlayerIndexSongs(int Root) {
    const std::string bytes = ReadRootFile(Root, kSongsFileName, kIndexLimit);
    TIndexReader reader(bytes);
    std::uint32_t count = 0;
    std::vector<std::uint64_t> songs;
    if (!reader.Integer(count)) return songs;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t id = 0, field = 0;
        std::string_view title;
        if (!reader.Integer(id)) break;
        bool whole = true;
        for (int f = 0; f < 5 && whole; ++f) whole = reader.Integer(field);
        if (!whole || !reader.Text(title)) break;
        songs.push_back(SongHash(static_cast<std::int32_t>(id), title));
    }
    return songs;
}

std::uint64_t NameHash(const std::string& Name) { return std::hash<std::string>{}(FoldedFileName(Name)); }

// A song of the library, as the plan needs it.
struct TLibrarySong {
    std::int64_t Id = 0;
    std::int64_t Album = 0;
    std::uint64_t NameHash = 0;  // of its file name, folded
    std::uint64_t SongHash = 0;  // of its id and title
};

class TPlanner {
public:
    TPlanner(TSqliteDatabase& Database, const TDestinationFolder& Folder, const TExportPlanOptions& Options)
        : FDatabase(Database), FFolder(Folder), FOptions(Options), FListing(Folder) {
        try {
            FSpace = GetFreeSpace(Folder.Path());
        } catch (const Exception& error) {
            throw EExportError(error.Message());
        }
        const TPlayerChoice choice = TPlayerChoice::Read(Database);
        FWholeLibrary = !choice.Chosen();
        FLibrarySongs = static_cast<std::size_t>(Database.OpenQuery("SELECT COUNT(*) FROM Songs")->ColumnInteger(0));
        FChosen = choice.SongsThatGo(Database);
        // What the plan needs of the songs that go: a few of a large library
        // read by their ids, many in one pass.
        // The names of their copies follow from all their file names: those
        // of the songs to convert once every name is known.
        std::vector<std::pair<std::size_t, std::string>> converted;
        TCopyNames copy_names;
        const auto read = [&](TSqliteQueryResults& rows, bool filter) {
            for (; !rows.AtEnd(); rows.NextRow()) {
                TLibrarySong song;
                song.Id = rows.ColumnInteger(0);
                if (filter && !std::binary_search(FChosen.begin(), FChosen.end(), song.Id)) continue;
                song.Album = rows.ColumnInteger(1);
                song.SongHash = SongHash(static_cast<std::int32_t>(song.Id), rows.ColumnText(2));
                std::string file_name = rows.ColumnText(3);
                copy_names.Add(file_name);
                if (IsConvertedSong(file_name))
                    converted.emplace_back(FSongs.size(), std::move(file_name));
                else
                    song.NameHash = NameHash(file_name);
                FSongs.push_back(song);
            }
        };
        if (Few(FChosen)) {
            const TChosenSongsShown shown(Database, FChosen);
            read(*Database.OpenQuery("SELECT id, Album, Name, FileName FROM Songs ORDER BY id"), false);
        } else {
            read(*Database.OpenQuery("SELECT id, Album, Name, FileName FROM Songs ORDER BY id"), !FWholeLibrary);
        }
        for (const auto& [index, file_name] : converted) FSongs[index].NameHash = NameHash(copy_names.Name(file_name));
        FindOurCopies();
        for (const auto& copy : FOurs) FKnown.emplace(FoldedFileName(copy.Name), copy);
        FPlayerSongs = PlayerIndexSongs(Folder.Handle());
        for (const auto name : {"Genre.bin", "Artist.bin", "Album.bin", "Songs.bin", "Name.bin"})
            if (const auto status = FListing.Status(name))
                FOldIndex += AllocatedSize(status->Size, FSpace.AllocationUnit);
    }

    TExportPlan Plan() {
        TExportPlan plan = PlanFor(FWholeLibrary, FChosen);
        if (!FOptions.Fill || plan.Fits) return plan;
        return Fill(FChosen);
    }

    // A few songs of a large library, read by their ids rather than in a
    // pass over the library.
    bool Few(const std::vector<std::int64_t>& Songs) const { return Songs.size() * 4 < FLibrarySongs; }

private:
    // Our copies on the player now: those the record names, as the listing
    // finds them with the record's size and time; on a player written before
    // records, those its Name.bin lists whose size is their song's.
    void FindOurCopies() {
        const TPlayerRecord record = TPlayerRecord::ReadFrom(FFolder.Handle());
        FRecord = record.State();
        std::unordered_set<std::string> seen;
        const auto add = [&](const TRecordedCopy& copy) {
            if (seen.insert(copy.Name).second) FOurs.push_back(copy);
        };
        if (FRecord == TPlayerRecord::TState::Read) {
            // The record's sizes and times, for the names the listing holds
            // as regular files; a copy to remove is checked against its
            // status (PlanFor), one that stays chosen needs no status call.
            for (const auto& copy : record.Copies()) {
                const std::string* name = FListing.Find(copy.Name);
                const TEntry* entry = name ? FListing.Entry(*name) : nullptr;
                if (entry && entry->Regular) add({*name, copy.Size, copy.ModificationTime, copy.Source});
            }
        } else if (FRecord == TPlayerRecord::TState::Absent) {
            FindCopiesOfOlderExport(add);
        }
    }

    template <typename Add>
    void FindCopiesOfOlderExport(Add&& AddCopy) {
        const std::string bytes = ReadRootFile(FFolder.Handle(), kNameFileName, kIndexLimit);
        TIndexReader reader(bytes);
        std::uint32_t count = 0;
        if (!reader.Integer(count)) return;
        TShortNames short_names(FFolder.Path());
        TSqliteStatement song_file(FDatabase, "SELECT Directory || FileName FROM Songs WHERE id = ?");
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t id = 0;
            std::string_view short_name;
            if (!reader.Integer(id) || !reader.Text(short_name)) break;
            if (!IsPlainFileName(short_name)) continue;
            std::optional<std::string> long_name;
            try {
                long_name = short_names.LongName(std::string(short_name));
            } catch (const Exception&) {
                return;
            }
            const std::string* name = long_name ? FListing.Find(*long_name) : nullptr;
            const TEntry* entry = name ? FListing.Entry(*name) : nullptr;
            if (!entry || !entry->Regular) continue;
            const auto copy = FListing.Status(*name);
            const auto path = song_file.QueryText({static_cast<std::int64_t>(static_cast<std::int32_t>(id))});
            struct stat song {};
            if (copy && path && ::stat(path->c_str(), &song) == 0 &&
                static_cast<std::uint64_t>(song.st_size) == copy->Size)
                AddCopy(*copy);
        }
    }

    TExportPlan PlanFor(bool WholeLibrary, const std::vector<std::int64_t>& Chosen) {
        TExportPlan plan;
        plan.WholeLibrary = WholeLibrary;
        if (!WholeLibrary) plan.Songs = Chosen;
        plan.Record = FRecord;
        plan.Ours = FOurs;
        TConversionSpace conversion;
        conversion.Quality = FOptions.Quality;
        conversion.Ours = &FOurs;
        conversion.Ahead = 2 * std::uint64_t{FOptions.Converters == 0 ? UsableCores() : FOptions.Converters};
        if (!WholeLibrary && Few(Chosen)) {
            // A few songs of a large library: their rows alone, by their ids.
            const TChosenSongsShown shown(FDatabase, Chosen);
            plan.Space = MeasureSpaceNeed(FDatabase, FFolder, FOptions.ChangedOnly, nullptr, &FKnown, conversion);
        } else {
            plan.Space = MeasureSpaceNeed(FDatabase, FFolder, FOptions.ChangedOnly, WholeLibrary ? nullptr : &Chosen,
                                          &FKnown, conversion);
        }

        // The names the export writes, and the songs its index lists.
        std::vector<std::uint64_t> written;
        std::vector<std::uint64_t> listed;
        for (const auto& song : FSongs) {
            if (!WholeLibrary && !std::binary_search(Chosen.begin(), Chosen.end(), song.Id)) continue;
            written.push_back(song.NameHash);
            listed.push_back(song.SongHash);
        }
        std::sort(written.begin(), written.end());
        std::sort(listed.begin(), listed.end());
        const auto writes = [&](const std::string& name) {
            return std::binary_search(written.begin(), written.end(), NameHash(name));
        };

        std::unordered_set<std::string> ours;
        for (const auto& copy : FOurs) {
            ours.insert(copy.Name);
            if (writes(copy.Name)) continue;
            // Only a copy whose size and time are still the record's is ours
            // to remove; any other is the user's.
            const auto now = FListing.Status(copy.Name);
            if (!now || now->Size != copy.Size || !SameModificationTime(copy.ModificationTime, now->ModificationTime)) {
                if (now) {
                    ++plan.ForeignFiles;
                    plan.ForeignBytes += now->Size;
                }
                continue;
            }
            plan.Removals.push_back(*now);
            plan.RemovalBytes += now->Size;
            plan.RemovalAllocated += AllocatedSize(now->Size, FSpace.AllocationUnit);
        }
        for (const auto& [name, entry] : FListing.Entries()) {
            if (!entry.Regular || IsIndexFileName(name) || ours.count(name) != 0 || writes(name)) continue;
            const auto status = FListing.Status(name);
            if (!status) continue;
            ++plan.ForeignFiles;
            plan.ForeignBytes += status->Size;
        }

        plan.FreeNow = FSpace.FreeBytes;
        const std::uint64_t room = plan.FreeNow + plan.RemovalAllocated;
        const std::uint64_t takes = plan.Space.Growth + plan.Space.IndexBytes;
        const std::uint64_t gives = plan.RemovalAllocated + FOldIndex;
        plan.FreeAfter = plan.FreeNow + gives > takes ? plan.FreeNow + gives - takes : 0;
        plan.Fits = plan.Space.Required <= room;
        plan.Missing = plan.Fits ? 0 : plan.Space.Required - room;
        plan.RemoveFirst = plan.Fits && plan.Space.Required > plan.FreeNow && !plan.Removals.empty();
        if (plan.RemoveFirst) plan.Interim = InterimSongs(WholeLibrary, Chosen);

        plan.PlayerSongs = FPlayerSongs.size();
        for (const std::uint64_t song : FPlayerSongs)
            if (!std::binary_search(listed.begin(), listed.end(), song)) ++plan.DroppedSongs;
        plan.AsksFirst =
            plan.PlayerSongs > 0 && (plan.DroppedSongs * 2 > plan.PlayerSongs || plan.DroppedSongs == plan.PlayerSongs);
        return plan;
    }

    static bool IsIndexFileName(const std::string& Name) {
        if (Name.size() < 8 || Name.size() > 10) return false;
        const std::string folded = FoldedFileName(Name);
        for (const auto index : {"Genre.bin", "Artist.bin", "Album.bin", "Songs.bin", "Name.bin"})
            if (folded == FoldedFileName(index)) return true;
        return false;
    }

    // The songs of the export whose copies are on the player now under their
    // own names: what the index lists while the removals run.
    std::vector<std::int64_t> InterimSongs(bool WholeLibrary, const std::vector<std::int64_t>& Chosen) {
        std::vector<std::pair<std::int64_t, std::string>> songs;
        TCopyNames copy_names;
        const auto rows = FDatabase.OpenQuery("SELECT id, FileName FROM Songs ORDER BY id");
        for (; !rows->AtEnd(); rows->NextRow()) {
            const std::int64_t id = rows->ColumnInteger(0);
            if (!WholeLibrary && !std::binary_search(Chosen.begin(), Chosen.end(), id)) continue;
            songs.emplace_back(id, rows->ColumnText(1));
            copy_names.Add(songs.back().second);
        }
        std::vector<std::int64_t> interim;
        for (const auto& [id, file_name] : songs) {
            const TEntry* entry = FListing.Entry(copy_names.Name(file_name));
            if (entry && entry->Regular) interim.push_back(id);
        }
        return interim;
    }

    // The chosen songs album by album, in the album list's order, each album
    // whole or not at all, within the player's room less the margin.
    TExportPlan Fill(const std::vector<std::int64_t>& Chosen) {
        struct TAlbum {
            std::string Name;
            std::vector<std::int64_t> Songs;
            std::uint64_t Bytes = 0;
        };
        std::unordered_map<std::int64_t, TAlbum> albums;
        {
            TSqliteStatement album_name(FDatabase, "SELECT Name FROM Album WHERE id = ?");
            const auto rows =
                FDatabase.OpenQuery("SELECT id, Album, Directory || FileName, FileName, Length FROM Songs ORDER BY id");
            for (; !rows->AtEnd(); rows->NextRow()) {
                const std::int64_t id = rows->ColumnInteger(0);
                if (!std::binary_search(Chosen.begin(), Chosen.end(), id)) continue;
                auto [it, added] = albums.try_emplace(rows->ColumnInteger(1));
                if (added) it->second.Name = album_name.QueryText({rows->ColumnInteger(1)}).value_or("");
                it->second.Songs.push_back(id);
                struct stat status {};
                if (IsConvertedSong(rows->ColumnText(3)))
                    it->second.Bytes += AllocatedSize(ConvertedSizeBound(rows->ColumnInteger(4), FOptions.Quality),
                                                      FSpace.AllocationUnit);
                else if (::stat(rows->ColumnText(2).c_str(), &status) == 0)
                    it->second.Bytes +=
                        AllocatedSize(static_cast<std::uint64_t>(status.st_size), FSpace.AllocationUnit);
            }
        }
        std::vector<std::string> names;
        names.reserve(albums.size());
        for (const auto& [id, album] : albums) names.push_back(album.Name);
        std::sort(names.begin(), names.end());
        if (FOptions.SortAlbumNames) FOptions.SortAlbumNames(names);
        std::unordered_map<std::string, const TAlbum*> by_name;
        for (const auto& [id, album] : albums) by_name.emplace(album.Name, &album);

        // The room: what is free, what our copies take (each either stays as
        // part of an album or goes), less the margin and the index files.
        const TExportPlan whole = PlanFor(false, Chosen);
        std::uint64_t ours = 0;
        for (const auto& copy : FOurs) ours += AllocatedSize(copy.Size, FSpace.AllocationUnit);
        const std::uint64_t reserve = FillMargin(FSpace.TotalBytes) + whole.Space.IndexBytes;
        const std::uint64_t room = FSpace.FreeBytes + ours > reserve ? FSpace.FreeBytes + ours - reserve : 0;

        std::vector<const TAlbum*> taken;
        std::vector<std::string> left_off;
        std::uint64_t used = 0;
        for (const auto& name : names) {
            const TAlbum* album = by_name.at(name);
            if (used + album->Bytes <= room) {
                used += album->Bytes;
                taken.push_back(album);
            } else {
                left_off.push_back(name);
            }
        }
        for (;;) {
            std::vector<std::int64_t> songs;
            for (const TAlbum* album : taken) songs.insert(songs.end(), album->Songs.begin(), album->Songs.end());
            std::sort(songs.begin(), songs.end());
            TExportPlan plan = PlanFor(false, songs);
            // The copies' passage can need more than their room at the end;
            // the last album taken gives way until it fits.
            if (plan.Fits || taken.empty()) {
                plan.Filled = true;
                std::vector<std::string> order = names;
                plan.AlbumsLeftOff.clear();
                for (const auto& name : order)
                    if (std::find(left_off.begin(), left_off.end(), name) != left_off.end())
                        plan.AlbumsLeftOff.push_back(name);
                return plan;
            }
            left_off.push_back(taken.back()->Name);
            taken.pop_back();
        }
    }

    TSqliteDatabase& FDatabase;
    const TDestinationFolder& FFolder;
    const TExportPlanOptions& FOptions;
    TRootListing FListing;
    TFreeSpace FSpace;
    bool FWholeLibrary = true;
    std::size_t FLibrarySongs = 0;
    std::vector<std::int64_t> FChosen;
    std::vector<TLibrarySong> FSongs;  // those that go
    TPlayerRecord::TState FRecord = TPlayerRecord::TState::Absent;
    std::vector<TRecordedCopy> FOurs;
    // Our copies by their folded names: what changed-only compares the songs with.
    TKnownCopies FKnown;
    std::vector<std::uint64_t> FPlayerSongs;
    std::uint64_t FOldIndex = 0;
};

std::string SongBytes(std::uint64_t Songs, std::uint64_t Bytes) {
    return CountOf(Songs, "song", "songs") + ", " + SizeText(Bytes);
}

}  // namespace

std::uint64_t FillMargin(std::uint64_t VolumeBytes) {
    constexpr std::uint64_t kLeast = std::uint64_t{16} * 1000 * 1000;
    return std::max(VolumeBytes / 100, kLeast);
}

TExportPlan MakeExportPlan(TSqliteDatabase& Database, const TDestinationFolder& Folder,
                           const TExportPlanOptions& Options) {
    return TPlanner(Database, Folder, Options).Plan();
}

std::vector<std::string> PlanLines(const TExportPlan& Plan) {
    std::vector<std::string> lines;
    lines.push_back("To copy: " + SongBytes(Plan.Space.CopiedSongs, Plan.Space.CopiedBytes));
    lines.push_back("To convert: " + CountOf(Plan.Space.ConvertedSongs, "song", "songs") + ", about " +
                    SizeText(Plan.Space.ConvertedBytes));
    lines.push_back("To remove: " + SongBytes(Plan.Removals.size(), Plan.RemovalBytes));
    lines.push_back("Unchanged: " + CountOf(Plan.Space.Unchanged.size(), "song", "songs"));
    if (Plan.ForeignFiles > 0)
        lines.push_back("Not written by this program: " + CountOf(Plan.ForeignFiles, "file", "files") + ", " +
                        SizeText(Plan.ForeignBytes));
    const auto free_text = [](std::uint64_t bytes) { return bytes == 0 ? std::string("nothing") : SizeText(bytes); };
    lines.push_back("Free now: " + free_text(Plan.FreeNow) + ", after: " + free_text(Plan.FreeAfter));
    lines.push_back(Plan.Fits ? "Fits." : "Does not fit: " + SizeText(Plan.Missing) + " missing.");
    return lines;
}

std::string AlbumsLeftOffText(const TExportPlan& Plan) {
    if (Plan.AlbumsLeftOff.empty()) return {};
    std::string text = "Albums left off: ";
    for (std::size_t i = 0; i < Plan.AlbumsLeftOff.size(); ++i)
        text += (i == 0 ? "" : ", ") + Quoted(Plan.AlbumsLeftOff[i]);
    return text + ".";
}

std::string DropQuestionText(const TExportPlan& Plan, const std::string& Player) {
    return "The export takes " + std::to_string(Plan.DroppedSongs) + " of the " +
           CountOf(Plan.PlayerSongs, "song", "songs") + " that " + Quoted(Player) + " lists now off it.";
}

}  // namespace orvanta
