/*
 * Brings about real failure conditions around a library file and reports on its state. The volume
 * is filled through plain system calls and the lock is taken through a database connection, while
 * the damage uses both: SQLite locates the page, then a raw write destroys it. IntegrityCheck can
 * be run afterwards to see what SQLite finds.
 */
#include "support/LibraryConditions.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include "database/LibraryFailure.h"

namespace orvanta {

std::filesystem::path FillVolume(const std::filesystem::path& Folder) {
    const std::filesystem::path filler = Folder / "filler";
    const int file = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) throw std::runtime_error("cannot create " + filler.string());
    // Large pieces first, then ever smaller ones for what is left.
    const std::vector<char> bytes(1 << 16, 'f');
    // The piece halves from 65536 down to 1. A short or refused write ends the inner loop, and the
    // smaller pieces then take what room remains, to the last byte the volume accepts.
    for (std::size_t piece = bytes.size(); piece > 0; piece /= 2) {
        while (::write(file, bytes.data(), piece) == static_cast<ssize_t>(piece)) {}
    }
    ::close(file);
    return filler;
}

TLibraryHold::TLibraryHold(const std::string& DatabasePath) : FDatabase(DatabasePath) {
    // EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first access.
    // Nothing commits here, so the lock stays with the connection FDatabase.
    FDatabase.RunStatement("BEGIN EXCLUSIVE");
}

void DamageGenreTable(const std::string& DatabasePath) {
    std::int64_t page = 0;
    std::int64_t page_size = 0;
    {
        // The inner block ends this connection before the file is overwritten below.
        TSqliteDatabase database(DatabasePath);
        // Whatever the log holds goes into the file, where the damage goes.
        database.RunStatement("PRAGMA wal_checkpoint(TRUNCATE)");
        page = database.OpenQuery("SELECT rootpage FROM sqlite_master WHERE name = 'Genre'")->ColumnInteger(0);
        page_size = database.OpenQuery("PRAGMA page_size")->ColumnInteger(0);
    }
    // Page 1 holds SQLite's schema table, so no other table can have its root there.
    if (page < 2 || page_size <= 0) throw std::runtime_error("no Genre table in " + DatabasePath);
    const int file = ::open(DatabasePath.c_str(), O_WRONLY | O_CLOEXEC);
    const std::vector<char> garbage(static_cast<std::size_t>(page_size), '\xFF');
    // Pages count from 1: page 3 of 4096 bytes starts at offset 8192. Just this one page is
    // overwritten, and the file keeps its length.
    const bool written = file >= 0 && ::pwrite(file, garbage.data(), garbage.size(), (page - 1) * page_size) ==
                                          static_cast<ssize_t>(garbage.size());
    if (file >= 0) ::close(file);
    if (!written) throw std::runtime_error("cannot damage " + DatabasePath);
}

std::string IntegrityCheck(const std::string& DatabasePath) {
    std::string report;
    // Opening is inside the try as well, so a library that cannot be opened also yields a report.
    // Lines gathered before a failure are kept.
    try {
        TSqliteDatabase database(DatabasePath);
        for (auto rows = database.OpenQuery("PRAGMA integrity_check"); !rows->AtEnd(); rows->NextRow())
            report += (report.empty() ? "" : "\n") + rows->ColumnText(0);
    } catch (const ELibraryFailure& failure) {
        // A check that meets damage it cannot go past.
        report += (report.empty() ? "" : "\n") + failure.Detail();
    }
    return report;
}

}  // namespace orvanta
