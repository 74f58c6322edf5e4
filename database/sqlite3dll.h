#pragma once
// sqlite3dll holds the connection to the library database (TSqliteDatabase),
// its forward-only cursor (TSqliteQueryResults) and the one exception of the
// database layer (ESqliteException): the thin layer through which every part
// of the program reaches the library. Statement texts come from the callers
// as TStatementText, which only constants can make (StatementText.h), and
// reach SQLite whole, byte for byte, by their length; values are bound
// (SqliteStatement.h).

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "common/Exception.h"
#include "database/StatementText.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orvanta {

class ESqliteException : public Exception {
public:
    using Exception::Exception;
};

// Finalizes a prepared statement when its owner goes.
struct TSqliteStatementFinalizer {
    void operator()(sqlite3_stmt* Statement) const;
};
using TSqliteStatementHandle = std::unique_ptr<sqlite3_stmt, TSqliteStatementFinalizer>;

class TSqliteQueryResults;

class TSqliteDatabase {
public:
    // How long a statement waits for another program's lock on the library
    // before it fails, in milliseconds, unless SetBusyTimeout said otherwise.
    static constexpr int kDefaultBusyTimeout = 10000;
    // The wait of every connection opened from now on, in the whole program.
    static void SetBusyTimeout(int Milliseconds);

    // Opens FileName (creating an empty file when there is none) and applies
    // the connection's settings. A library that does not open raises
    // ELibraryFailure (LibraryFailure.h) with the open-failure message.
    explicit TSqliteDatabase(const std::string& FileName);
    virtual ~TSqliteDatabase();

    TSqliteDatabase(const TSqliteDatabase&) = delete;
    TSqliteDatabase& operator=(const TSqliteDatabase&) = delete;

    // Prepares and steps one statement. A step that ends in an error raises
    // ESqliteException, so that a lost write never goes unnoticed.
    int RunStatement(const TStatementText& SQL);

    // Runs every statement of Script in turn, the schema for instance; the
    // first one that fails raises ESqliteException naming the script.
    void Execute(const TStatementText& Script);

    // A cursor positioned on the first row of SQL's result, with Values bound
    // to its "?" placeholders in order, or at its end. The cursor must be
    // freed before this connection.
    std::unique_ptr<TSqliteQueryResults> OpenQuery(const TStatementText& SQL,
                                                   std::initializer_list<TSqlValue> Values = {});

    // Raises ESqliteException with "Error: <sqlite's text>\r\n\r\n<SQL>";
    // ELibraryFailure with that message as its detail where the failure is the
    // library's own (its disk full, read-only, busy, damaged, ...).
    [[noreturn]] void RaiseDatabaseError(const std::string& SQL) const;

private:
    friend class TSqliteQueryResults;
    friend class TSqliteStatement;

    struct ConnectionCloser {
        void operator()(sqlite3* Handle) const;
    };

    // A new statement for SQL on this connection, or ESqliteException, whose
    // message shows SQL with the Values it was to run with.
    TSqliteStatementHandle Prepare(std::string_view SQL, std::initializer_list<TSqlValue> Values = {});
    // Binds Values to the statement's placeholders, the first to "?1".
    static void BindValues(sqlite3_stmt* Statement, std::initializer_list<TSqlValue> Values);
    void PrepareStatement(std::string_view SQL);
    int StepStatement();
    void FinalizeStatement();
    // Raises Message as the connection's last error stands for it.
    [[noreturn]] void RaiseError(const std::string& Message) const;

    std::string FFileName;
    std::unique_ptr<sqlite3, ConnectionCloser> FHandle;
    TSqliteStatementHandle FStatement;
};

class TSqliteQueryResults {
public:
    TSqliteQueryResults(TSqliteDatabase& Database, const TStatementText& SQL,
                        std::initializer_list<TSqlValue> Values = {});
    virtual ~TSqliteQueryResults();

    TSqliteQueryResults(const TSqliteQueryResults&) = delete;
    TSqliteQueryResults& operator=(const TSqliteQueryResults&) = delete;

    // Steps to the next row; returns whether the end has been reached. A step
    // that reports neither a row nor the end raises ESqliteException.
    bool NextRow();
    bool AtEnd() const { return FAtEnd; }

    // Columns by 0-based position, with SQLite's own conversions. At the end
    // of the rows they read as 0 and "".
    std::int64_t ColumnInteger(int Index) const;
    std::string ColumnText(int Index) const;
    // The same text as ColumnText without a copy: valid until the cursor
    // moves on or goes.
    std::string_view ColumnView(int Index) const;
    int ColumnByteCount(int Index) const;

private:
    TSqliteDatabase& FDatabase;
    TSqliteStatementHandle FStatement;
    bool FAtEnd = false;
    // The statement with its values written in, for a message; empty when it
    // has none, and the statement's own text serves.
    std::string FShown;
};

}  // namespace orvanta
