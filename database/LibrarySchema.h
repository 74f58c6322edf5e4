#pragma once
// How the library database comes into being: its four tables and their
// indexes, and the table of the tags' own texts beside them (TagTexts.h).

#include <string>

namespace orvanta {

class TSqliteDatabase;

// Creates the four tables, their indexes and the own texts' table on Database.
void CreateLibrarySchema(TSqliteDatabase& Database);

// Switches the library to a write-ahead log, when it is not in one yet and no
// other program is switching it meanwhile: a commit then appends to one file
// instead of creating and deleting a journal, and readers (the window, an
// export) go on reading while a song is written. The log is folded back into
// the library when the last program closes it, so that the library is one
// file again.
void UseWriteAheadLog(TSqliteDatabase& Database);

// Creates the library database at Path with its four tables when no file
// exists there. An existing file is left exactly as it is, even one without
// its tables: the first statement on it then reports the missing table.
void EnsureLibraryDatabase(const std::string& Path);

}  // namespace orvanta
