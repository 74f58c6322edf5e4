#include "device_export/DeviceFileLayout.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "database/SongColumns.h"
#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"
#include "device_export/DeviceFileWriter.h"

namespace orvanta {

namespace {

// Column 0 of the statement's single row.
std::int64_t QueryCount(TSqliteDatabase& Database, const TStatementText& SQL) {
    const auto result = Database.OpenQuery(SQL);
    return result->ColumnInteger(0);
}

// One song's links: to the file's own kind, and to the kinds of its two lists.
struct TLinks {
    std::int64_t Kind;
    std::int64_t First;
    std::int64_t Second;
};

// The two lists of every name that songs link to, as the cross-reference
// statements give them. A statement "SELECT DISTINCT First FROM Songs WHERE
// Kind = id" reads the songs of that id in the order of their rows (through
// the index on Kind, or the table itself) and gives each value where it first
// occurs; "COUNT(DISTINCT First)" counts the same values, as none is NULL.
class TCrossReferences {
public:
    // Takes every song's links for the file of Statements from Songs.
    void Read(const TSongNameLinks& Songs, const TListFileStatements& Statements) {
        const std::size_t kind = LinkColumn(Statements.Table);
        const std::size_t first = LinkColumn(Statements.FirstKind);
        const std::size_t second = LinkColumn(Statements.SecondKind);
        std::vector<TLinks> links;
        links.reserve(Songs.Songs.size());
        for (const auto& song : Songs.Songs) links.push_back({song[kind], song[first], song[second]});
        // The songs of each name together, each name's in the order of the rows.
        std::stable_sort(links.begin(), links.end(), [](const TLinks& a, const TLinks& b) { return a.Kind < b.Kind; });
        for (std::size_t begin = 0; begin < links.size();) {
            std::size_t end = begin;
            while (end < links.size() && links[end].Kind == links[begin].Kind) ++end;
            FKinds.push_back({links[begin].Kind, FFirst.size(), 0, FSecond.size(), 0});
            auto& name = FKinds.back();
            name.FirstCount = AppendDistinct(links.data() + begin, links.data() + end, &TLinks::First, FFirst);
            name.SecondCount = AppendDistinct(links.data() + begin, links.data() + end, &TLinks::Second, FSecond);
            begin = end;
        }
    }

    // Writes the two counts and lists of the name Id (empty when no song
    // links to it).
    void WriteLists(std::int64_t Id, TDeviceFile& File) const {
        const auto it = std::lower_bound(FKinds.begin(), FKinds.end(), Id,
                                         [](const TName& name, std::int64_t id) { return name.Id < id; });
        const bool found = it != FKinds.end() && it->Id == Id;
        WriteList(found ? FFirst.data() + it->FirstAt : nullptr, found ? it->FirstCount : 0, File);
        WriteList(found ? FSecond.data() + it->SecondAt : nullptr, found ? it->SecondCount : 0, File);
    }

private:
    // The place of a kind's link in TSongNameLinks: genre, artist, album.
    static std::size_t LinkColumn(const TStatementText& Kind) {
        if (Kind.Text() == "Genre") return 0;
        return Kind.Text() == "Artist" ? 1 : 2;
    }

    struct TName {
        std::int64_t Id;
        std::size_t FirstAt;
        std::size_t FirstCount;
        std::size_t SecondAt;
        std::size_t SecondCount;
    };

    // Appends each value of Member among the songs [Begin, End) where it first
    // occurs; returns how many it appended.
    std::size_t AppendDistinct(const TLinks* Begin, const TLinks* End, std::int64_t TLinks::*Member,
                               std::vector<std::int64_t>& List) {
        const std::size_t start = List.size();
        // A name of a few songs is searched through; a genre's thousands are not.
        constexpr std::ptrdiff_t kSearchedSongs = 32;
        if (End - Begin <= kSearchedSongs) {
            for (const TLinks* song = Begin; song != End; ++song)
                if (std::find(List.begin() + static_cast<std::ptrdiff_t>(start), List.end(), song->*Member) ==
                    List.end())
                    List.push_back(song->*Member);
        } else {
            FSeen.clear();
            for (const TLinks* song = Begin; song != End; ++song)
                if (FSeen.insert(song->*Member).second) List.push_back(song->*Member);
        }
        return List.size() - start;
    }

