// The program-wide open database: opening, name lists, foreign-key map, query views
// and the one-statement runners.
#include "data/cadbsqldb.h"
#include "data/currentdb.h"
#include "document/datasheet/cdataaccess.h"
#include "document/session/currentdatabase.h"
#include "databasefixture.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>

using testing_support::QueryRaw;

namespace {

// Each test runs the base fixture's setup first and then ResetDatabaseGlobals, so the open path,
// name lists and foreign-key map start out as that reset leaves them, not as an earlier test left
// them.
class CurrentDatabase : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        ResetDatabaseGlobals();
    }

    // Looks up a table's map entry through FindTable. A missing table records a failure but does
    // not stop here: -1 cast to size_t is the largest value, so at() throws std::out_of_range and
    // the test ends there instead of reading past the array.
    const ForeignKeyMapEntry& Entry(const std::wstring& table)
    {
        const int index = g_pForeignKeyMap->FindTable(table);
        EXPECT_NE(index, -1);
        return g_pForeignKeyMap->m_arrEntries.at(static_cast<size_t>(index));
    }

};

TEST_F(CurrentDatabase, EveryOpenNamesItsSavedQueryNodeAlsoWithoutTables)
{
    // The recent-query node is "RecentQuery." plus the file name with only its last extension
    // dropped. Here "bob's.db" gives "bob's", and below "archive.2014.db" keeps ".2014". The node
    // is set even when the database has no tables, while LoadTableNames reports false.
    OpenDatabase(L"bob's.db", "");
    EXPECT_EQ(m_mainFrame.m_strRecentQueryNode, L"RecentQuery.bob's");
    EXPECT_TRUE(m_store.NodeExists(L"RecentQuery.bob's"));
    EXPECT_FALSE(LoadTableNames());
    EXPECT_TRUE(g_arrTableNames.empty());

    // Destroying and recreating the globals between the two opens makes the second open start from
    // nothing.
    DestroyDatabaseGlobals();
    CreateDatabaseGlobals();
    OpenDatabase(L"archive.2014.db", "CREATE TABLE t(a);");
    EXPECT_EQ(m_mainFrame.m_strRecentQueryNode, L"RecentQuery.archive.2014");
    EXPECT_TRUE(LoadTableNames());
    EXPECT_EQ(m_boxes.Count(), 0u);
}

// Calling OpenDatabase again for the path already open returns true and leaves the same sqlite3
// handle, so no second connection is made.
TEST_F(CurrentDatabase, OpeningTheOpenDatabaseAgainKeepsItsConnection)
{
    OpenDatabase(L"x.db", "CREATE TABLE t(a);");
    sqlite3* handle = g_pCurrentDb->m_pDb;
    EXPECT_TRUE(CDataAccess::OpenDatabase());
    EXPECT_EQ(g_pCurrentDb->m_pDb, handle);
}

// A path under folders that do not exist cannot be opened. The open path is cleared even though it
// held an earlier value, and one box names the engine's code and location.
TEST_F(CurrentDatabase, FailedOpenShowsItsBoxAndClearsTheOpenPath)
{
    g_strOpenDbPath = L"/previous.db";
    g_strCurrentDbPath = m_folder.Path(L"no/such/folder/x.db");
    EXPECT_FALSE(CDataAccess::OpenDatabase());
    EXPECT_TRUE(g_strOpenDbPath.empty());
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_NE(m_boxes.Last().text.find(L"SQLITE_CANTOPEN"), std::wstring::npos);
    EXPECT_NE(m_boxes.Last().text.find(L"\n Location <00014>"), std::wstring::npos);
    // With no path to open, the call fails without a second box.
    g_strCurrentDbPath.clear();
    EXPECT_FALSE(CDataAccess::OpenDatabase());
    EXPECT_EQ(m_boxes.Count(), 1u);
}

