// The connection, its statements, the schema functions and the failure texts.
#include "data/cadbsqldb.h"
#include "data/cadbsqlexception.h"
#include "data/constants.h"
#include "data/currentdb.h"
#include "data/dbschema.h"
#include "data/lockwait.h"
#include "data/longstatement.h"
#include "data/sqlite16.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <functional>
#include <thread>

using testing_support::BoxRecorder;
using testing_support::CaptionRecorder;
using testing_support::Failure;
using testing_support::QueryRaw;
using testing_support::TempFolder;
using testing_support::Utf8;

namespace {

// Fixture: each test gets a fresh file in a temporary folder whose table t holds rows (1,'a') and
// (2,'b'). The file is opened on m_db, and m_db is set as g_pCurrentDb, so the schema and drop
// functions that take no connection act on it. Tests that swap in another connection point the
// global back at m_db before they end.
class Connection : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_folder.MakeDatabase(L"test.db", "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT);"
                                                   "INSERT INTO t VALUES(1,'a'),(2,'b');");
        m_db.OpenDb(m_path);
        // TearDown clears the global again, so no later test can reach this fixture's connection
        // after it is destroyed.
        g_pCurrentDb = &m_db;
    }
    void TearDown() override { g_pCurrentDb = nullptr; }

    // A connection on a file that is no database: every statement on it fails.
    void OpenJunk(CADbSqlDb& db)
    {
        db.OpenDb(m_folder.MakeJunkFile(L"junk.db"));
    }

    // Members are destroyed in reverse order of declaration, so m_db is destroyed before m_folder.
    TempFolder m_folder;
    std::wstring m_path;
    CADbSqlDb m_db;
    // Records every message box shown while the test runs. Tests use Count, Last, Boxes and Clear
    // to prove that a failure was shown with its caption, style and text, or that nothing was
    // shown.
    BoxRecorder m_boxes;
};

// ExecuteCmd prepares and runs only the first statement of its text and ignores the rest. The ids
// read back are therefore "1,2,3", not "1,2,3,4".
TEST_F(Connection, ExecuteCmdRunsOnlyTheFirstOfTwoStatements)
{
    m_db.ExecuteCmd(L"INSERT INTO t VALUES(3,'c'); INSERT INTO t VALUES(4,'d');");
    // QueryRaw reads the file by its path with a UTF-8 query, not through m_db, so it sees what
    // reached the file.
    EXPECT_EQ(QueryRaw(m_path, "SELECT group_concat(id) FROM t"), "1,2,3");
}

// A SELECT that yields a row counts as a failure for ExecuteCmd: code 1, location "ExecuteCmd".
// The null from sqlite3_next_stmt shows the statement was finalized before the throw.
TEST_F(Connection, ExecuteCmdOfARowFailsAfterFinalizing)
{
    const CADbSqlException e = Failure([&] { m_db.ExecuteCmd(L"SELECT * FROM t"); });
    EXPECT_EQ(e.m_nCode, 1);
    EXPECT_EQ(e.m_strLocation, L"ExecuteCmd");
    EXPECT_EQ(e.GetErrorText().substr(0, 13), L"SQLITE_ERROR:");
    EXPECT_EQ(sqlite3_next_stmt(m_db.m_pDb, nullptr), nullptr);
}

// Empty, blank or comment-only text prepares no statement. ExecuteStmt hands back an empty owner
// and ExecuteCmd returns without throwing. Query throws with code 0, whose text begins
// "SQLITE_OK".
TEST_F(Connection, TextWithoutAStatement)
{
    for (const std::wstring text : {L"", L"   ", L"-- only a comment", L"/* c */"}) {
        EXPECT_EQ(m_db.ExecuteStmt(text).get(), nullptr);
        m_db.ExecuteCmd(text);
        CADbSqlQuery query;
        const CADbSqlException e = Failure([&] { m_db.Query(query, text); });
        EXPECT_EQ(e.m_nCode, 0);
        EXPECT_EQ(e.GetErrorText().substr(0, 9), L"SQLITE_OK");
    }
}

// The engine reads a text only up to its first NUL character: a text with more than
// blanks after one runs nothing, on every road a statement takes, instead of running
// what stands before it (every row deleted) or nothing at all, unsaid. A comment after
// the NUL is no exception: the text before it may leave open a comment that only the
// unread part closes.
TEST_F(Connection, ATextTheEngineWouldReadOnlyInPartRunsNothing)
{
    using namespace std::string_literals;
    // The four ways a text reaches the engine: ExecuteStmt, ExecuteCmd, ExecuteResponsively with a
    // caption text, and Query. Each one must reject every text below in the same way.
    const std::function<void(const std::wstring&)> roads[] = {
        [&](const std::wstring& text) { m_db.ExecuteStmt(text); },
        [&](const std::wstring& text) { m_db.ExecuteCmd(text); },
        [&](const std::wstring& text) { ExecuteResponsively(m_db, text, L"running"); },
        [&](const std::wstring& text) {
            CADbSqlQuery query;
            m_db.Query(query, text);
        },
    };
    // Each text has more than blanks after a NUL. The rest is a clause, a second statement, or the
    // close or opening of a comment. Read only up to the NUL, the first text would run "DELETE
    // FROM t" and empty the table.
    for (const std::wstring& text :
         {L"DELETE FROM t\0 WHERE id = 1"s, L"\0DELETE FROM t"s, L"DELETE FROM t WHERE id = 1;\0DELETE FROM t"s,
          L"DELETE FROM t /* keep the others \0 -- */ WHERE id = 1"s, L"DELETE FROM t -- x\0 /*\nWHERE id = 1 */"s,
          L"DELETE FROM t WHERE id = 2;\0\n-- done"s, L"\0 /* nothing */"s}) {
        SCOPED_TRACE(testing_support::Utf8(text));
        for (const auto& road : roads) {
            // Failure runs the lambda and returns the CADbSqlException it throws. Each road must
            // fail with the message STR_TEXT_AFTER_NUL, not the engine's own message.
            const CADbSqlException e = Failure([&] { road(text); });
            EXPECT_EQ(e.m_strMessage, STR_TEXT_AFTER_NUL);
        }
        // Both rows are still there after all four roads for each text, so no road ran any part of
        // it.
        EXPECT_EQ(QueryRaw(m_path, "SELECT group_concat(id) FROM t"), "1,2");
    }
    // Before blanks alone nothing is lost: the statement before the NUL is whole.
    EXPECT_TRUE(m_db.ExecuteCmd(L"DELETE FROM t WHERE id = 2;\0\n\0 "s));
    // Only NULs and blanks follow the NUL, so the DELETE before it ran and returned true: row 2 is
    // gone and "1" is left.
    EXPECT_EQ(QueryRaw(m_path, "SELECT group_concat(id) FROM t"), "1");
    // A NUL followed by a tab holds no statement at all. ExecuteCmd returns false instead of
    // throwing.
    EXPECT_FALSE(m_db.ExecuteCmd(L"\0\t"s));
    // The rejected texts reached the caller only as exceptions; no box was shown.
    EXPECT_EQ(m_boxes.Count(), 0u);
}