    static void WriteList(const std::int64_t* Ids, std::size_t Count, TDeviceFile& File) {
        File.WriteInteger(static_cast<std::int64_t>(Count));
        for (std::size_t i = 0; i < Count; ++i) File.WriteInteger(Ids[i]);
    }

    std::vector<TName> FKinds;  // by id
    std::vector<std::int64_t> FFirst;
    std::vector<std::int64_t> FSecond;
    std::unordered_set<std::int64_t> FSeen;
};

// The cross-reference statements themselves, prepared once for the whole
// file and run for each name.
class TCrossReferenceStatements {
public:
    TCrossReferenceStatements(TSqliteDatabase& Database, const TListFileStatements& Statements)
        : FFirstCount(Database, Statements.FirstListCount + "?"),
          FFirst(Database, Statements.FirstList + "?"),
          FSecondCount(Database, Statements.SecondListCount + "?"),
          FSecond(Database, Statements.SecondList + "?") {}

    void WriteLists(std::int64_t Id, TDeviceFile& File) {
        WriteList(FFirstCount, FFirst, Id, File);
        WriteList(FSecondCount, FSecond, Id, File);
    }

private:
    static void WriteList(TSqliteStatement& Count, TSqliteStatement& List, std::int64_t Id, TDeviceFile& File) {
        File.WriteInteger(Count.QueryInteger({Id}).value_or(0));
        for (const std::int64_t value : List.QueryIntegers({Id})) File.WriteInteger(value);
    }

    TSqliteStatement FFirstCount;
    TSqliteStatement FFirst;
    TSqliteStatement FSecondCount;
    TSqliteStatement FSecond;
};

}  // namespace

std::optional<TSongNameLinks> ReadSongLinks(TSqliteDatabase& Database) {
    const auto songs = Database.OpenQuery(
        "SELECT Genre, Artist, Album, typeof(Genre) || typeof(Artist) || typeof(Album) = 'integerintegerinteger' "
        "FROM Songs ORDER BY id");
    TSongNameLinks links;
    for (; !songs->AtEnd(); songs->NextRow()) {
        if (songs->ColumnInteger(3) == 0) return std::nullopt;
        links.Songs.push_back({songs->ColumnInteger(0), songs->ColumnInteger(1), songs->ColumnInteger(2)});
    }
    return links;
}

void WriteListFile(TSqliteDatabase& Database, const TListFileStatements& Statements, TDeviceFile& File) {
    const std::optional<TSongNameLinks> links = ReadSongLinks(Database);
    WriteListFile(Database, Statements, links ? &*links : nullptr, File);
}

void WriteListFile(TSqliteDatabase& Database, const TListFileStatements& Statements, const TSongNameLinks* Links,
                   TDeviceFile& File) {
    File.WriteInteger(QueryCount(Database, Statements.Count));
    TCrossReferences references;
    std::optional<TCrossReferenceStatements> statements;
    if (Links)
        references.Read(*Links, Statements);
    else
        statements.emplace(Database, Statements);
    const auto records = Database.OpenQuery(Statements.Records);
    for (; !records->AtEnd(); records->NextRow()) {
        const std::int64_t id = records->ColumnInteger(ncId);
        File.WriteInteger(id);
        if (statements)
            statements->WriteLists(id, File);
        else
            references.WriteLists(id, File);
        File.WriteText(records->ColumnText(ncName));
    }
}

void WriteSongsFile(TSqliteDatabase& Database, TDeviceFile& File) {
    File.WriteInteger(QueryCount(Database, kSongCountStatement));
    const auto songs = Database.OpenQuery(kSongRecordsStatement);
    for (; !songs->AtEnd(); songs->NextRow()) {
        File.WriteInteger(songs->ColumnInteger(scId));
        File.WriteInteger(songs->ColumnInteger(scTrack));
        File.WriteInteger(songs->ColumnInteger(scGenre));
        File.WriteInteger(songs->ColumnInteger(scArtist));
        File.WriteInteger(songs->ColumnInteger(scAlbum));
        File.WriteInteger(songs->ColumnInteger(scLength));
        File.WriteText(songs->ColumnText(scName));
    }
}

}  // namespace orvanta
