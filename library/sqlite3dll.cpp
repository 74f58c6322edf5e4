/*
 * Wraps an SQLite connection and its statements, turning error codes into ESqliteException with
 * SQLite's message and the SQL. The database object keeps one statement of its own for
 * RunStatement, replaced at each call, while every query result holds a separate statement and can
 * stay open beside it. A query result steps to its first row while it is being built, so a reader
 * looks at the columns first and calls NextRow afterwards. Results use the database's handle and
 * must be gone before it is.
 */
#include "library/sqlite3dll.h"

#include <sqlite3.h>

namespace {

// These settings belong to the connection and not to the file, so each open applies them again.
constexpr const char* kSettings[] = {
    "pragma synchronous = off",
    "pragma temp_store = memory",
};

bool IsStepSuccess(int code) { return code == SQLITE_ROW || code == SQLITE_DONE; }

}  // namespace

void TSqliteDatabase::ConnectionCloser::operator()(sqlite3* handle) const { sqlite3_close(handle); }

void TSqliteDatabase::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

TSqliteDatabase::TSqliteDatabase(const std::string& FileName) {
    sqlite3* handle = nullptr;
    const int result = sqlite3_open(FileName.c_str(), &handle);
    FHandle.reset(handle);  // released even when the open failed
    if (result != SQLITE_OK) {
        FHandle.reset();
        throw ESqliteException("Failed to open database \"" + FileName + "\"");
    }
    for (const char* setting : kSettings) RunStatement(setting);
}

TSqliteDatabase::~TSqliteDatabase() {
    // sqlite3_close refuses to close a connection that still has a prepared statement, so the kept
    // one goes first.
    FinalizeStatement();
    FHandle.reset();
}

int TSqliteDatabase::RunStatement(const std::string& SQL) {
    PrepareStatement(SQL);
    // One step completes a statement that returns no rows; one that does stops at its first, and
    // the result tells which: SQLITE_DONE or SQLITE_ROW.
    const int result = StepStatement();
    if (!IsStepSuccess(result)) RaiseDatabaseError(SQL);
    return result;
}

std::unique_ptr<TSqliteQueryResults> TSqliteDatabase::OpenQuery(const std::string& SQL) {
    return std::make_unique<TSqliteQueryResults>(*this, SQL);
}

void TSqliteDatabase::RaiseDatabaseError(const std::string& SQL) const {
    // Copied at once, because the text belongs to the connection and a later call on it may
    // replace it.
    const std::string text = sqlite3_errmsg(FHandle.get());
    throw ESqliteException("Error: " + text + "\r\n\r\n" + SQL);
}

void TSqliteDatabase::PrepareStatement(const std::string& SQL) {
    FinalizeStatement();
    sqlite3_stmt* statement = nullptr;
    // prepare_v2 so that a failing step reports its own error code and text.
    const int result = sqlite3_prepare_v2(FHandle.get(), SQL.c_str(), -1, &statement, nullptr);
    FStatement.reset(statement);
    if (result != SQLITE_OK) {
        FinalizeStatement();
        RaiseDatabaseError(SQL);
    }
}

int TSqliteDatabase::StepStatement() { return sqlite3_step(FStatement.get()); }

void TSqliteDatabase::FinalizeStatement() { FStatement.reset(); }

TSqliteQueryResults::TSqliteQueryResults(TSqliteDatabase& Database, const std::string& SQL) : FDatabase(Database) {
    const int result = sqlite3_prepare_v2(FDatabase.Handle(), SQL.c_str(), -1, &FStatement, nullptr);
    if (result != SQLITE_OK) {
        sqlite3_finalize(FStatement);
        FStatement = nullptr;
        FDatabase.RaiseDatabaseError(SQL);
    }
    // A constructor that throws does not get its destructor run, so the statement must be
    // finalized here.
    try {
        NextRow();
    } catch (...) {
        sqlite3_finalize(FStatement);
        FStatement = nullptr;
        throw;
    }
}

TSqliteQueryResults::~TSqliteQueryResults() { sqlite3_finalize(FStatement); }

// Returns true at the end, not when a row was found. With two rows, the constructor loads the
// first, the next call returns false with the second, and the one after returns true.
bool TSqliteQueryResults::NextRow() {
    if (FAtEnd) return true;
    const int result = sqlite3_step(FStatement);
    if (!IsStepSuccess(result)) {
        // End the cursor, so that no reader's loop can run on, and report why.
        FAtEnd = true;
        const char* sql = sqlite3_sql(FStatement);
        FDatabase.RaiseDatabaseError(sql ? sql : "");
    }
    FAtEnd = result == SQLITE_DONE;
    return FAtEnd;
}

std::int64_t TSqliteQueryResults::ColumnInteger(int Index) const {
    if (FAtEnd) return 0;
    return sqlite3_column_int64(FStatement, Index);
}

std::string TSqliteQueryResults::ColumnText(int Index) const {
    if (FAtEnd) return {};
    const unsigned char* text = sqlite3_column_text(FStatement, Index);
    // Asked after the text, because reading the text may convert the value and so change its byte
    // count. Taking the length from the count keeps zero bytes inside the text; NULL and empty
    // text both give an empty string.
    const int count = ColumnByteCount(Index);
    if (text == nullptr || count <= 0) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(count));
}

int TSqliteQueryResults::ColumnByteCount(int Index) const {
    if (FAtEnd) return 0;
    return sqlite3_column_bytes(FStatement, Index);
}