// The first read of a file that is opened: another program's lock is waited for as long
// as the busy time-out allows, then it is said as busy; a read that had the lock keeps
// it, so that no writer takes it before the reads that follow; a file that is no
// database says so.
TEST_F(Connection, TheFirstReadWaitsForAnotherProgramsLockAndKeepsIt)
{
    // Saves the global busy time-out and lowers it to 200, so the wait against the held lock ends
    // quickly. The saved value is written back at the end.
    const int busyTimeout = g_nBusyTimeout;
    g_nBusyTimeout = 200;
    {
        // A second connection on the same file, through which the test holds a lock the way
        // another program would.
        const testing_support::OtherConnection other(m_path, 0);
        // BEGIN EXCLUSIVE holds the file. A new connection's first read then waits for the
        // time-out and reports SQLITE_BUSY instead of throwing.
        ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
        CADbSqlDb db;
        db.OpenDb(m_path);
        EXPECT_EQ(BeginReadWaitingForLock(db, L"waiting"), SQLITE_BUSY);
    }
    {
        // With no lock held, the first read succeeds and its read transaction stays open. A later
        // exclusive lock from elsewhere gets SQLITE_BUSY, and InTransaction is true.
        CADbSqlDb db;
        db.OpenDb(m_path);
        EXPECT_EQ(BeginReadWaitingForLock(db, L"waiting"), SQLITE_OK);
        const testing_support::OtherConnection other(m_path, 0);
        EXPECT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_BUSY);
        EXPECT_TRUE(db.InTransaction());
    }
    // On a file that is no database, masking the result with 0xFF keeps SQLite's primary code,
    // SQLITE_NOTADB.
    CADbSqlDb junk;
    OpenJunk(junk);
    EXPECT_EQ(BeginReadWaitingForLock(junk, L"waiting") & 0xFF, SQLITE_NOTADB);
    g_nBusyTimeout = busyTimeout;
}

// Query leaves the query on its first row, so fields can be read without a first NextRow.
TEST_F(Connection, QueryStandsOnTheFirstRow)
{
    CADbSqlQuery query;
    m_db.Query(query, L"SELECT id, name FROM t ORDER BY id");
    ASSERT_FALSE(query.Eof());
    EXPECT_EQ(query.m_nCols, 2);
    EXPECT_EQ(query.GetIntField(0), 1);
    EXPECT_EQ(std::wstring(query.GetFieldValue(1)), L"a");
    EXPECT_EQ(query.GetFieldName(1), L"name");
    // NextRow returns true only once it has stepped past the last row. Here it returns false when
    // moving from row 1 to row 2, then true at the end.
    EXPECT_FALSE(query.NextRow());
    EXPECT_EQ(query.GetIntField(0), 2);
    EXPECT_TRUE(query.NextRow());
    query.Finalize();

    // A NULL column comes back from GetFieldValue as a null pointer, not an empty text.
    m_db.Query(query, L"SELECT NULL, 'x' FROM t WHERE id = 1");
    EXPECT_EQ(query.GetFieldValue(0), nullptr);
    // Two column texts can be held at once.
    const wchar_t* second = query.GetFieldValue(1);
    // Reading column 0 after taking the pointer to column 1 must leave that pointer readable; it
    // still reads "x".
    query.GetFieldValue(0);
    EXPECT_EQ(std::wstring(second), L"x");
    query.Finalize();

    // A query that never ran is at its end. Stepping it throws a NULL_POINTER failure naming pStmt
    // and CheckStm.
    CADbSqlQuery empty;
    EXPECT_TRUE(empty.Eof());
    const CADbSqlException e = Failure([&] { empty.NextRow(); });
    EXPECT_EQ(e.GetErrorText(), L"NULL_POINTER:<pStmt(NULL)>:<CheckStm>");
}

// A prepare failure is thrown with location ExecuteStmt and the engine's message, here "no such
// table".
TEST_F(Connection, FailedQueryNamesWhereItFailed)
{
    CADbSqlQuery query;
    const CADbSqlException prepare = Failure([&] { m_db.Query(query, L"SELECT * FROM missing"); });
    EXPECT_EQ(prepare.GetErrorText(), L"SQLITE_ERROR:<no such table: missing>:<ExecuteStmt>");
    // A failed step has no location of its own.
    const CADbSqlException step = Failure([&] { m_db.Query(query, L"INSERT INTO t VALUES(1,'again')"); });
    // The duplicate id 1 fails at the step, not the prepare. The null from sqlite3_next_stmt shows
    // the failed statement was finalized.
    EXPECT_EQ(step.GetErrorText(), L"SQLITE_CONSTRAINT:<UNIQUE constraint failed: t.id>:<>");
    EXPECT_EQ(sqlite3_next_stmt(m_db.m_pDb, nullptr), nullptr);
}

