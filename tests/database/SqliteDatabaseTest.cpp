/*
 * Runs the SQLite wrapper against real database files. Each test opens its own connection, creates
 * the tables it needs and checks what cursors, bound statements and errors give back. A cursor
 * from OpenQuery already stands on its first row, if there is one, and NextRow returns true once
 * no row is left. Errors are mostly compared by their whole message, with the error first and the
 * statement after it. Two tests need more than a plain file: one opens a database in a child
 * process with fewer rights, the other writes to a library made read-only.
 */
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/LibraryFailure.h"
#include "database/SqliteStatement.h"
#include "database/sqlite3dll.h"
#include "support/SmallVolume.h"
#include "support/TempDir.h"

namespace orvanta {

namespace {

using ::testing::ThrowsMessage;

// GoogleTest builds a new fixture for each test, so test.db does not exist yet when a test first
// opens it.
class SqliteDatabaseTest : public ::testing::Test {
protected:
    TempDir dir;
    // Built from dir, which therefore has to be declared first. The file name is appended
    // directly, so Folder() has to end with a separator.
    std::string path = dir.Folder() + "test.db";
};

TEST_F(SqliteDatabaseTest, QueryWithoutRowsReadsZeroAndEmpty) {
    TSqliteDatabase db(path);
    db.RunStatement("CREATE TABLE t (a INTEGER, b TEXT)");
    auto cursor = db.OpenQuery("SELECT a, b FROM t");
    EXPECT_TRUE(cursor->AtEnd());
    // Reading a column with no row under the cursor is allowed and gives the same values as NULL,
    // zero and empty text.
    EXPECT_EQ(cursor->ColumnInteger(0), 0);
    EXPECT_EQ(cursor->ColumnText(0), "");
    EXPECT_TRUE(cursor->NextRow());  // the end stays the end
}

TEST_F(SqliteDatabaseTest, ColumnsFollowSqliteConversions) {
    TSqliteDatabase db(path);
    db.RunStatement("CREATE TABLE t (a INTEGER, b TEXT)");
    db.RunStatement("INSERT INTO t VALUES (NULL, NULL)");
    db.RunStatement("INSERT INTO t VALUES (-42, '12abc')");
    db.RunStatement("INSERT INTO t VALUES (8589934593, 'x7')");
    auto cursor = db.OpenQuery("SELECT a, b FROM t ORDER BY rowid");
    ASSERT_FALSE(cursor->AtEnd());
    EXPECT_EQ(cursor->ColumnInteger(0), 0);
    EXPECT_EQ(cursor->ColumnText(0), "");
    EXPECT_EQ(cursor->ColumnText(1), "");
    // False means that there is a row to read, the opposite of what a "has next" call would
    // return.
    EXPECT_FALSE(cursor->NextRow());
    EXPECT_EQ(cursor->ColumnText(0), "-42");
    // SQLite takes the leading number of a text, so '12abc' reads as 12, while 'x7' in the next
    // row has none and reads as 0.
    EXPECT_EQ(cursor->ColumnInteger(1), 12);
    EXPECT_FALSE(cursor->NextRow());
    // The value is 2 to the power of 33, plus 1; cut to 32 bits it would read as 1.
    EXPECT_EQ(cursor->ColumnInteger(0), 8589934593LL);  // all 64 bits
    EXPECT_EQ(cursor->ColumnInteger(1), 0);
    EXPECT_TRUE(cursor->NextRow());
}

TEST_F(SqliteDatabaseTest, TextKeepsEmbeddedZeroAndHighBytes) {
    TSqliteDatabase db(path);
    db.RunStatement("CREATE TABLE t (b TEXT)");
    // SQLite makes the zero byte itself through char(0), since a statement text that holds one is
    // refused.
    db.RunStatement("INSERT INTO t VALUES ('a' || char(0) || 'b')");
    db.RunStatement("INSERT INTO t VALUES ('\xE9\xFF')");
    auto cursor = db.OpenQuery("SELECT b FROM t ORDER BY rowid");
    // The length 3 is needed: built from the literal alone, the expected string would end after
    // "a".
    EXPECT_EQ(cursor->ColumnText(0), std::string("a\0b", 3));
    cursor->NextRow();
    EXPECT_EQ(cursor->ColumnText(0), "\xE9\xFF");
}

// A bound text reaches the library whole, whatever its bytes, and is found
// by a cursor with the same text bound.
TEST_F(SqliteDatabaseTest, BoundTextsKeepEveryByte) {
    TSqliteDatabase db(path);
    db.RunStatement("CREATE TABLE t (a INTEGER, b TEXT)");
    std::string every_high_byte;
    // The counter is an int so that it can pass 0xFF and end the loop; an unsigned char would wrap
    // round to 0 and never stop.
    for (int byte = 0x80; byte <= 0xFF; ++byte) every_high_byte += static_cast<char>(byte);
    const std::vector<std::string> texts{"it's", std::string("Ro\0ck", 5), "back\\slash", every_high_byte, "?"};
    // Prepared once and run with new values each time, so a value left over from an earlier run
    // would show up in the lookups below.
    TSqliteStatement insert(db, "INSERT INTO t VALUES (?, ?)");
    for (std::size_t i = 0; i < texts.size(); ++i) insert.Run({static_cast<std::int64_t>(i), texts[i]});
    // The empty first value is stored as NULL, which the count at the end confirms.
    insert.Run({{}, "null a"});
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The text "?" has to be found like the others, which shows that a bound value is not
        // itself read as a placeholder.
        const auto found = db.OpenQuery("SELECT a, b FROM t WHERE b = ?", {texts[i]});
        EXPECT_EQ(found->ColumnInteger(0), static_cast<std::int64_t>(i)) << i;
        EXPECT_EQ(found->ColumnText(1), texts[i]) << i;
    }
    EXPECT_EQ(db.OpenQuery("SELECT COUNT(*) FROM t WHERE a IS NULL")->ColumnInteger(0), 1);
}

// SQLite ends a statement at a zero byte without a word; the cut statement
// would delete every row here. It is refused instead, and nothing runs.
TEST_F(SqliteDatabaseTest, StatementTextWithZeroByteIsRefusedNotCut) {
    TSqliteDatabase db(path);
    db.RunStatement("CREATE TABLE t (a INTEGER)");
    db.RunStatement("INSERT INTO t VALUES (1), (2)");
    // ThrowsMessage compares what(), a C string, so the expected message shows the statement only
    // up to its zero byte.
    EXPECT_THAT([&] { db.RunStatement("DELETE FROM t\0 WHERE a = 2"); },
                ThrowsMessage<ESqliteException>("Error: the statement's text holds a zero byte\r\n\r\nDELETE FROM t"));
    EXPECT_THROW(db.OpenQuery("SELECT a FROM t\0 WHERE a = 2"), ESqliteException);
    // Here the part before the zero byte is a complete statement, yet even that must not run, as
    // the count of 2 below shows.
    EXPECT_THROW(db.Execute("DELETE FROM t;\0 CREATE TABLE u (a);"), ESqliteException);
    EXPECT_EQ(db.OpenQuery("SELECT COUNT(*) FROM t")->ColumnInteger(0), 2);
}

// A failing statement's message shows it with its values written in.
TEST_F(SqliteDatabaseTest, FailureOfBoundStatementShowsItsValues) {
    TSqliteDatabase db(path);
    EXPECT_THAT(
        [&] {
            // In the message the number stands bare, while the text is put in quotes with its own
            // quote doubled, as SQL writes it.
            db.OpenQuery("SELECT * FROM Songs WHERE Genre = ? AND Name = ?", {std::int64_t{3}, "it's"});
        },
        ThrowsMessage<ESqliteException>(
            "Error: no such table: Songs\r\n\r\nSELECT * FROM Songs WHERE Genre = 3 AND Name = 'it''s'"));
}

// The message of a failed open, as a user other than root sees it, run in a
// child process so that this one keeps its rights.
std::string OpenFailureAsUser(const std::string& Path) {
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // Stays as it is if the open succeeds or the rights cannot be given up, so the caller's
        // comparison with a failure message fails visibly.
        std::string message = "opened";
        // The group is changed before the user, because once the user id is given up the process
        // no longer has the right to change its group.
        if (::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0)) {
            try {
                TSqliteDatabase db(Path);
            } catch (const ESqliteException& e) {
                message = e.Message();
            }
        }
        // The child leaves through _exit, so it neither goes on with the parent's tests nor runs
        // the exit handlers and flushes the output buffers it inherited.
        if (::write(channel[1], message.data(), message.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[512];
    // Reads until the write end is closed everywhere, which is why the parent closed its own
    // first; otherwise read would wait forever. Waiting for the child comes after, so that it
    // cannot be stuck writing to a full pipe.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return message;
}

TEST_F(SqliteDatabaseTest, OpenFailureNamesThePathAndSaysWhy) {
    const std::string missing = dir.Folder() + "no/such/folder/x.db";
    EXPECT_THAT([&] { TSqliteDatabase db(missing); },
                ThrowsMessage<ESqliteException>("Failed to open database \"" + missing +
                                                "\"\nunable to open database file (No such file or directory)"));
    // A folder the user may not write to.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                 std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_read |
                                                 std::filesystem::perms::others_exec);
    // Mode 0755 lets another user enter the folder but not create the file in it, so the reason
    // given is the denied permission and not a missing path.
    const std::string locked = dir.Folder() + "Database.db";
    EXPECT_EQ(OpenFailureAsUser(locked),
              "Failed to open database \"" + locked + "\"\nunable to open database file (Permission denied)");
}

TEST_F(SqliteDatabaseTest, PrepareFailureCarriesErrorAndStatement) {
    TSqliteDatabase db(path);
    EXPECT_THAT(
        [&] { db.OpenQuery("SELECT * FROM Songs ORDER BY Name"); },
        ThrowsMessage<ESqliteException>("Error: no such table: Songs\r\n\r\nSELECT * FROM Songs ORDER BY Name"));
    // The connection stays usable.
    EXPECT_EQ(db.RunStatement("CREATE TABLE t (a)"), 101);
}

TEST_F(SqliteDatabaseTest, FailingInsertRaisesWithStatement) {
    {
        // The connection lives in its own block, so it is closed before the file is copied or
        // loses its write permission.
        TSqliteDatabase db(path);
        db.RunStatement("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)");
        db.RunStatement("INSERT INTO t VALUES (1, 'x')");
        EXPECT_THAT([&] { db.RunStatement("INSERT INTO t VALUES (1, 'y')"); },
                    ThrowsMessage<ESqliteException>(
                        "Error: UNIQUE constraint failed: t.a\r\n\r\nINSERT INTO t VALUES (1, 'y')"));
    }
    // A library that cannot be written: the write is refused and reported,
    // not lost. Root writes read-only files, so for root it lies on a medium
    // mounted read-only.
    SmallVolume volume("1m");
    std::string locked = path;
    if (volume.Mounted()) {
        locked = (volume / "test.db").string();
        // The copy has to be made before the remount, after which nothing can be written to the
        // volume.
        std::filesystem::copy_file(path, locked);
        ASSERT_EQ(::mount(nullptr, volume.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    } else {
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    }
    // It is the library's failure, not the statement's: the database's own
    // message goes with it as the detail.
    TSqliteDatabase db(locked);
    // Opening succeeds and only the write fails. Id 2 is still free, so the unique key cannot be
    // the cause this time.
    EXPECT_THAT(
        [&] { db.RunStatement("INSERT INTO t VALUES (2, 'z')"); },
        ::testing::Throws<ELibraryFailure>(::testing::AllOf(
            ::testing::Property(&ELibraryFailure::Kind, TLibraryFailureKind::ReadOnly),
            ::testing::Property(&ELibraryFailure::Detail,
                                "Error: attempt to write a readonly database\r\n\r\nINSERT INTO t VALUES (2, 'z')"))));
}

TEST_F(SqliteDatabaseTest, TwoCursorsStepIndependently) {
    TSqliteDatabase db(path);
    db.RunStatement("CREATE TABLE t (a INTEGER)");
    for (const TStatementText& insert :
         {TStatementText("INSERT INTO t VALUES (1)"), TStatementText("INSERT INTO t VALUES (2)"),
          TStatementText("INSERT INTO t VALUES (3)")})
        db.RunStatement(insert);
    auto first = db.OpenQuery("SELECT a FROM t ORDER BY a");
    auto second = db.OpenQuery("SELECT a FROM t ORDER BY a DESC");
    first->NextRow();
    EXPECT_EQ(first->ColumnInteger(0), 2);
    EXPECT_EQ(second->ColumnInteger(0), 3);
    // In descending order 4 comes before the 3 on which the second cursor already stands, so its
    // next row is 2 whether or not it could see the new row.
    db.RunStatement("INSERT INTO t VALUES (4)");  // a write while cursors are open
    second->NextRow();
    EXPECT_EQ(second->ColumnInteger(0), 2);
}

// The error comes out of OpenQuery itself, as it already steps to the first row. The subtraction
// gives the smallest 64-bit integer, whose positive counterpart does not fit in 64 bits.
TEST_F(SqliteDatabaseTest, FailingStepEndsCursorWithError) {
    TSqliteDatabase db(path);
    // abs() of the smallest integer overflows while stepping, not while preparing.
    EXPECT_THAT([&] { db.OpenQuery("SELECT abs(-9223372036854775807 - 1)"); },
                ThrowsMessage<ESqliteException>("Error: integer overflow\r\n\r\nSELECT abs(-9223372036854775807 - 1)"));
}

}  // namespace

}  // namespace orvanta
