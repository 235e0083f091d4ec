// The open of database files from every road, finding and activating open data windows
// by kind and object, and the recent-file iterator.
#include "document/windows/datawindows.h"

#include "data/cadbsqldb.h"
#include "data/constants.h"
#include "data/currentdb.h"
#include "data/rowloader.h"
#include "document/windows/cchildframe.h"
#include "document/windows/cdoctemplate.h"
#include "document/windows/ctabulondoc.h"
#include "document/windows/ctabulonview.h"
#include "heartbeat.h"
#include "data/formatstring.h"
#include "datawindowfixture.h"
#include "platform/uiwait.h"
#include "platform/widgets/presenters.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTabBar>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using testing_support::ExecRaw;

namespace {

// Fixture for opening database files. It makes the main frame stub act on the clear-workspace
// message the way the documents would see it. It also prepares two small databases, and later
// checks compare the open path against their paths.
class OpenDatabaseFiles : public DataWindowFixture {
protected:
    void SetUp() override
    {
        DataWindowFixture::SetUp();
        // The main frame's clearing of the workspace, as far as the documents see it.
        m_mainFrame.onMessage = [](UINT message, WPARAM, LPARAM) {
            // Only the clear-workspace message rebuilds the database globals. Destroying before
            // creating leaves the following open with fresh, empty globals; every other message is
            // only recorded by the stub.
            if (message == UM_CLEAR_WORKSPACE) {
                DestroyDatabaseGlobals();
                CreateDatabaseGlobals();
            }
        };
        // first.db has tables t and tt and one row in t. The lock test later expects exactly these
        // names and count(*) = 1 to prove the first database stayed open.
        m_first = m_folder.MakeDatabase(L"first.db", "CREATE TABLE t(a); CREATE TABLE tt(b); INSERT INTO t VALUES(1);");
        m_second = m_folder.MakeDatabase(L"second.db", "CREATE TABLE other(c);");
    }
    // Counts the workspace clears recorded so far. Tests take the count before an open that must
    // fail and compare it afterwards, so a rejected file must not clear the workspace.
    size_t ClearCount() const
    {
        return static_cast<size_t>(
            std::count(m_mainFrame.m_arrMessages.begin(), m_mainFrame.m_arrMessages.end(), UM_CLEAR_WORKSPACE));
    }

    std::wstring m_first;
    std::wstring m_second;
};

TEST_F(OpenDatabaseFiles, ASecondDatabaseOpensWhileAMillionRowDatasheetStillLoads)
{
    // The recursive CTE inserts 1,000,000 rows so the datasheet is surely still loading when the
    // second open arrives. That open must cancel the load, close the window and re-enable File >
    // Open.
    const std::wstring big = m_folder.MakeDatabase(
        L"big.db", "CREATE TABLE big(id INTEGER PRIMARY KEY, v TEXT);"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)"
                   "INSERT INTO big SELECT i, 'row ' || i FROM n;");
    ASSERT_TRUE(OpenDatabaseFile(big));
    ASSERT_NE(Request(OpenTableData, L"big"), nullptr);
    EXPECT_TRUE(m_mainFrame.m_bDatasheetLoading);

    ASSERT_TRUE(OpenDatabaseFile(m_second));
    EXPECT_EQ(WindowCount(), 0u);
    EXPECT_FALSE(m_mainFrame.m_bDatasheetLoading) << "File > Open is enabled again";
    EXPECT_EQ(g_strOpenDbPath, m_second);
    EXPECT_EQ(g_arrTableNames, std::vector<std::wstring>{L"other"});
    // The cancelled load's last messages find no window.
    QTRY_COMPARE(g_bLoaderBusy.load(), 0);
    // A zero wait lets the cancelled loader's queued messages run. A stray error box from them
    // would make the count below nonzero.
    QTest::qWait(0);
    EXPECT_EQ(m_boxes.Count(), 0u);
    ASSERT_NE(Request(OpenTableData, L"other"), nullptr);
}

