#pragma once
// One transaction on a connection: begun by the constructor, which takes the
// library's write lock at once (waiting for another program that holds it),
// and rolled back by the destructor unless it was committed.

#include "database/sqlite3dll.h"

namespace orvanta {

class TTransaction {
public:
    explicit TTransaction(TSqliteDatabase& Database) : FDatabase(Database) {
        FDatabase.RunStatement("BEGIN IMMEDIATE");
    }
    ~TTransaction() {
        if (FCommitted) return;
        try {
            FDatabase.RunStatement("ROLLBACK");
        } catch (...) {
            // A transaction that the library has ended already leaves nothing to undo.
        }
    }
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

    void Commit() {
        FDatabase.RunStatement("COMMIT");
        FCommitted = true;
    }

private:
    TSqliteDatabase& FDatabase;
    bool FCommitted = false;
};

}  // namespace orvanta