// Text with accented letters, a CJK character and a character outside the Basic Multilingual Plane
// must come back unchanged after an insert and a select.
TEST_F(Connection, NonAsciiTextRoundTripsThroughTheEngine)
{
    const std::wstring text = L"Grüße \U0001F600 表";
    // No id is given, so the INTEGER PRIMARY KEY takes the next rowid after 1 and 2, which is 3.
    // The WHERE below relies on that.
    const SqlStatement stmt = m_db.ExecuteStmt(L"INSERT INTO t(name) VALUES('Grüße \U0001F600 表')");
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    CADbSqlQuery query;
    m_db.Query(query, L"SELECT name, length(name) FROM t WHERE id = 3");
    EXPECT_EQ(std::wstring(query.GetFieldValue(0)), text);
    EXPECT_EQ(query.GetIntField(1), 9); // the engine counts characters, not UTF-16 units
    query.Finalize();
}

// CloseDb must finalize every statement of this connection that an owner still holds, CADbSqlQuery
// or SqlStatement, and empty those owners. A statement of a second connection on the same file is
// left alone.
TEST_F(Connection, CloseFinalizesStatementsStillHeldAndEmptiesTheirOwners)
{
    CADbSqlQuery query;
    m_db.Query(query, L"SELECT * FROM t");
    SqlStatement other = m_db.ExecuteStmt(L"SELECT 1");
    ASSERT_NE(other.get(), nullptr);
    // A statement of another connection stays with its owner.
    CADbSqlDb second;
    second.OpenDb(m_path);
    SqlStatement elsewhere = second.ExecuteStmt(L"SELECT 2");
    // After the close, both the handle and the open flag are cleared.
    m_db.CloseDb();
    EXPECT_EQ(m_db.m_pDb, nullptr);
    EXPECT_FALSE(m_db.m_bOpen);
    // The owners let go, so that finalizing them (or their going) touches no freed statement.
    EXPECT_EQ(query.m_pStmt.get(), nullptr);
    EXPECT_EQ(other.get(), nullptr);
    // Finalizing the emptied owners is harmless; the SqlStatement reports SQLITE_OK.
    query.Finalize();
    EXPECT_EQ(other.Finalize(), SQLITE_OK);
    ASSERT_NE(elsewhere.get(), nullptr);
    // The second connection's statement still steps and yields its value, 2.
    EXPECT_EQ(sqlite3_step(elsewhere), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(elsewhere, 0), 2);
    // A closed connection reopens its file on the next statement.
    m_db.ExecuteCmd(L"INSERT INTO t VALUES(9,'z')");
    // The insert reopened the file, set m_bOpen again, and wrote row 9, which is read back by
    // path.
    EXPECT_TRUE(m_db.m_bOpen);
    EXPECT_EQ(QueryRaw(m_path, "SELECT name FROM t WHERE id = 9"), "z");
}

// Owners must stay findable by the close as they are moved. A moved-from owner is empty. Move
// assignment finalizes the target's old statement. Self move-assignment keeps the statement.
TEST_F(Connection, StatementOwnersMovedAroundAreAllFoundByTheClose)
{
    SqlStatement first = m_db.ExecuteStmt(L"SELECT 1");
    sqlite3_stmt* const raw = first;
    SqlStatement second(std::move(first));
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(second.get(), raw);
    SqlStatement third = m_db.ExecuteStmt(L"SELECT 2");
    third = std::move(second); // the statement third held is finalized here
    EXPECT_EQ(third.get(), raw);
    SqlStatement& self = third;
    // Moving the owner into itself through a reference must neither finalize nor lose its
    // statement.
    third = std::move(self);
    EXPECT_EQ(third.get(), raw);
    // Owners that a growing vector moves as it reallocates.
    std::vector<SqlStatement> many;
    // The vector reallocates while it grows to 40 owners, moving each one. Erasing [5, 15)
    // finalizes ten statements and shifts the 25 behind them down.
    for (int i = 0; i < 40; ++i)
        many.push_back(m_db.ExecuteStmt(L"SELECT " + std::to_wstring(i)));
    many.erase(many.begin() + 5, many.begin() + 15);
    // Walking sqlite3_next_stmt counts every statement still prepared on the connection, so a
    // statement lost or finalized twice would change the count.
    int held = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(m_db.m_pDb, nullptr); s; s = sqlite3_next_stmt(m_db.m_pDb, s))
        ++held;
    EXPECT_EQ(held, 31); // third's and the 30 left in the vector
    // The close must reach every owner in whatever place the moves left it.
    m_db.CloseDb();
    EXPECT_EQ(third.get(), nullptr);
    for (const SqlStatement& owner : many)
        EXPECT_EQ(owner.get(), nullptr);
}

// Opening a file in a folder that does not exist fails with SQLITE_CANTOPEN at OpenDb. It keeps no
// handle and leaves m_bOpen false, so CheckDb then throws NULL_POINTER for m_pDb.
TEST_F(Connection, OpenFailureLeavesNoHandle)
{
    CADbSqlDb db;
    const CADbSqlException e = Failure([&] { db.OpenDb(m_folder.Path(L"no/such/folder/x.db")); });
    EXPECT_EQ(e.m_nCode, SQLITE_CANTOPEN);
    EXPECT_EQ(e.m_strLocation, L"OpenDb");
    EXPECT_EQ(db.m_pDb, nullptr);
    EXPECT_FALSE(db.m_bOpen);
    const CADbSqlException check = Failure([&] { db.CheckDb(); });
    EXPECT_EQ(check.GetErrorText(), L"NULL_POINTER:<m_pDb(NULL)>:<CADbSqlDb::CheckDb()>");
}