// Two opens that fail at different steps: a plain text file, and a path inside a folder that does
// not exist. Each must leave exactly one error box and change nothing else.
TEST_F(OpenDatabaseFiles, AFileThatIsNotADatabaseLeavesEverythingAsItWas)
{
    ASSERT_TRUE(OpenDatabaseFile(m_first));
    ASSERT_NE(Request(OpenTableData, L"t"), nullptr);
    const size_t clears = ClearCount();

    const std::wstring text = m_folder.Path(L"notes.txt");
    {
        QFile file(platform::ToQString(text));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("This is not a database file, it is plain text, and long enough to hold a header.\n");
    }
    // Each case pairs a path with the location string its error text must contain, so the test
    // shows which step rejected the file.
    const struct {
        std::wstring path;
        const wchar_t* location;
    } cases[] = {
        {text, LOC_LIST_TABLES},
        {m_folder.Path(L"no-such-folder/x.db"), LOC_OPEN_CURRENT_DB},
    };
    for (const auto& c : cases) {
        // Cleared per case, so a count of one means exactly this open's box.
        m_boxes.Clear();
        EXPECT_FALSE(OpenDatabaseFile(c.path));
        ASSERT_EQ(m_boxes.Count(), 1u);
        EXPECT_EQ(m_boxes.Last().caption, STR_ERROR_CAPTION);
        EXPECT_NE(m_boxes.Last().text.find(c.location), std::wstring::npos) << testing_support::Utf8(m_boxes.Last().text);
        EXPECT_EQ(WindowCount(), 1u);
        EXPECT_EQ(ClearCount(), clears);
        EXPECT_EQ(g_strOpenDbPath, m_first);
    }
}

// The other program of the test below: the test binary started again with this variable
// naming a database, which it holds locked (BEGIN EXCLUSIVE) until its input ends.
constexpr char kLockingVariable[] = "TABULON_LOCKING_PROGRAM";