TEST_F(CurrentDatabase, NameListsAreSortedAndLeaveOutTheEnginesObjects)
{
    // "x UNIQUE" makes the engine create its own automatic index on b. The index list below holds
    // only "ia", and the tables and views are created out of order so the sorted results show that
    // the lists are sorted.
    OpenDatabase(L"x.db", "CREATE TABLE b(x UNIQUE); CREATE TABLE a(y); CREATE INDEX ia ON a(y);"
                  "CREATE VIEW v2 AS SELECT 1; CREATE VIEW v1 AS SELECT 2;"
                  "CREATE TRIGGER tr AFTER INSERT ON a BEGIN SELECT 1; END;");
    EXPECT_TRUE(LoadTableNames());
    LoadIndexNames();
    LoadTriggerNames();
    LoadViewNames();
    EXPECT_EQ(g_arrTableNames, (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(g_arrIndexNames, std::vector<std::wstring>{L"ia"});
    EXPECT_EQ(g_arrTriggerNames, std::vector<std::wstring>{L"tr"});
    EXPECT_EQ(g_arrViewNames, (std::vector<std::wstring>{L"v1", L"v2"}));
    // After DestroyDatabaseGlobals the connection pointer is null and every name list is empty.
    DestroyDatabaseGlobals();
    EXPECT_EQ(g_pCurrentDb, nullptr);
    EXPECT_TRUE(g_arrTableNames.empty() && g_arrIndexNames.empty() && g_arrViewNames.empty());
}

TEST_F(CurrentDatabase, ForeignKeyMapLinksParentsAndChildren)
{
    OpenDatabase(L"fk.db", "CREATE TABLE customers(id INTEGER PRIMARY KEY, name);"
                   "CREATE TABLE regions(code PRIMARY KEY);"
                   "CREATE TABLE orders(id INTEGER PRIMARY KEY, region REFERENCES regions(code),"
                   "  customer_id, store, FOREIGN KEY(customer_id, store) REFERENCES CUSTOMERS(id, name));"
                   "CREATE TABLE staff(id INTEGER PRIMARY KEY, boss REFERENCES staff);");
    // Building the map sets m_bIndexed to 1 and makes one entry per table, four here.
    BuildForeignKeyMap();
    EXPECT_EQ(g_pForeignKeyMap->m_bIndexed, 1);
    ASSERT_EQ(g_pForeignKeyMap->m_arrEntries.size(), 4u);

    // The first row of the engine's list decides the parent, with that key's columns.
    const ForeignKeyMapEntry& orders = Entry(L"orders");
    // The parent name is kept as written in the schema ("CUSTOMERS"), with both columns of the
    // composite key in order. The key to regions, declared earlier, comes second in
    // m_arrForeignKeys.
    EXPECT_EQ(orders.m_strParentTable, L"CUSTOMERS");
    EXPECT_EQ(orders.m_arrForeignKeyColumns, (std::vector<std::wstring>{L"customer_id", L"store"}));
    EXPECT_EQ(orders.m_arrParentColumns, (std::vector<std::wstring>{L"id", L"name"}));
    ASSERT_EQ(orders.m_arrForeignKeys.size(), 2u);
    EXPECT_EQ(orders.m_arrForeignKeys[1].m_strParentTable, L"regions");
    EXPECT_EQ(orders.m_arrForeignKeys[1].m_arrColumns, std::vector<std::wstring>{L"region"});

    // The parent written in other letter case still finds its table; every parent lists the child.
    const int ordersIndex = g_pForeignKeyMap->FindTable(L"orders");
    // FindTable("customers") finds the entry, and the key written as CUSTOMERS still made orders
    // its child. So parents are matched to entries the same way FindTable matches names.
    EXPECT_EQ(Entry(L"customers").m_arrChildren, std::vector<int>{ordersIndex});
    EXPECT_EQ(Entry(L"regions").m_arrChildren, std::vector<int>{ordersIndex});

    // A self-reference lists the table among its own children; no parent column means the key.
    const ForeignKeyMapEntry& staff = Entry(L"staff");
    EXPECT_EQ(staff.m_arrChildren, std::vector<int>{g_pForeignKeyMap->FindTable(L"staff")});
    // "REFERENCES staff" names no column, so the parent column is stored as an empty string.
    EXPECT_EQ(staff.m_arrParentColumns, std::vector<std::wstring>{L""});
    EXPECT_EQ(g_pForeignKeyMap->FindTable(L"missing"), -1);
}

TEST_F(CurrentDatabase, ForeignKeyMapKeepsEveryKeyAndNoTableIsEveryonesParent)
{
    OpenDatabase(L"fk.db", "CREATE TABLE users(id INTEGER PRIMARY KEY, login UNIQUE);"
                           "CREATE TABLE messages(id INTEGER PRIMARY KEY, sender REFERENCES users(id),"
                           "  recipient REFERENCES users(login), body);"
                           "CREATE TABLE \"\"(x);"
                           "CREATE TABLE loose(y);");
    // messages has two keys to users on different columns.
    BuildForeignKeyMap();
    // Two keys to the same parent: both kept with their own columns, the child listed once.
    const ForeignKeyMapEntry& messages = Entry(L"messages");
    ASSERT_EQ(messages.m_arrForeignKeys.size(), 2u);
    // The order of the two keys is not checked, so their column pairs are sorted before the
    // comparison.
    std::vector<std::vector<std::wstring>> columns;
    for (const ForeignKey& key : messages.m_arrForeignKeys) {
        EXPECT_EQ(key.m_strParentTable, L"users");
        columns.push_back({key.m_arrColumns.at(0), key.m_arrParentColumns.at(0)});
    }
    std::sort(columns.begin(), columns.end());
    EXPECT_EQ(columns, (std::vector<std::vector<std::wstring>>{{L"recipient", L"login"}, {L"sender", L"id"}}));
    // users lists messages only once as a child, although two keys point to it.
    EXPECT_EQ(Entry(L"users").m_arrChildren, std::vector<int>{g_pForeignKeyMap->FindTable(L"messages")});
    // FindKeyTo matches the parent name without regard to ASCII case and returns the first such
    // key. It returns nullptr when no key points to that table.
    EXPECT_EQ(messages.FindKeyTo(L"USERS"), &messages.m_arrForeignKeys.front());
    EXPECT_EQ(messages.FindKeyTo(L"loose"), nullptr);

    // A table named "" is nobody's parent: tables without keys have none.
    EXPECT_TRUE(Entry(L"").m_arrChildren.empty());
    // loose declares no key, so both its key list and its parent name stay empty.
    EXPECT_TRUE(Entry(L"loose").m_arrForeignKeys.empty());
    EXPECT_TRUE(Entry(L"loose").m_strParentTable.empty());
}

// A table is found by its name as the engine finds it: the entry bearing the name exactly
// first, else the first bearing it with ASCII letters folded; no other letter folds.
TEST(ForeignKeyMapLookup, ExactNameFirstThenAsciiLetterCase)
{
    ForeignKeyMap map;
    for (const wchar_t* name : {L"Orders", L"orders", L"\u00c9lan", L"x\"Y"}) {
        ForeignKeyMapEntry entry;
        entry.m_strTableName = name;
        map.m_arrEntries.push_back(entry);
    }
    const struct {
        const wchar_t* name;
        int entry;
    } cases[] = {{L"orders", 1},        {L"Orders", 0},        {L"ORDERS", 0}, {L"\u00c9LAN", 2},
                 {L"\u00e9lan", -1},    {L"X\"y", 3},          {L"order", -1}, {L"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(map.FindTable(c.name), c.entry) << testing_support::Utf8(c.name);
    // Entries added later are found too.
    ForeignKeyMapEntry later;
    later.m_strTableName = L"later";
    map.m_arrEntries.push_back(later);
    // An entry pushed after the earlier lookups is found at index 4.
    EXPECT_EQ(map.FindTable(L"LATER"), 4);
}

// Opening reads the name lists but no table's keys: the map waits, empty and unindexed,
// for its first reader. Built inside a transaction the user opened it leaves that open,
// and outside one it leaves none; a schema change with as many tables as before is
// followed by name.
TEST_F(CurrentDatabase, TheMapWaitsForItsFirstReader)
{
    OpenDatabase(L"fk.db", "CREATE TABLE p(id INTEGER PRIMARY KEY); CREATE TABLE c(p_id REFERENCES p(id));");
    // LoadSchemaNames fills the name lists but reads no keys, so the map stays empty with
    // m_bIndexed 0.
    LoadSchemaNames();
    EXPECT_EQ(g_arrTableNames, (std::vector<std::wstring>{L"c", L"p"}));
    EXPECT_EQ(g_pForeignKeyMap->m_bIndexed, 0);
    EXPECT_TRUE(g_pForeignKeyMap->m_arrEntries.empty());

    // The map is built inside a transaction opened by the test. The build leaves that transaction
    // open; the test then commits it.
    ASSERT_TRUE(ExecuteSql(L"BEGIN"));
    BuildForeignKeyMap();
    EXPECT_TRUE(g_pCurrentDb->InTransaction());
    ASSERT_TRUE(ExecuteSql(L"COMMIT"));
    EXPECT_EQ(Entry(L"p").m_arrChildren, std::vector<int>{g_pForeignKeyMap->FindTable(L"c")});

    // Dropping c and creating k keeps the count at two tables, so only the names show that the
    // schema changed.
    ASSERT_TRUE(ExecuteSql(L"DROP TABLE c"));
    ASSERT_TRUE(ExecuteSql(L"CREATE TABLE k(p_id REFERENCES p(id))"));
    // After this call the map is indexed again, no transaction is left open, c is gone and k is
    // p's child.
    LoadSchemaNames();
    EXPECT_FALSE(g_pCurrentDb->InTransaction());
    EXPECT_EQ(g_pForeignKeyMap->m_bIndexed, 1);
    EXPECT_EQ(g_pForeignKeyMap->FindTable(L"c"), -1);
    EXPECT_EQ(Entry(L"k").m_strParentTable, L"p");
    EXPECT_EQ(Entry(L"p").m_arrChildren, std::vector<int>{g_pForeignKeyMap->FindTable(L"k")});
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(CurrentDatabase, SchemaChangeMakesTheMapStale)
{
    OpenDatabase(L"fk.db", "CREATE TABLE p(id INTEGER PRIMARY KEY);");
    BuildForeignKeyMap();
    ASSERT_EQ(g_pForeignKeyMap->m_bIndexed, 1);
    // The added table is not in the map until the table names are reloaded.
    ExecuteSql(L"CREATE TABLE c(p_id REFERENCES p(id))");
    LoadTableNames(); // as after every create or drop
    // Reloading the table names after the schema change marks the map unindexed, so the next
    // BuildForeignKeyMap reads the keys again.
    EXPECT_EQ(g_pForeignKeyMap->m_bIndexed, 0);
    BuildForeignKeyMap();
    EXPECT_EQ(Entry(L"p").m_arrChildren.size(), 1u);
}

TEST_F(CurrentDatabase, QueryViewsAreNumberedAcrossDatabases)
{
    OpenDatabase(L"q.db", "CREATE TABLE t(a); INSERT INTO t VALUES(1);");
    // View names are the 14-character prefix "_TMPQRYVW_TBL_" followed by a counter. Two views in
    // a row get n and n+1.
    const std::wstring first = CreateQueryView(L"SELECT * FROM t", true);
    const std::wstring second = CreateQueryView(L"SELECT a FROM t", true);
    ASSERT_EQ(first.substr(0, 14), L"_TMPQRYVW_TBL_");
    const int n = std::stoi(first.substr(14));
    EXPECT_EQ(second, L"_TMPQRYVW_TBL_" + std::to_wstring(n + 1));
    DestroyDatabaseGlobals();
    CreateDatabaseGlobals();
    OpenDatabase(L"q2.db", "CREATE TABLE t(a);");
    // The counter is not reset with the database globals: the next view in another file gets n+2.
    EXPECT_EQ(CreateQueryView(L"SELECT * FROM t", true), L"_TMPQRYVW_TBL_" + std::to_wstring(n + 2));
    EXPECT_EQ(m_boxes.Count(), 0u);

    // A statement that does not prepare gives an empty name and two boxes: first the engine's
    // error at one location, then "Failed creating view" at another.
    EXPECT_EQ(CreateQueryView(L"SELEKT 1", true), L"");
    ASSERT_EQ(m_boxes.Count(), 2u);
    EXPECT_NE(m_boxes.Boxes()[0].text.find(L"\n Location <00020>"), std::wstring::npos);
    EXPECT_EQ(m_boxes.Boxes()[1].text, L"Failed creating view\n Location <00023>");
}

TEST_F(CurrentDatabase, ViewSelectKeepsTheStoredText)
{
    OpenDatabase(L"v.db", "CREATE TABLE t(a); INSERT INTO t VALUES('abc');"
                  "CREATE VIEW selection_v AS\n  select a FROM t WHERE a = 'abc';"
                  "CREATE VIEW \"odd]v\" AS SELECT 1 AS one;");
    std::wstring select;
    // The text after AS is returned as stored: its letter case is kept, while the line break and
    // indentation before it and the closing semicolon are not.
    EXPECT_EQ(GetViewSelect(select, L"selection_v"), L"select a FROM t WHERE a = 'abc'");
    // The view name must match the stored letter case exactly; otherwise the result is empty.
    EXPECT_EQ(GetViewSelect(select, L"SELECTION_V"), L"");
    EXPECT_EQ(GetViewSelect(select, L"odd]v"), L"SELECT 1 AS one");
}

// A view named like a keyword, or whose name holds one, shows the query after its AS,
// whatever comments and line breaks stand before it.
TEST_F(CurrentDatabase, ViewSelectStartsAfterTheViewsName)
{
    // A keyword used as a view name, comments and line breaks holding "AS" before the real AS, and
    // a name containing " AS " followed by a column list must all be passed over to reach the
    // select.
    OpenDatabase(L"names.db", "CREATE TABLE t(a);"
                              "CREATE VIEW [select] AS SELECT a FROM t;"
                              "CREATE VIEW \"as\" /* AS SELECT 0 */\n-- AS SELECT 0\nAS\n  SELECT a AS b FROM t;"
                              "CREATE VIEW [x AS y](c) AS WITH w AS (SELECT a FROM t) SELECT * FROM w;");
    std::wstring select;
    EXPECT_EQ(GetViewSelect(select, L"select"), L"SELECT a FROM t");
    EXPECT_EQ(GetViewSelect(select, L"as"), L"SELECT a AS b FROM t");
    EXPECT_EQ(GetViewSelect(select, L"x AS y"), L"WITH w AS (SELECT a FROM t) SELECT * FROM w");
}

TEST_F(CurrentDatabase, ProbeTellsDatabasesFromOtherFiles)
{
    const std::wstring text = m_folder.Path(L"notes.txt");
    {
        QFile file(platform::ToQString(text));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // About 5 KB of text, far past any database header, so the probe reads the file as
        // something other than a database.
        file.write(QByteArray("just some notes, certainly not a database file at all\n").repeated(100));
    }
    EXPECT_FALSE(ProbeDatabaseFile(text));
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_NE(m_boxes.Last().text.find(L"\n Location <00005>"), std::wstring::npos);

    const std::wstring fresh = m_folder.Path(L"fresh.db");
    // A path whose folder exists but which has no file is accepted, and probing creates the file.
    EXPECT_TRUE(ProbeDatabaseFile(fresh));
    EXPECT_TRUE(QFileInfo::exists(platform::ToQString(fresh)));

    EXPECT_FALSE(ProbeDatabaseFile(m_folder.Path(L"no/such/dir/x.db")));
    ASSERT_EQ(m_boxes.Count(), 2u);
    EXPECT_NE(m_boxes.Last().text.find(L"\n Location <00014>"), std::wstring::npos);
}

TEST_F(CurrentDatabase, StatementRunnersReportOnlyRealSuccess)
{
    OpenDatabase(L"s.db", "CREATE TABLE t(a); INSERT INTO t VALUES(1);");
    // ExecuteSql succeeds only for a statement that runs to completion. A SELECT that yields rows
    // counts as a failure and shows one box.
    EXPECT_TRUE(ExecuteSql(L"INSERT INTO t VALUES(2)"));
    EXPECT_FALSE(ExecuteSql(L"SELECT * FROM t"));
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_NE(m_boxes.Last().text.find(L"\n Location <00020>"), std::wstring::npos);
    // A text without a statement runs nothing, and so nothing is said of it.
    EXPECT_FALSE(ExecuteSql(L"-- nothing to run\n"));
    EXPECT_EQ(m_boxes.Count(), 1u);

    // ExecuteSingleStep finalizes its statement, so no prepared statement is left on the
    // connection. The journal mode it set is seen through a separate connection.
    EXPECT_TRUE(ExecuteSingleStep(L"PRAGMA journal_mode = WAL"));
    EXPECT_EQ(sqlite3_next_stmt(g_pCurrentDb->m_pDb, nullptr), nullptr);
    EXPECT_EQ(QueryRaw(g_strCurrentDbPath, "PRAGMA journal_mode"), "wal");
    // The three failures below add only two boxes between them.
    EXPECT_FALSE(ExecuteSingleStep(L""));
    EXPECT_FALSE(ExecuteSingleStep(L"PRAGMA no_such_thing = (")); // does not prepare
    EXPECT_FALSE(ExecuteSingleStep(L"INSERT INTO missing VALUES(1)"));
    EXPECT_EQ(m_boxes.Count(), 3u);
}

TEST_F(CurrentDatabase, TableFieldsComeWithoutARecordSet)
{
    // A comma in the table name and a closing bracket in a column name must survive the quoting
    // used to read the fields.
    OpenDatabase(L"f.db", "CREATE TABLE \"t,1\"(id INTEGER PRIMARY KEY, \"n]m\" TEXT);");
    std::vector<CADbSqlFieldInfo> fields;
    ASSERT_TRUE(GetTableFields(L"t,1", fields));
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[1].m_strName, L"n]m");
    // An unknown table gives false.
    EXPECT_FALSE(GetTableFields(L"missing", fields));
}

TEST_F(CurrentDatabase, NewDatabaseOptionsAreCheckedThenApplied)
{
    OpenDatabase(L"new.db", "");
    // The file is still empty, so the encoding, page size and auto-vacuum take effect once the
    // first table is written, as the reads through a separate connection show.
    EXPECT_TRUE(ApplyNewDatabasePragmas(L"UTF-16le", L"8192", 1));
    ExecuteSql(L"CREATE TABLE t(a)");
    EXPECT_EQ(QueryRaw(g_strCurrentDbPath, "PRAGMA encoding"), "UTF-16le");
    EXPECT_EQ(QueryRaw(g_strCurrentDbPath, "PRAGMA page_size"), "8192");
    EXPECT_EQ(QueryRaw(g_strCurrentDbPath, "PRAGMA auto_vacuum"), "1");

    // Refused in order: an encoding carrying extra SQL, an unknown encoding, a page size that is
    // not a power of two, sizes below 512 and above 65536, and a size followed by more SQL. Each
    // refusal shows one box at the same location.
    const std::pair<std::wstring, std::wstring> refused[] = {
        {L"UTF-8\"; DROP TABLE t; --", L"4096"}, {L"latin1", L"4096"}, {L"UTF-8", L"1000"},
        {L"UTF-8", L"256"}, {L"UTF-8", L"4096; DROP TABLE t"}, {L"UTF-8", L"131072"}};
    for (const auto& [encoding, pageSize] : refused) {
        m_boxes.Clear();
        EXPECT_FALSE(ApplyNewDatabasePragmas(encoding, pageSize, 0));
        ASSERT_EQ(m_boxes.Count(), 1u);
        EXPECT_NE(m_boxes.Last().text.find(L"\n Location <00022>"), std::wstring::npos);
    }
    // sqlite_master still holds only t, so none of the refused values ran its DROP.
    EXPECT_EQ(QueryRaw(g_strCurrentDbPath, "SELECT count(*) FROM sqlite_master"), "1");
}

} // namespace
