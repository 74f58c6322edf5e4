/*
 * Runs one SQL statement repeatedly on a connection, binding new values each time. Start prepares
 * on first use, resets, binds and makes the first step; Run and the queries take over from the
 * code it returns and read or skip rows. Each of them resets the statement again when it finishes
 * normally, and a step that fails raises an error showing the statement with its values.
 */
#include "database/SqliteStatement.h"

#include <sqlite3.h>

#include "database/SqlText.h"

namespace orvanta {

TSqliteStatement::TSqliteStatement(TSqliteDatabase& Database, const TStatementText& SQL)
    : FDatabase(Database), FSQL(SQL.Text()) {}

std::string TSqliteStatement::Shown(std::initializer_list<TValue> Values) const {
    return StatementWithValues(FSQL, Values);
}

int TSqliteStatement::Start(std::initializer_list<TValue> Values) {
    if (!FStatement) FStatement = FDatabase.Prepare(FSQL, Values);
    sqlite3_stmt* statement = FStatement.get();
    // SQLite refuses to bind to a statement that is in the middle of a run, and a run that raised
    // an error leaves it there. The result is ignored because reset repeats the error of the
    // previous run, which was already raised.
    sqlite3_reset(statement);
    TSqliteDatabase::BindValues(statement, Values);
    const int result = sqlite3_step(statement);
    // The next run resets the statement; the error's text is read first.
    if (result != SQLITE_ROW && result != SQLITE_DONE) FDatabase.RaiseDatabaseError(Shown(Values));
    return result;
}

void TSqliteStatement::Run(std::initializer_list<TValue> Values) {
    // Rows are stepped over and dropped: a statement that returns rows has finished its work only
    // at SQLITE_DONE.
    for (int result = Start(Values); result == SQLITE_ROW;) {
        result = sqlite3_step(FStatement.get());
        if (result != SQLITE_ROW && result != SQLITE_DONE) FDatabase.RaiseDatabaseError(Shown(Values));
    }
    sqlite3_reset(FStatement.get());
}

std::optional<std::string> TSqliteStatement::QueryText(std::initializer_list<TValue> Values) {
    std::optional<std::string> value;
    if (Start(Values) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStatement.get(), 0));
        // The text is fetched before its length, so that the length is that of the converted text.
        // Taking the length keeps zero bytes inside a text. A NULL column gives "", while no row
        // at all gives no value.
        value = text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(FStatement.get(), 0)))
                     : std::string();
    }
    // The query stops at its first row; without the reset the statement would stay active and hold
    // its read open.
    sqlite3_reset(FStatement.get());
    return value;
}

std::optional<std::vector<std::string>> TSqliteStatement::QueryRowTexts(std::initializer_list<TValue> Values) {
    std::optional<std::vector<std::string>> row;
    if (Start(Values) == SQLITE_ROW) {
        sqlite3_stmt* statement = FStatement.get();
        row.emplace();
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            row->push_back(text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                                : std::string());
        }
    }
    sqlite3_reset(FStatement.get());
    return row;
}

std::optional<std::int64_t> TSqliteStatement::QueryInteger(std::initializer_list<TValue> Values) {
    std::optional<std::int64_t> value;
    // SQLite reads a NULL column as 0, so an empty result means that there was no row, not that
    // the value was NULL.
    if (Start(Values) == SQLITE_ROW) value = sqlite3_column_int64(FStatement.get(), 0);
    sqlite3_reset(FStatement.get());
    return value;
}

std::vector<std::int64_t> TSqliteStatement::QueryIntegers(std::initializer_list<TValue> Values) {
    std::vector<std::int64_t> values;
    for (int result = Start(Values); result == SQLITE_ROW;) {
        values.push_back(sqlite3_column_int64(FStatement.get(), 0));
        result = sqlite3_step(FStatement.get());
        // An error after some rows raises, so a partial list is never returned.
        if (result != SQLITE_ROW && result != SQLITE_DONE) FDatabase.RaiseDatabaseError(Shown(Values));
    }
    sqlite3_reset(FStatement.get());
    return values;
}

}  // namespace orvanta