// Opening a file that is no database succeeds; the failure comes at the first statement.
// GetTableNames shows an error box and hands back the same text in errorText. The query stays
// empty, with no statement.
TEST_F(Connection, OpeningAFileThatIsNoDatabaseFailsAtTheFirstStatement)
{
    CADbSqlDb db;
    OpenJunk(db);
    const std::wstring junk = db.m_strDbPath;
    std::wstring errorText;
    CADbSqlQuery query;
    GetTableNames(db, query, errorText);
    EXPECT_TRUE(query.Eof());
    EXPECT_EQ(query.m_pStmt.get(), nullptr);
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Last().caption, L"Error");
    EXPECT_EQ(m_boxes.Last().style, platform::MB_OK | platform::MB_ICONERROR);
    EXPECT_EQ(m_boxes.Last().text, L"SQLITE_NOTADB:<file is not a database>:<ExecuteStmt>\n Location <00005>");
    EXPECT_EQ(errorText, m_boxes.Last().text);
    // The file still holds its 4096 'x' bytes, so the failed read wrote nothing into it.
    QFile file(platform::ToQString(junk));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(4096, 'x'));
}

// QueryData works as an iterator: each call takes one step and returns true while it stands on a
// row. At the end it returns false and empties stmt, and the next loop prepares its text afresh.
// Two rows, then one more, make 3.
TEST_F(Connection, IteratorsServeOneIterationAtATime)
{
    SqlStatement stmt;
    int rows = 0;
    while (m_db.QueryData(L"SELECT * FROM t", stmt))
        ++rows;
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(stmt.get(), nullptr);
    while (m_db.QueryData(L"SELECT * FROM t WHERE id = 2", stmt))
        ++rows;
    EXPECT_EQ(rows, 3);

    // FetchRow keeps its place between calls with the same text. The first call gives the id
    // column's six table_info values, the second gives the name column, and the third returns
    // false. The test clears values before reading each row.
    std::vector<std::wstring> values;
    ASSERT_TRUE(FetchRow(L"PRAGMA table_info([t])", values));
    EXPECT_EQ(values.size(), 6u);
    EXPECT_EQ(values[1], L"id");
    values.clear();
    ASSERT_TRUE(FetchRow(L"PRAGMA table_info([t])", values));
    EXPECT_EQ(values[1], L"name");
    // The name column has no default, and its NULL comes back as an empty text.
    EXPECT_EQ(values[4], L""); // NULL default
    EXPECT_FALSE(FetchRow(L"PRAGMA table_info([t])", values));
    values.clear();
    // Another text starts its own iteration. user_version is 0 on a new file, and a second call
    // ends it.
    ASSERT_TRUE(FetchRow(L"PRAGMA user_version", values));
    EXPECT_EQ(values, std::vector<std::wstring>{L"0"});
    EXPECT_FALSE(FetchRow(L"PRAGMA user_version", values));
}

// An iteration left before its end must not be resumed by the next caller, whether the text
// differs or is the same.
TEST_F(Connection, IteratorsLeftEarlyNeverHandTheirRowsToTheNextCaller)
{
    m_db.ExecuteCmd(L"CREATE TABLE b(v)");
    m_db.ExecuteCmd(L"INSERT INTO b VALUES('b1'),('b2')");
    auto column1 = [](const SqlStatement& stmt) { return sqlite16::ColumnText(stmt, 1); };
    {
        // The first caller stops on the first row of t.
        SqlStatement early;
        ASSERT_TRUE(m_db.QueryData(L"SELECT * FROM t ORDER BY id", early));
    }
    // The next iteration, over b, starts at b's first row.
    SqlStatement stmt;
    std::vector<std::wstring> rows;
    while (m_db.QueryData(L"SELECT rowid, v FROM b ORDER BY rowid", stmt))
        rows.push_back(column1(stmt));
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"b1", L"b2"}));

    // The same text with a statement of its own is another caller too.
    SqlStatement first;
    // first keeps t at its first row. The loop below, with its own stmt on the same text, must
    // still read both rows, a and b.
    ASSERT_TRUE(m_db.QueryData(L"SELECT * FROM t ORDER BY id", first));
    rows.clear();
    while (m_db.QueryData(L"SELECT * FROM t ORDER BY id", stmt))
        rows.push_back(column1(stmt));
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"a", L"b"}));

    std::vector<std::wstring> values;
    // FetchRow on the same text also starts at the first row: "1", "a".
    ASSERT_TRUE(FetchRow(L"SELECT * FROM t ORDER BY id", values));
    EXPECT_EQ(values, (std::vector<std::wstring>{L"1", L"a"}));
    std::vector<std::vector<std::wstring>> fetched;
    // values is cleared before each call, so each entry holds one row of b.
    for (values.clear(); FetchRow(L"SELECT v FROM b ORDER BY rowid", values); values.clear())
        fetched.push_back(values);
    EXPECT_EQ(fetched, (std::vector<std::vector<std::wstring>>{{L"b1"}, {L"b2"}}));
    // Of the iterations left early, only the one whose caller still holds its statement remains.
    EXPECT_EQ(sqlite3_next_stmt(m_db.m_pDb, nullptr), first.get());
}

// When a step fails partway, QueryData throws with location QueryData and empties stmt. The next
// iteration prepares again instead of reusing the failed statement.
TEST_F(Connection, QueryDataFailureEndsTheIteration)
{
    m_db.ExecuteCmd(L"CREATE TABLE n(v)");
    m_db.ExecuteCmd(L"INSERT INTO n VALUES(1),(0)");
    SqlStatement stmt;
    // abs() of the smallest integer overflows on the second row.
    const std::wstring sql = L"SELECT abs(CASE v WHEN 0 THEN -9223372036854775807 - 1 ELSE 1 END) FROM n";
    // The first row, v = 1, gives abs(1) and succeeds.
    ASSERT_TRUE(m_db.QueryData(sql, stmt));
    // The second row, v = 0, asks for abs of -9223372036854775808. That value has no positive
    // 64-bit counterpart, so the step fails.
    const CADbSqlException e = Failure([&] { m_db.QueryData(sql, stmt); });
    EXPECT_EQ(e.m_strLocation, L"QueryData");
    EXPECT_EQ(stmt.get(), nullptr);
    // The next iteration prepares afresh.
    int rows = 0;
    while (m_db.QueryData(L"SELECT * FROM t", stmt))
        ++rows;
    EXPECT_EQ(rows, 2);
}

