#pragma once
// The one writer of a song's row of Songs: the import's insert, the update
// from the files and the save of edited tags all write through it, so that
// the Album, Artist and Genre rows a song links to are found (or added) one
// way, and the tag's own texts beside the row (TagTexts.h) follow it. Each
// call runs inside the caller's transaction, so that a song's row, the name
// rows added for it and its own texts are stored together or not at all.

#include <cstdint>
#include <string>

#include "database/NameRows.h"
#include "database/SongTags.h"
#include "database/SqliteStatement.h"
#include "database/TagTexts.h"

namespace orvanta {

class TSongRowWriter {
public:
    // Database must outlive the writer. Nothing is prepared before its use.
    explicit TSongRowWriter(TSqliteDatabase& Database);

    // A new row for the file Directory (ending in "/") followed by FileName;
    // Length in whole seconds; Own the tag's own texts beside it.
    void Insert(const TSongTags& Tags, std::int64_t Length, const std::string& FileName, const std::string& Directory,
                const TSongTagTexts& Own = {});

    // The texts and the length of the row Id; whether the row changed. Values
    // are compared as the table stores them: a track "03" is the stored 3.
    bool Update(std::int64_t Id, const TSongTags& Tags, std::int64_t Length);
    // The own texts of the row Id are Own from now on.
    void UpdateTagTexts(std::int64_t Id, const TSongTagTexts& Own);

    // The texts given of every row of the file Directory followed by
    // FileName, and the own texts given; the others, and their lengths, stay
    // as each row has them.
    void UpdateTexts(const std::string& FileName, const std::string& Directory, const TSongTagsUpdate& Tags,
                     const TSongTagTextsUpdate& Own = {});

private:
    struct TNameIds {
        std::int64_t Album = 0, Artist = 0, Genre = 0;
    };
    // The ids of the song's three name rows, found or inserted in this order.
    TNameIds NameIds(const TSongTags& Tags);

    TNameRowWriter FNames;
    TTagTextWriter FTagTexts;
    TSqliteStatement FInsert;
    TSqliteStatement FInsertedId;
    TSqliteStatement FRowsOfFile;
    TSqliteStatement FUpdate;
    TSqliteStatement FChanges;
    TSqliteStatement FUpdateTexts;
};

}  // namespace orvanta