// Not a test of its own: with the variable unset it skips. The lock test starts this same binary
// with a filter that selects only this test.
TEST(LockingProgram, RunsOnlyWhenStartedByALockTest)
{
    const QByteArray path = qgetenv(kLockingVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the program that holds a file locked";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
    // An exclusive transaction in rollback-journal mode keeps other connections from reading. In
    // WAL mode readers still get in, which is what the log case relies on.
    ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The line is the handshake the parent reads before it tries its open. The flush matters
    // because stdout is a pipe here.
    fputs("locked\n", stdout);
    fflush(stdout);
    char line[8];
    // Reading until end of input keeps the lock held until the parent closes its write channel.
    while (fgets(line, sizeof line, stdin)) {
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A file that another program holds locked is waited for as a long statement is: the
// window serves its 10 ms heartbeat, the caption strip says what the open waits for, and
// Escape gives up at once (else the busy time-out ends the wait). Then one box says so in
// plain words, and the database open before stays open with its window. A log keeps no
// reader out: such a file opens at once, with no word of a lock.
TEST_F(OpenDatabaseFiles, AFileAnotherProgramHoldsLockedIsWaitedForWhileTheWindowIsServed)
{
    // Three cases: Escape pressed during the wait, the shortened busy time-out running out, and a
    // WAL file that opens despite the lock.
    const struct {
        const char* what;
        const char* mode; // the locked file's journal mode
        bool escape;
        bool opens;
    } cases[] = {
        {"escape", "DELETE", true, false},
        {"time-out", "DELETE", false, false},
        {"log", "WAL", false, true},
    };
    ASSERT_TRUE(OpenDatabaseFile(m_first));
    ASSERT_NE(Request(OpenTableData, L"t"), nullptr);
    const size_t clears = ClearCount();
    // The pump keeps the event loop running while the open waits, so heartbeats and the posted
    // Escape get delivered. The previous pump is restored after all cases.
    const platform::WaitPump oldPump = platform::SetWaitPump(platform::PumpWhileWaiting);
    const int busyTimeout = g_nBusyTimeout;
    testing_support::CaptionRecorder lines;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file name is the case name plus .db, for example "escape.db", so each case locks a
        // file of its own.
        const std::wstring locked =
            m_folder.MakeDatabase(platform::FromQString(QString::fromLatin1(c.what)) + L".db",
                                  std::string("PRAGMA journal_mode=") + c.mode + "; CREATE TABLE held(x);");
        QProcess other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kLockingVariable), platform::ToQString(locked));
        other.setProcessEnvironment(env);
        // Starts this test binary again with only the locking test selected. The environment
        // variable names the file it must lock.
        other.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=LockingProgram.RunsOnlyWhenStartedByALockTest")});
        ASSERT_TRUE(other.waitForStarted(30000));
        QByteArray output;
        // Collects stdout until the handshake line appears. Each wait allows 30 s and fails the
        // test if no output comes.
        while (!(output += other.readAllStandardOutput()).contains("locked\n"))
            ASSERT_TRUE(other.waitForReadyRead(30000)) << "the other program never locked the file";
        // Escape ends the program's own wait of 30 seconds; without it the wait is short.
        g_nBusyTimeout = c.escape ? busyTimeout : 300;
        m_boxes.Clear();
        lines.Clear();

        QElapsedTimer sinceEscape;
        bool returned = false;
        // Presses Escape once, in the escape case only, as soon as the caption strip has shown a
        // line, and never after the open has returned. The timer starts at the press, so the
        // stopped time measures from Escape to return.
        Heartbeat heartbeat([&] {
            if (returned || !c.escape || sinceEscape.isValid() || lines.Count() == 0)
                return;
            // Pressed by the user once the strip says what the open waits for.
            sinceEscape.start();
            QCoreApplication::postEvent(&m_area, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        heartbeat.Start();
        const bool opened = OpenDatabaseFile(locked);
        // Set right after the return so a late heartbeat posts no Escape into the next step.
        returned = true;
        // -1 when Escape was never pressed: the time-out and log cases, or a strip that never
        // spoke.
        const qint64 stopped = sinceEscape.isValid() ? sinceEscape.elapsed() : -1;
        heartbeat.Stop();
        g_nBusyTimeout = busyTimeout;
        // Closing stdin ends the other program's read loop; it rolls back, closes and exits.
        other.closeWriteChannel();
        EXPECT_TRUE(other.waitForFinished(30000));

        EXPECT_EQ(opened, c.opens);
        // A gap over 100 ms would mean the wait blocked the event loop instead of serving the
        // window.
        EXPECT_LE(heartbeat.LongestGap(), 100);
        const std::vector<testing_support::CaptionLine> shown = lines.Lines();
        // Counts caption lines that name the lock wait. A failed open shows it exactly once; the
        // WAL file opens with none.
        const auto said = std::count_if(shown.begin(), shown.end(), [](const testing_support::CaptionLine& line) {
            return line.text == STR_WAITING_FOR_LOCKED_FILE;
        });
        if (c.opens) {
            EXPECT_EQ(said, 0);
            EXPECT_EQ(m_boxes.Count(), 0u);
            EXPECT_EQ(g_strOpenDbPath, locked);
            EXPECT_EQ(g_arrTableNames, std::vector<std::wstring>{L"held"});
            continue;
        }
        EXPECT_EQ(said, 1);
        if (c.escape) {
            ASSERT_GE(stopped, 0) << "the strip never said what the open waits for";
            // The open must give up within 100 ms of the Escape press.
            EXPECT_LE(stopped, 100);
        }
        ASSERT_EQ(m_boxes.Count(), 1u);
        std::wstring text;
        // The box text is the locked-file message formatted with the full path of the file.
        EXPECT_EQ(m_boxes.Last().text, FormatString(text, STR_FILE_LOCKED, locked));
        EXPECT_EQ(m_boxes.Last().caption, STR_ERROR_CAPTION);
        EXPECT_EQ(ClearCount(), clears);
        EXPECT_EQ(WindowCount(), 1u);
        EXPECT_EQ(g_strOpenDbPath, m_first);
        EXPECT_EQ(g_arrTableNames, (std::vector<std::wstring>{L"t", L"tt"}));
        // A query on the current connection proves the first database still works, not only that
        // its path was kept.
        CADbSqlQuery rows;
        g_pCurrentDb->Query(rows, L"SELECT count(*) FROM t");
        EXPECT_EQ(rows.GetIntField(0), 1);
        rows.Finalize();
    }
    platform::SetWaitPump(oldPump);
}

// The path passes through "sub" and back, so only a cleaned absolute form equals m_first. Both
// path globals and the recent-file list must hold that form.
TEST_F(OpenDatabaseFiles, ARelativePathIsMadeAbsoluteBeforeUse)
{
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(platform::ToQString(m_folder.Path(L""))));
    const bool opened = OpenDatabaseFile(L"./sub/../first.db");
    // The working folder is restored before asserting, so a failure cannot leave the process in
    // the temporary folder.
    QDir::setCurrent(current);
    ASSERT_TRUE(opened);
    EXPECT_EQ(g_strOpenDbPath, m_first);
    EXPECT_EQ(g_strDocDbPath, m_first);
    EXPECT_EQ(platform::RecentFiles().Entries(), std::vector<std::wstring>{m_first});
}

TEST_F(OpenDatabaseFiles, ActivationFindsTheWindowOfExactlyThatKindAndObject)
{
    ASSERT_TRUE(OpenDatabaseFile(m_first));
    CTabulonDoc* t = Request(OpenTableData, L"t");
    CTabulonDoc* tt = Request(OpenTableData, L"tt");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(tt, nullptr);
    EXPECT_EQ(DataWindowTemplate().GetActiveView(), FindDataView(tt));

    // Look-up is exact. A different case, a trailing space, an empty name and a longer name all
    // miss, and each failed activation returns false.
    for (const wchar_t* name : {L"T", L"t ", L"", L"ttt"}) {
        EXPECT_EQ(FindDataDocument(OpenTableData, name), nullptr) << testing_support::Utf8(name);
        EXPECT_FALSE(ActivateDataWindow(OpenTableData, name));
    }
    // A view of the same name is another window.
    EXPECT_EQ(FindDataDocument(OpenViewData, L"t"), nullptr);
    // Still tt: none of the misses above changed which window is active.
    EXPECT_EQ(DataWindowTemplate().GetActiveView(), FindDataView(tt));
    EXPECT_EQ(FindDataDocument(OpenTableData, L"t"), t);
    EXPECT_TRUE(ActivateDataWindow(OpenTableData, L"t"));
    EXPECT_EQ(DataWindowTemplate().GetActiveView(), FindDataView(t));
    EXPECT_EQ(m_area.activeSubWindow(), FindDataView(t)->GetParentFrame());
}

// A tabbed area shows each data window whole on its tab. A window whose document closes
// while it is the active one (its table dropped) hands that on: the window activated
// next comes up whole, and so does every other one when its tab is clicked.
TEST_F(OpenDatabaseFiles, ClosingTheActiveWindowLeavesTheOthersWholeOnTheirTabs)
{
    m_area.setViewMode(QMdiArea::TabbedView);
    ASSERT_TRUE(OpenDatabaseFile(m_folder.MakeDatabase(L"three.db", "CREATE TABLE a(x); CREATE TABLE b(y); CREATE TABLE c(z);")));
    for (const wchar_t* table : {L"a", L"b", L"c"})
        ASSERT_NE(Request(OpenTableData, table), nullptr);
    // Whole means maximized, as large as the area's viewport, and with its widget visible.
    const auto whole = [this](QMdiSubWindow* window) {
        return window && window->isMaximized() && window->size() == m_area.viewport()->size() &&
               window->widget()->isVisible();
    };
    ASSERT_TRUE(whole(m_area.activeSubWindow()));

    // Closes c's document directly, as dropping its table would, while c's window is the active
    // one.
    FindDataDocument(OpenTableData, L"c")->OnCloseDocument();
    ASSERT_EQ(m_area.subWindowList().size(), 2);
    EXPECT_TRUE(whole(m_area.activeSubWindow()));
    auto* tabs = m_area.findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    // Visiting tabs 0, 1, 0 returns to the first tab after leaving it. Each window must be whole
    // both times.
    for (int tab : {0, 1, 0}) {
        tabs->setCurrentIndex(tab);
        EXPECT_EQ(m_area.activeSubWindow(), m_area.subWindowList().at(tab));
        EXPECT_TRUE(whole(m_area.activeSubWindow())) << tab;
    }
}

// Tables named like the titles of the other kinds' windows: each opens a window of its
// own beside the window it is named after, and each look-up finds its own window.
TEST_F(OpenDatabaseFiles, TablesNamedLikeOtherWindowsTitlesAreWindowsOfTheirOwn)
{
    const std::wstring path = m_folder.MakeDatabase(
        L"hostile.db", "CREATE TABLE t(a); INSERT INTO t VALUES (1);"
                       "CREATE TABLE \"<Table Relation>\"(x); CREATE TABLE \"<Query1>\"(y);"
                       "CREATE TABLE \"PRAGMA table_info(t)\"(z); CREATE TABLE \"Internal Database setting\"(w);");
    ASSERT_TRUE(OpenDatabaseFile(path));
    CTabulonDoc* diagram = Request(OpenRelationships, STR_TABLE_RELATION_TITLE);
    CTabulonDoc* query = Request(OpenSqlQuery, L"SELECT * FROM t");
    CTabulonDoc* pragma = Request(OpenPragmaQuery, L"PRAGMA table_info(t)");
    CTabulonDoc* settings = Request(OpenDatabaseSettings, STR_DATABASE_SETTINGS_TITLE);
    ASSERT_NE(diagram, nullptr);
    ASSERT_NE(query, nullptr);
    ASSERT_NE(pragma, nullptr);
    ASSERT_NE(settings, nullptr);
    // Checking the query's title makes sure the table named "<Query1>" really clashes with an open
    // window.
    ASSERT_EQ(query->GetTitle(), L"<Query1>");

    const std::pair<const wchar_t*, CTabulonDoc*> named[] = {{STR_TABLE_RELATION_TITLE, diagram},
                                                             {L"<Query1>", query},
                                                             {L"PRAGMA table_info(t)", pragma},
                                                             {STR_DATABASE_SETTINGS_TITLE, settings}};
    for (const auto& [name, other] : named) {
        EXPECT_EQ(FindDataDocument(OpenTableData, name), nullptr) << testing_support::Utf8(name);
        CTabulonDoc* table = Request(OpenTableData, name);
        ASSERT_NE(table, nullptr) << testing_support::Utf8(name);
        EXPECT_NE(table, other);
        EXPECT_EQ(table->GetTitle(), name);
        EXPECT_EQ(FindDataDocument(OpenTableData, name), table);
        EXPECT_TRUE(ActivateDataWindow(OpenTableData, name));
        EXPECT_EQ(DataWindowTemplate().GetActiveView(), FindDataView(table));
    }
    // Relationships and settings are found with an empty name, since they have one window each.
    EXPECT_EQ(FindDataDocument(OpenRelationships, L""), diagram);
    EXPECT_EQ(FindDataDocument(OpenDatabaseSettings, L""), settings);
    EXPECT_TRUE(ActivateDataWindow(OpenRelationships, L""));
    EXPECT_EQ(DataWindowTemplate().GetActiveView(), FindDataView(diagram));
    // Four windows of the other kinds plus the four tables opened by name make eight.
    EXPECT_EQ(WindowCount(), 8u);
    EXPECT_EQ(m_boxes.Count(), 0u);
}

class RecentFileIterator : public DataWindowFixture {
protected:
    // Calls NextRecentFile the given number of times. The path starts as "untouched", and a false
    // return is recorded as "<false>", so the end of the list shows in the sequence.
    std::vector<std::wstring> Walk(int calls)
    {
        std::vector<std::wstring> seen;
        for (int i = 0; i < calls; ++i) {
            std::wstring path = L"untouched";
            seen.push_back(NextRecentFile(path) ? path : L"<false>");
        }
        return seen;
    }
};

TEST_F(RecentFileIterator, YieldsTheEntriesInOrderAndStartsAgainAfterFalse)
{
    // Added c, b, a but walked a, b, c: each Add puts its entry first. After the last entry comes
    // one false, then the walk starts over.
    for (const wchar_t* name : {L"/c.db", L"/b.db", L"/a.db"})
        platform::RecentFiles().Add(name);
    EXPECT_EQ(Walk(8), (std::vector<std::wstring>{L"/a.db", L"/b.db", L"/c.db", L"<false>", L"/a.db", L"/b.db",
                                                   L"/c.db", L"<false>"}));
}

TEST_F(RecentFileIterator, AFullListEndsAfterItsFiftiethEntry)
{
    // Adding 50 down to 1 leaves /1.db first. Call 51 (index 50) returns false, and call 52 starts
    // again at /1.db.
    for (int i = 50; i >= 1; --i)
        platform::RecentFiles().Add(L"/" + std::to_wstring(i) + L".db");
    const std::vector<std::wstring> seen = Walk(102);
    EXPECT_EQ(seen[0], L"/1.db");
    EXPECT_EQ(seen[49], L"/50.db");
    EXPECT_EQ(seen[50], L"<false>");
    EXPECT_EQ(seen[51], L"/1.db");
    EXPECT_EQ(seen[100], L"/50.db");
    EXPECT_EQ(seen[101], L"<false>");
}

} // namespace
