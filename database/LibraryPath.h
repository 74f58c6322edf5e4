#pragma once
// Where the library database lives. The program's composition roots (the
// desktop program's start and the terminal program) decide it and hand it to
// the browser, the import and the export; nothing in the core looks it up by
// itself.

#include <functional>
#include <optional>
#include <string>

namespace orvanta {

// The file name of the library database.
inline constexpr const char* kLibraryFileName = "Database.db";

// The folder of the running program's file, ending in "/".
std::string ProgramFolder();

// The program's library database, computed afresh on every call. The portable
// build keeps it beside the program (ProgramFolder() followed by
// "Database.db"); an installed build keeps it in the user's data folder,
// $XDG_DATA_HOME/orvanta/Database.db (~/.local/share/orvanta/ when the
// variable is unset or not an absolute path).
std::string LibraryDatabasePath();

// Whether this build keeps its library beside the program.
bool PortableBuild();

// A library database as its users see it: a path that is asked for afresh
// each time a connection is opened.
class TLibraryLocation {
public:
    using TPathSource = std::function<std::string()>;

    explicit TLibraryLocation(TPathSource Source);
    // The library at a fixed path (tests, tools).
    static TLibraryLocation AtPath(std::string Path);

    std::string DatabasePath() const { return FSource(); }

private:
    TPathSource FSource;
};

// The program's own library: LibraryDatabasePath() on every use.
TLibraryLocation ProgramLibrary();

// How long the programs wait for another program's lock on the library, in
// milliseconds: the environment's ORVANTA_BUSY_TIMEOUT_MS when it holds a
// whole number, otherwise none (and TSqliteDatabase's default holds).
std::optional<int> ProgramBusyTimeout();

}  // namespace orvanta
