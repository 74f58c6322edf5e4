#include "database/sqlite3dll.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

#include <atomic>

#include "common/PathText.h"
#include "common/SystemText.h"
#include "database/LibraryFailure.h"
#include "database/SqlText.h"

namespace orvanta {

namespace {

// With the write-ahead log, NORMAL syncs at each checkpoint rather than at
// each commit: a power cut may lose the last transactions, never the file
// (OFF could leave it malformed).
constexpr TStatementText kSettings[] = {
    "pragma synchronous = normal",
    "pragma temp_store = memory",
};

// How long a statement waits for another program's lock on the library.
std::atomic<int> BusyTimeoutMilliseconds{TSqliteDatabase::kDefaultBusyTimeout};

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

// The message of a statement whose text holds a zero byte, before its text.
constexpr char kZeroByteError[] = "Error: the statement's text holds a zero byte\r\n\r\n";

}  // namespace

void TSqliteStatementFinalizer::operator()(sqlite3_stmt* Statement) const { sqlite3_finalize(Statement); }

void TSqliteDatabase::ConnectionCloser::operator()(sqlite3* Handle) const { sqlite3_close(Handle); }

void TSqliteDatabase::SetBusyTimeout(int Milliseconds) { BusyTimeoutMilliseconds = Milliseconds; }

TSqliteDatabase::TSqliteDatabase(const std::string& FileName) : FFileName(FileName) {
    sqlite3* handle = nullptr;
    const int result = sqlite3_open(FileName.c_str(), &handle);
    FHandle.reset(handle);  // released even when the open failed
    if (result != SQLITE_OK) {
        // The library's reason and the system's, on a line of their own.
        std::string reason = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(result);
        if (const int error = OpenErrno(FileName, handle != nullptr ? sqlite3_system_errno(handle) : 0); error != 0)
            reason = WithSystemReason(reason, error);
        FHandle.reset();
        // No song can be stored in a library that does not open.
        throw ELibraryFailure(TLibraryFailureKind::CannotOpen, FileName,
                              "Failed to open database " + Quoted(FileName) + "\n" + reason, "");
    }
    // Another program writing the library holds its lock for a moment: wait
    // for it rather than fail at once.
    sqlite3_busy_timeout(FHandle.get(), BusyTimeoutMilliseconds.load());
    for (const TStatementText& setting : kSettings) RunStatement(setting);
}

TSqliteDatabase::~TSqliteDatabase() {
    FinalizeStatement();
    FHandle.reset();
}

int TSqliteDatabase::RunStatement(const TStatementText& SQL) {
    PrepareStatement(SQL.Text());
    const int result = StepStatement();
    if (!IsStepSuccess(result)) RaiseDatabaseError(std::string(SQL.Text()));
    return result;
}

void TSqliteDatabase::Execute(const TStatementText& Script) {
    FinalizeStatement();
    // sqlite3_exec reads up to a zero byte, which would end the script there.
    const std::string script(Script.Text());
    if (script.find('\0') != std::string::npos) throw ESqliteException(kZeroByteError + script);
    char* message = nullptr;
    if (sqlite3_exec(FHandle.get(), script.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return;
    const std::string text = message ? message : sqlite3_errmsg(FHandle.get());
    sqlite3_free(message);
    RaiseError("Error: " + text + "\r\n\r\n" + script);
}

std::unique_ptr<TSqliteQueryResults> TSqliteDatabase::OpenQuery(const TStatementText& SQL,
                                                                std::initializer_list<TSqlValue> Values) {
    return std::make_unique<TSqliteQueryResults>(*this, SQL, Values);
}

void TSqliteDatabase::RaiseDatabaseError(const std::string& SQL) const {
    const std::string text = sqlite3_errmsg(FHandle.get());
    RaiseError("Error: " + text + "\r\n\r\n" + SQL);
}

void TSqliteDatabase::RaiseError(const std::string& Message) const {
    const int system_error = sqlite3_system_errno(FHandle.get());
    if (const auto kind = LibraryFailureKind(sqlite3_extended_errcode(FHandle.get()), system_error))
        throw MakeLibraryFailure(*kind, FFileName, Message, system_error);
    throw ESqliteException(Message);
}

TSqliteStatementHandle TSqliteDatabase::Prepare(std::string_view SQL, std::initializer_list<TSqlValue> Values) {
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    // The whole text, by its length; prepare_v2 so that a failing step
    // reports its own error code and text.
    const int result = sqlite3_prepare_v2(FHandle.get(), SQL.data(), static_cast<int>(SQL.size()), &statement, &tail);
    TSqliteStatementHandle prepared(statement);
    if (result != SQLITE_OK) RaiseDatabaseError(StatementWithValues(SQL, Values));
    // SQLite ends a statement at a zero byte without a word: the statement
    // would run cut short, as less than its text says.
    if (tail != nullptr && tail != SQL.data() + SQL.size() && *tail == '\0')
        throw ESqliteException(kZeroByteError + std::string(SQL));
    return prepared;
}

void TSqliteDatabase::BindValues(sqlite3_stmt* Statement, std::initializer_list<TSqlValue> Values) {
    int index = 1;
    for (const TSqlValue& value : Values) {
        if (const auto* number = std::get_if<std::int64_t>(&value))
            sqlite3_bind_int64(Statement, index, *number);
        else if (const auto* text = std::get_if<std::string>(&value))
            sqlite3_bind_text64(Statement, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        else
            sqlite3_bind_null(Statement, index);
        ++index;
    }
}

void TSqliteDatabase::PrepareStatement(std::string_view SQL) {
    FinalizeStatement();
    FStatement = Prepare(SQL);
}

int TSqliteDatabase::StepStatement() { return sqlite3_step(FStatement.get()); }

void TSqliteDatabase::FinalizeStatement() { FStatement.reset(); }

TSqliteQueryResults::TSqliteQueryResults(TSqliteDatabase& Database, const TStatementText& SQL,
                                         std::initializer_list<TSqlValue> Values)
    : FDatabase(Database), FStatement(Database.Prepare(SQL.Text(), Values)) {
    if (Values.size() != 0) {
        FShown = StatementWithValues(SQL.Text(), Values);
        TSqliteDatabase::BindValues(FStatement.get(), Values);
    }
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
        FDatabase.RaiseDatabaseError(!FShown.empty() ? FShown : sql ? sql : "");
    }
    FAtEnd = result == SQLITE_DONE;
    return FAtEnd;
}

std::int64_t TSqliteQueryResults::ColumnInteger(int Index) const {
    if (FAtEnd) return 0;
    return sqlite3_column_int64(FStatement.get(), Index);
}

std::string TSqliteQueryResults::ColumnText(int Index) const { return std::string(ColumnView(Index)); }

std::string_view TSqliteQueryResults::ColumnView(int Index) const {
    if (FAtEnd) return {};
    const unsigned char* text = sqlite3_column_text(FStatement.get(), Index);
    const int count = ColumnByteCount(Index);
    if (text == nullptr || count <= 0) return {};
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(count)};
}

int TSqliteQueryResults::ColumnByteCount(int Index) const {
    if (FAtEnd) return 0;
    return sqlite3_column_bytes(FStatement.get(), Index);
}

}  // namespace orvanta