// Inside a Query, a failed step does not throw. It ends the query and keeps the failure for
// StepFailed and StepFailure.
TEST_F(Connection, FailedNextRowEndsTheIterationAndKeepsItsFailure)
{
    m_db.ExecuteCmd(L"CREATE TABLE n(v)");
    m_db.ExecuteCmd(L"INSERT INTO n VALUES(1),(2),(0),(3)");
    CADbSqlQuery query;
    // abs() of the smallest integer overflows on the third row.
    m_db.Query(query, L"SELECT abs(CASE v WHEN 0 THEN -9223372036854775807 - 1 ELSE v END) FROM n ORDER BY rowid");
    std::vector<int> rows;
    // guard caps the loop at ten passes, so a query that never reached its end could not hang the
    // test.
    for (int guard = 0; !query.Eof() && guard < 10; ++guard) {
        rows.push_back(query.GetIntField(0));
        query.NextRow();
    }
    EXPECT_EQ(rows, (std::vector<int>{1, 2}));
    // Rows 1 and 2 were read; the third row overflowed, and its failure text names NextRow.
    ASSERT_TRUE(query.StepFailed());
    EXPECT_EQ(query.StepFailure().GetErrorText(), L"SQLITE_ERROR:<integer overflow>:<NextRow>");
    // Stepped again, it stays at its end instead of starting over.
    EXPECT_TRUE(query.NextRow());
    EXPECT_TRUE(query.Eof());
    query.Finalize();
}

TEST_F(Connection, FailureTextIsTheFailuresOwnWhileAnotherThreadUsesTheConnection)
{
    // Every successful call of the other thread sets the connection's message to its own
    // ("not an error", "another row available").
    std::atomic<bool> stop{false};
    // Shares m_db's handle with a thread that steps and resets a good statement until stop is set.
    std::thread other([&] {
        SqlStatement stmt;
        sqlite16::Prepare(m_db.m_pDb, L"SELECT 1", stmt);
        while (!stop.load()) {
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
    });
    // Runs up to 500 rounds, and stops early once five wrong messages are found. Each round causes
    // one prepare failure and one step failure. Each message must be the engine's own for that
    // failure, not a success message written in between by the other thread.
    std::vector<std::wstring> wrong;
    for (int i = 0; i < 500 && wrong.size() < 5; ++i) {
        CADbSqlQuery query;
        const CADbSqlException prepare = Failure([&] { m_db.Query(query, L"SELECT * FROM missing"); });
        if (prepare.m_strMessage != L"no such table: missing")
            wrong.push_back(prepare.m_strMessage);
        const CADbSqlException step = Failure([&] { m_db.ExecuteCmd(L"INSERT INTO t VALUES(1,'again')"); });
        if (step.m_strMessage != L"UNIQUE constraint failed: t.id")
            wrong.push_back(step.m_strMessage);
    }
    // The thread is stopped and joined before checking, so it no longer touches m_db when the
    // fixture closes it.
    stop = true;
    other.join();
    // gtest builds the streamed message only when the expectation fails, so wrong.front() is
    // reached only when wrong has an entry.
    EXPECT_TRUE(wrong.empty()) << platform::ToQString(wrong.front()).toStdString();
}

// ExecuteStep prepares, steps once, reports the step's result code and message, and finalizes,
// leaving no statement. It returns false when the text holds no statement.
TEST_F(Connection, ExecuteStepTakesOneStepAndLeavesNoStatement)
{
    int result = -1;
    std::wstring message;
    ASSERT_TRUE(m_db.ExecuteStep(L"PRAGMA journal_mode = WAL", result, message));
    EXPECT_EQ(result, SQLITE_ROW); // the assignment answers with a row
    EXPECT_EQ(sqlite3_next_stmt(m_db.m_pDb, nullptr), nullptr);
    // A failed step is reported, not thrown. The call returns true with SQLITE_CONSTRAINT and the
    // engine's message.
    ASSERT_TRUE(m_db.ExecuteStep(L"INSERT INTO t VALUES(1,'again')", result, message));
    EXPECT_EQ(result, SQLITE_CONSTRAINT);
    EXPECT_EQ(message, L"UNIQUE constraint failed: t.id");
    EXPECT_FALSE(m_db.ExecuteStep(L"-- nothing", result, message));

    // ExecuteQuietly returns true only when the statement runs to its end. A row or a failure,
    // such as a nested BEGIN, gives false without a box. InTransaction follows BEGIN and COMMIT.
    EXPECT_FALSE(m_db.InTransaction());
    EXPECT_TRUE(m_db.ExecuteQuietly(L"BEGIN"));
    EXPECT_TRUE(m_db.InTransaction());
    EXPECT_FALSE(m_db.ExecuteQuietly(L"SELECT * FROM t")); // a row is no end
    EXPECT_FALSE(m_db.ExecuteQuietly(L"BEGIN"));          // fails quietly
    EXPECT_TRUE(m_db.ExecuteQuietly(L"COMMIT"));
    EXPECT_FALSE(m_db.InTransaction());
    EXPECT_EQ(m_boxes.Count(), 0u);
}

// Column names with ], a comma and a non-ASCII letter must come back whole from GetTableFieldInfo.
// The default keeps its quotes, NOT NULL gives 1, and the primary key column "c,d" gets m_nPk 1.
TEST_F(Connection, ColumnDescriptionsAndTypeCodes)
{
    m_db.ExecuteCmd(L"CREATE TABLE \"odd]name\"(\"a]b\" varchar(20) NOT NULL DEFAULT 'x', \"c,d\" numeric, "
                    L"\"é\" DATE, plain, PRIMARY KEY(\"c,d\"))");
    std::vector<CADbSqlFieldInfo> fields;
    ASSERT_TRUE(GetTableFieldInfo(L"odd]name", fields));
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0].m_strName, L"a]b");
    EXPECT_EQ(fields[0].m_strType, L"varchar(20)");
    EXPECT_EQ(fields[0].m_nTypeCode, FIELDTYPE_TEXT);
    EXPECT_EQ(fields[0].m_strDefault, L"'x'");
    EXPECT_EQ(fields[0].m_nNotNull, 1);
    EXPECT_EQ(fields[1].m_nPk, 1);
    EXPECT_EQ(fields[1].m_nTypeCode, FIELDTYPE_FLOAT);
    EXPECT_EQ(fields[2].m_strName, L"é");
    EXPECT_EQ(fields[2].m_nTypeCode, FIELDTYPE_DATE);
    EXPECT_EQ(fields[3].m_nTypeCode, FIELDTYPE_TEXT);
    // GetType returns the code and leaves m_strType upper-cased: "varchar(20)" becomes
    // "VARCHAR(20)".
    EXPECT_EQ(fields[0].GetType(), FIELDTYPE_TEXT);
    EXPECT_EQ(fields[0].m_strType, L"VARCHAR(20)");

    // An unknown table returns false and also empties the four fields left from the call above.
    EXPECT_FALSE(GetTableFieldInfo(L"missing", fields));
    EXPECT_TRUE(fields.empty());
}

