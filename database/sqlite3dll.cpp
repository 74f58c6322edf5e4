#include "database/sqlite3dll.h"

#include <sqlite3.h>

namespace {

constexpr const char* kSettings[] = {
    "pragma synchronous = off",
    "pragma temp_store = memory",
};

bool IsStepSuccess(int code) { return code == SQLITE_ROW || code == SQLITE_DONE; }

}  // namespace

void TSqliteStatementFinalizer::operator()(sqlite3_stmt* Statement) const { sqlite3_finalize(Statement); }

void TSqliteDatabase::ConnectionCloser::operator()(sqlite3* Handle) const { sqlite3_close(Handle); }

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
