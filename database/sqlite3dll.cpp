#include "database/sqlite3dll.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

#include "common/PathText.h"
#include "common/SystemText.h"

namespace orvanta {

namespace {

constexpr const char* kSettings[] = {
    "pragma synchronous = off",
    "pragma temp_store = memory",
};

// How long a statement waits for another program's lock on the library.
constexpr int kBusyTimeoutMilliseconds = 10000;

// Why a file could not be opened. SQLite tries once more for reading only
// when it may not create or write the file, and reports that try's error: a
// missing file in a folder the user may not write to is a matter of rights.
int OpenErrno(const std::string& FileName, int Reported) {
    if (Reported != ENOENT) return Reported;
    const std::string folder = SplitAtLastSlash(FileName).Folder;
    const char* where = folder.empty() ? "." : folder.c_str();
    if (::faccessat(AT_FDCWD, where, F_OK, AT_EACCESS) == 0 && ::faccessat(AT_FDCWD, where, W_OK, AT_EACCESS) != 0)
        return errno;
    return Reported;
}

bool IsStepSuccess(int code) { return code == SQLITE_ROW || code == SQLITE_DONE; }

}  // namespace

void TSqliteStatementFinalizer::operator()(sqlite3_stmt* Statement) const { sqlite3_finalize(Statement); }

void TSqliteDatabase::ConnectionCloser::operator()(sqlite3* Handle) const { sqlite3_close(Handle); }

TSqliteDatabase::TSqliteDatabase(const std::string& FileName) {
    sqlite3* handle = nullptr;
    const int result = sqlite3_open(FileName.c_str(), &handle);
    FHandle.reset(handle);  // released even when the open failed
    if (result != SQLITE_OK) {
        // The library's reason and the system's, on a line of their own.
        std::string reason = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(result);
        if (const int error = OpenErrno(FileName, handle != nullptr ? sqlite3_system_errno(handle) : 0); error != 0)
            reason = WithSystemReason(reason, error);
        FHandle.reset();
        throw ESqliteException("Failed to open database " + Quoted(FileName) + "\n" + reason);
    }
    // Another program writing the library holds its lock for a moment: wait
    // for it rather than fail at once.
    sqlite3_busy_timeout(FHandle.get(), kBusyTimeoutMilliseconds);
    for (const char* setting : kSettings) RunStatement(setting);
}

TSqliteDatabase::~TSqliteDatabase() {
    FinalizeStatement();
    FHandle.reset();
}

int TSqliteDatabase::RunStatement(const std::string& SQL) {
    PrepareStatement(SQL);
    const int result = StepStatement();
    if (!IsStepSuccess(result)) RaiseDatabaseError(SQL);
    return result;
}

void TSqliteDatabase::Execute(const std::string& Script) {
    FinalizeStatement();
    char* message = nullptr;
    if (sqlite3_exec(FHandle.get(), Script.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return;
    const std::string text = message ? message : sqlite3_errmsg(FHandle.get());
    sqlite3_free(message);
    throw ESqliteException("Error: " + text + "\r\n\r\n" + Script);
}

std::unique_ptr<TSqliteQueryResults> TSqliteDatabase::OpenQuery(const std::string& SQL) {
    return std::make_unique<TSqliteQueryResults>(*this, SQL);
}

void TSqliteDatabase::RaiseDatabaseError(const std::string& SQL) const {
    const std::string text = sqlite3_errmsg(FHandle.get());
    throw ESqliteException("Error: " + text + "\r\n\r\n" + SQL);
}

TSqliteStatementHandle TSqliteDatabase::Prepare(const std::string& SQL) {
    sqlite3_stmt* statement = nullptr;
    // prepare_v2 so that a failing step reports its own error code and text.
    const int result = sqlite3_prepare_v2(FHandle.get(), SQL.c_str(), -1, &statement, nullptr);
    TSqliteStatementHandle prepared(statement);
    if (result != SQLITE_OK) RaiseDatabaseError(SQL);
    return prepared;
}

void TSqliteDatabase::PrepareStatement(const std::string& SQL) {
    FinalizeStatement();
    FStatement = Prepare(SQL);
}

int TSqliteDatabase::StepStatement() { return sqlite3_step(FStatement.get()); }

void TSqliteDatabase::FinalizeStatement() { FStatement.reset(); }

TSqliteQueryResults::TSqliteQueryResults(TSqliteDatabase& Database, const std::string& SQL)
    : FDatabase(Database), FStatement(Database.Prepare(SQL)) {
    NextRow();
}

TSqliteQueryResults::~TSqliteQueryResults() = default;

bool TSqliteQueryResults::NextRow() {
    if (FAtEnd) return true;
    const int result = sqlite3_step(FStatement.get());
    if (!IsStepSuccess(result)) {
        // End the cursor, so that no reader's loop can run on, and report why.
        FAtEnd = true;
        const char* sql = sqlite3_sql(FStatement.get());
        FDatabase.RaiseDatabaseError(sql ? sql : "");
    }
    FAtEnd = result == SQLITE_DONE;
    return FAtEnd;
}

std::int64_t TSqliteQueryResults::ColumnInteger(int Index) const {
    if (FAtEnd) return 0;
    return sqlite3_column_int64(FStatement.get(), Index);
}

std::string TSqliteQueryResults::ColumnText(int Index) const {
    if (FAtEnd) return {};
    const unsigned char* text = sqlite3_column_text(FStatement.get(), Index);
    const int count = ColumnByteCount(Index);
    if (text == nullptr || count <= 0) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(count));
}

int TSqliteQueryResults::ColumnByteCount(int Index) const {
    if (FAtEnd) return 0;
    return sqlite3_column_bytes(FStatement.get(), Index);
}

}  // namespace orvanta