// The cases show GetTypeCode's order. "INT" anywhere gives 1, even in POINT and FLOATING POINT.
// DATETIME, TIME and DATE give 8, 7 and 6 only as the whole type, so TIMESTAMP and "DATE TIME"
// give 3. Lower-case "integer" gives 3, so the match is case-sensitive.
TEST(TypeCode, DeclaredTypesInRuleOrder)
{
    struct Case {
        const wchar_t* type;
        int code;
    };
    const Case cases[] = {
        {L"INTEGER", 1},  {L"POINT", 1},      {L"INTERVAL", 1},     {L"FLOATING POINT", 1}, {L"VARCHAR(20)", 3},
        {L"CLOB", 3},     {L"TEXT", 3},       {L"DECIMAL(10,2)", 3}, {L"BOOLEAN", 3},      {L"TIMESTAMP", 3},
        {L"BLOB", 4},     {L"BINARY", 4},     {L"NUMERIC", 2},      {L"REAL", 2},           {L"DOUBLE", 2},
        {L"FLOAT", 2},    {L"DATETIME", 8},   {L"TIME", 7},         {L"DATE", 6},           {L"DATE TIME", 3},
        {L"", 3},         {L"integer", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTypeCode(c.type), c.code) << platform::ToQString(c.type).toStdString();
    // A default field info starts with m_nCid and m_nPk at -1. GetType on a lower-case type gives
    // 1, because GetType upper-cases first. With no type text it returns the stored code, 5, not
    // the 3 that an empty type gets from GetTypeCode.
    CADbSqlFieldInfo info;
    EXPECT_EQ(info.m_nCid, -1);
    EXPECT_EQ(info.m_nPk, -1);
    info.m_strType = L"integer";
    EXPECT_EQ(info.GetType(), 1);
    CADbSqlFieldInfo untyped;
    untyped.m_nTypeCode = 5;
    EXPECT_EQ(untyped.GetType(), 5);
}

// GetErrorText gives "NAME:<message>:<location>". An empty message drops its part, as in
// "SQLITE_BUSY:<OpenDb>", while an empty location stays as "<>". Code 1000 is NULL_POINTER. The
// extended code 2067 and the unlisted codes 27 and -1 give UNKNOWN_ERROR.
TEST(ErrorText, CodeNameMessageAndLocation)
{
    struct Case {
        int code;
        const wchar_t* message;
        const wchar_t* location;
        const wchar_t* text;
    };
    const Case cases[] = {
        {1, L"near x", L"ExecuteCmd", L"SQLITE_ERROR:<near x>:<ExecuteCmd>"},
        {5, L"", L"OpenDb", L"SQLITE_BUSY:<OpenDb>"},
        {19, L"m", L"", L"SQLITE_CONSTRAINT:<m>:<>"},
        {26, L"", L"", L"SQLITE_NOTADB:<>"},
        {100, L"", L"x", L"SQLITE_ROW:<x>"},
        {101, L"", L"x", L"SQLITE_DONE:<x>"},
        {1000, L"m_pDb(NULL)", L"CADbSqlDb::CheckDb()", L"NULL_POINTER:<m_pDb(NULL)>:<CADbSqlDb::CheckDb()>"},
        {2067, L"", L"x", L"UNKNOWN_ERROR:<x>"},
        {27, L"", L"x", L"UNKNOWN_ERROR:<x>"},
        {-1, L"", L"x", L"UNKNOWN_ERROR:<x>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CADbSqlException(c.code, c.message, c.location).GetErrorText(), c.text);
}

// Schema lists leave out the engine's own objects. The automatic index behind u's UNIQUE is not
// listed, only ub. Table names come back sorted. GetForeignKeys gives one row per reference in c
// and none for t.
TEST_F(Connection, SchemaListsExcludeTheEnginesOwnObjects)
{
    m_db.ExecuteCmd(L"CREATE TABLE u(a UNIQUE, b)");
    m_db.ExecuteCmd(L"CREATE INDEX ub ON u(b)");
    m_db.ExecuteCmd(L"CREATE VIEW v AS SELECT * FROM t");
    m_db.ExecuteCmd(L"CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT 1; END");
    m_db.ExecuteCmd(L"CREATE TABLE c(x REFERENCES t(id), y REFERENCES u)");
    // Reads from the first row, where the query already stands, to its end, then finalizes so that
    // q can be reused.
    auto names = [](CADbSqlQuery& query) {
        std::vector<std::wstring> out;
        for (bool end = query.Eof(); !end; end = query.NextRow())
            out.push_back(query.GetFieldValue(0));
        query.Finalize();
        return out;
    };
    std::wstring error;
    CADbSqlQuery q;
    EXPECT_EQ(names(GetTableNames(m_db, q, error)), (std::vector<std::wstring>{L"c", L"t", L"u"}));
    EXPECT_EQ(names(GetObjectNames(q, L"index")), std::vector<std::wstring>{L"ub"});
    EXPECT_EQ(names(GetObjectNames(q, L"view")), std::vector<std::wstring>{L"v"});
    EXPECT_EQ(names(GetObjectNames(q, L"trigger")), std::vector<std::wstring>{L"tr"});
    GetForeignKeys(q, L"c");
    int keys = 0;
    for (bool end = q.Eof(); !end; end = q.NextRow())
        ++keys;
    q.Finalize();
    EXPECT_EQ(keys, 2);
    EXPECT_TRUE(GetForeignKeys(q, L"t").Eof());
    EXPECT_EQ(m_boxes.Count(), 0u);
}

// The names of the objects that the workspace shows: the main and the temporary schema
// together, by name, without the engine's own objects and without the program's temporary
// views behind its query windows (a view of that name in the file is the user's).
TEST_F(Connection, ObjectNamesJoinTheTemporarySchema)
{
    // Creates objects in both schemas, and engine objects to be left out: ANALYZE adds the
    // engine's statistics table, and q's UNIQUE adds an automatic index. It also creates two views
    // named with the _TMPQRYVW_TBL_ prefix, one in the file and one temporary.
    for (const wchar_t* statement : {
             L"CREATE TABLE u(a UNIQUE, b)", L"CREATE INDEX ub ON u(b)", L"ANALYZE",
             L"CREATE TEMP TABLE s(x)", L"CREATE INDEX temp.sx ON s(x)", L"CREATE TEMP TABLE q(x UNIQUE)",
             L"CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT 1; END",
             L"CREATE TEMP TRIGGER a_tr AFTER INSERT ON t BEGIN SELECT 1; END",
             L"CREATE VIEW _TMPQRYVW_TBL_x AS SELECT 1", L"CREATE TEMP VIEW w AS SELECT 1",
             L"CREATE TEMP VIEW _TMPQRYVW_TBL_7 AS SELECT 1"})
        m_db.ExecuteCmd(statement);
    // Each list merges both schemas and sorts by name. The temporary _TMPQRYVW_TBL_7 is left out,
    // but the file's _TMPQRYVW_TBL_x is kept.
    const struct {
        const wchar_t* type;
        std::vector<std::wstring> names;
    } cases[] = {
        {L"table", {L"q", L"s", L"t", L"u"}},
        {L"index", {L"sx", L"ub"}},
        {L"trigger", {L"a_tr", L"tr"}},
        {L"view", {L"_TMPQRYVW_TBL_x", L"w"}},
    };
    for (const auto& c : cases) {
        CADbSqlQuery query;
        std::vector<std::wstring> names;
        // GetObjectNames returns the query standing on its first row, so Eof makes the first end
        // check.
        for (bool end = GetObjectNames(query, c.type).Eof(); !end; end = query.NextRow())
            names.push_back(query.GetFieldValue(0));
        query.Finalize();
        EXPECT_EQ(names, c.names) << Utf8(c.type);
    }
    EXPECT_EQ(m_boxes.Count(), 0u);
}

// On a junk connection, each list comes back empty. GetSchemaRows for views and for triggers each
// shows an error box with its own location code. GetForeignKeys writes one caption line of the
// error type instead of showing a box.
TEST_F(Connection, ListFailuresAreShownWithTheirOwnCodes)
{
    CaptionRecorder lines;
    CADbSqlDb junk;
    OpenJunk(junk);
    g_pCurrentDb = &junk;
    CADbSqlQuery q;
    EXPECT_TRUE(GetSchemaRows(q, L"view").Eof());
    EXPECT_TRUE(GetSchemaRows(q, L"trigger").Eof());
    EXPECT_TRUE(GetForeignKeys(q, L"t").Eof());
    ASSERT_EQ(m_boxes.Count(), 2u);
    EXPECT_NE(m_boxes.Boxes()[0].text.find(L"\n Location <00006>"), std::wstring::npos);
    EXPECT_NE(m_boxes.Boxes()[1].text.find(L"\n Location <00007>"), std::wstring::npos);
    ASSERT_EQ(lines.Count(), 1u);
    EXPECT_EQ(lines.Last().type, platform::CAPTION_LINE_ERROR);
    EXPECT_NE(lines.Last().text.find(L"\n Location <00026>"), std::wstring::npos);
    // Points the global back at m_db before junk, a local, is destroyed.
    g_pCurrentDb = &m_db;
}

// Names holding ], double quotes, comment marks or a whole statement must each drop only their own
// object. Dropping a table that never existed still returns true.
TEST_F(Connection, DropsDropOnlyTheObjectNamed)
{
    m_db.ExecuteCmd(L"CREATE TABLE [a] (x)");
    m_db.ExecuteCmd(L"CREATE TABLE \"a]b\" (x)");
    m_db.ExecuteCmd(L"CREATE TABLE \"t] --\" (x)");
    m_db.ExecuteCmd(L"CREATE TABLE \"'; DROP TABLE t; --\" (x)");
    m_db.ExecuteCmd(L"CREATE INDEX \"i]x\" ON t(name)");
    m_db.ExecuteCmd(L"CREATE VIEW \"v\"\"q\" AS SELECT 1");
    m_db.ExecuteCmd(L"CREATE TRIGGER \"tr]\" AFTER INSERT ON t BEGIN SELECT 1; END");
    EXPECT_TRUE(DropTable(L"a]b"));
    EXPECT_TRUE(DropTable(L"t] --"));
    EXPECT_TRUE(DropTable(L"'; DROP TABLE t; --"));
    EXPECT_TRUE(DropIndex(L"i]x"));
    EXPECT_TRUE(DropView(L"v\"q"));
    EXPECT_TRUE(DropTrigger(L"tr]"));
    EXPECT_TRUE(DropTable(L"never existed"));
    // Only a and t are left in the file: every odd name went, and nothing else was touched.
    EXPECT_EQ(QueryRaw(m_path, "SELECT group_concat(name, '|') FROM (SELECT name FROM sqlite_master ORDER BY name)"),
              "a|t");
    EXPECT_EQ(m_boxes.Count(), 0u);
}

// On a junk connection, each drop returns false and shows one box. The last 18 characters of its
// text are compared: "\n Location <" is 12, then five digits and ">".
TEST_F(Connection, DropFailureShowsItsBox)
{
    struct Case {
        bool (*drop)(const std::wstring&);
        const wchar_t* code;
    };
    CADbSqlDb junk;
    OpenJunk(junk);
    g_pCurrentDb = &junk;
    const Case cases[] = {{DropTable, L"00008"}, {DropIndex, L"00009"}, {DropTrigger, L"00010"}, {DropView, L"00011"}};
    for (const Case& c : cases) {
        m_boxes.Clear();
        EXPECT_FALSE(c.drop(L"t"));
        ASSERT_EQ(m_boxes.Count(), 1u);
        EXPECT_EQ(m_boxes.Last().text.substr(m_boxes.Last().text.size() - 18), std::wstring(L"\n Location <") + c.code + L">");
    }
    g_pCurrentDb = &m_db;
}

// A vacuum that succeeds shows an information box captioned "Tabulon".
TEST_F(Connection, VacuumReportsCompletionOrItsFailure)
{
    VacuumDatabase();
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Last().text, L"Vacuum Completed");
    EXPECT_EQ(m_boxes.Last().caption, L"Tabulon");
    EXPECT_EQ(m_boxes.Last().style, platform::MB_OK | platform::MB_ICONINFORMATION);

    CADbSqlQuery reading;
    m_db.Query(reading, L"SELECT * FROM t");
    // reading still stands on a row, so a statement is in progress and the engine refuses to
    // vacuum. The second box is an error.
    VacuumDatabase();
    ASSERT_EQ(m_boxes.Count(), 2u);
    EXPECT_EQ(m_boxes.Last().caption, L"Error");
    EXPECT_NE(m_boxes.Last().text.find(L"\n Location <00012>"), std::wstring::npos);
    reading.Finalize();
}

// GetColumnNames returns the result's names, aliases included, even when no row comes back. It
// returns false for text with no statement and throws on a syntax error.
TEST_F(Connection, ColumnNamesOfAStatement)
{
    std::vector<std::wstring> names;
    EXPECT_TRUE(GetColumnNames(L"SELECT id AS \"ïd\", name FROM t", names));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"ïd", L"name"}));
    names.clear();
    EXPECT_TRUE(GetColumnNames(L"SELECT * FROM t WHERE 0", names));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(GetColumnNames(L"-- nothing", names));
    EXPECT_THROW(GetColumnNames(L"SELEKT", names), CADbSqlException);
}

