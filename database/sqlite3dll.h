#pragma once
// sqlite3dll holds the connection to the library database (TSqliteDatabase),
// its forward-only cursor (TSqliteQueryResults) and the one exception of the
// database layer (ESqliteException): the thin layer through which every part
// of the program reaches the library. A statement's text reaches SQLite whole,
// byte for byte.

#include <cstdint>
#include <memory>
#include <string>

#include "common/Exception.h"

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
    // Opens FileName (creating an empty file when there is none) and applies
    // the connection's settings.
    explicit TSqliteDatabase(const std::string& FileName);
    virtual ~TSqliteDatabase();

    TSqliteDatabase(const TSqliteDatabase&) = delete;
    TSqliteDatabase& operator=(const TSqliteDatabase&) = delete;

    // Prepares and steps one statement. A step that ends in an error raises
    // ESqliteException, so that a lost write never goes unnoticed.
    int RunStatement(const std::string& SQL);

    // Runs every statement of Script in turn, the schema for instance; the
    // first one that fails raises ESqliteException naming the script.
    void Execute(const std::string& Script);

    // A cursor positioned on the first row of SQL's result, or at its end.
    // The cursor must be freed before this connection.
    std::unique_ptr<TSqliteQueryResults> OpenQuery(const std::string& SQL);

    // Raises ESqliteException with "Error: <sqlite's text>\r\n\r\n<SQL>".
    [[noreturn]] void RaiseDatabaseError(const std::string& SQL) const;

private:
    friend class TSqliteQueryResults;
    friend class TSqliteStatement;

    struct ConnectionCloser {
        void operator()(sqlite3* Handle) const;
    };

    // A new statement for SQL on this connection, or ESqliteException.
    TSqliteStatementHandle Prepare(const std::string& SQL);
    void PrepareStatement(const std::string& SQL);
    int StepStatement();
    void FinalizeStatement();

    std::unique_ptr<sqlite3, ConnectionCloser> FHandle;
    TSqliteStatementHandle FStatement;
};

class TSqliteQueryResults {
public:
    TSqliteQueryResults(TSqliteDatabase& Database, const std::string& SQL);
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
    int ColumnByteCount(int Index) const;

private:
    TSqliteDatabase& FDatabase;
    TSqliteStatementHandle FStatement;
    bool FAtEnd = false;
};

}  // namespace orvanta