// The holder of a name: bound, matched as the engine matches names (ASCII letters in any
// case), with tables, views and indexes sharing their names and triggers keeping theirs.
TEST_F(Connection, SchemaNameHolderIsFoundAsTheEngineMatchesNames)
{
    // Holders with an index name full of quotes and comment marks, a non-ASCII view name, a
    // trigger and a view whose names differ only in case, and a temporary trigger.
    m_db.ExecuteCmd(L"CREATE INDEX \"Idx'; --\" ON t(name)");
    m_db.ExecuteCmd(L"CREATE VIEW Ünï AS SELECT 1");
    m_db.ExecuteCmd(L"CREATE TRIGGER both AFTER INSERT ON t BEGIN SELECT 1; END");
    m_db.ExecuteCmd(L"CREATE VIEW [Both] AS SELECT 2");
    m_db.ExecuteCmd(L"CREATE TEMP TRIGGER tmp AFTER INSERT ON t BEGIN SELECT 1; END");
    struct Case {
        const wchar_t* type;
        const wchar_t* name;
        bool temporary;
        const wchar_t* holder;
    };
    // Each case gives the type asked, the name, whether the temporary schema is searched, and the
    // holder's type, or "" if none. "IDX'; --" asked as a view still finds the index, and "T"
    // finds table t.
    const Case cases[] = {
        {L"index", L"IDX'; --", false, L"index"},
        {L"view", L"IDX'; --", false, L"index"},
        {L"index", L"T", false, L"table"},
        {L"view", L"ÜNï", false, L"view"},
        {L"index", L"ÜNï", false, L"view"},
        {L"view", L"ünï", false, L""}, // the engine folds ASCII letters only
        {L"trigger", L"IDX'; --", true, L""},
        {L"trigger", L"BOTH", false, L"trigger"}, // the trigger, not the view of its name
        {L"view", L"both", false, L"view"},
        {L"trigger", L"TMP", false, L""},
        {L"trigger", L"TMP", true, L"trigger"},
        {L"trigger", L"other", true, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing_support::Utf8(std::wstring(c.type) + L" " + c.name));
        EXPECT_EQ(SchemaNameHolder(c.type, c.name, c.temporary), c.holder);
    }
    // SchemaNameHolder leaves no statement prepared on the connection.
    EXPECT_EQ(sqlite3_next_stmt(m_db.m_pDb, nullptr), nullptr);
}

} // namespace
