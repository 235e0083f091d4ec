// Data windows of every kind through the document template: titles, windows (or none),
// the request's consumption, the one run of a PRAGMA, statements without a window, the
// open of a database file and the copy of a database's structure.
#include "document/windows/ctabulondoc.h"

#include "data/cadbsqldb.h"
#include "data/constants.h"
#include "data/currentdb.h"
#include "data/rowloader.h"
#include "document/strip/ccaptiondlg.h"
#include "document/report/cchildview.h"
#include "document/grid/celleditorowner.h"
#include "document/grid/clistctrlcombo.h"
#include "document/diagram/crelationshipdiagram.h"
#include "document/windows/cchildframe.h"
#include "document/windows/cdoctemplate.h"
#include "document/windows/ctabulonview.h"
#include "document/windows/datawindows.h"
#include "datawindowfixture.h"
#include "platform/widgets/presenters.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTest>

#include <sqlite3.h>

using testing_support::ExecRaw;
using testing_support::QueryRaw;
using testing_support::Utf8;

namespace {

// Six columns give one of each declared type the editor test maps: INTEGER, TEXT, DATE, TIME,
// DATETIME and BLOB. Only row 1 has values in every column. View v keeps ids 2 and 3. Table child
// refers to t, so the schema holds two tables, and the diagram test expects two windows.
const char* const kFixture =
    "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, born DATE, at TIME, stamp DATETIME, photo BLOB);"
    "INSERT INTO t VALUES(1, 'a', '2020-01-01', '10:00', '2020-01-01 10:00', x'01');"
    "INSERT INTO t VALUES(2, 'b', NULL, NULL, NULL, NULL);"
    "INSERT INTO t VALUES(3, 'c', NULL, NULL, NULL, NULL);"
    "CREATE VIEW v AS SELECT id, name FROM t WHERE id > 1;"
    "CREATE TABLE child(id INTEGER PRIMARY KEY, tid REFERENCES t(id));";

// Counts the runs of one statement text on a connection.
class StatementRuns {
public:
    // SQLITE_TRACE_STMT calls OnTrace as each prepared statement starts to run, not when it is
    // prepared. A statement that is prepared but never stepped is therefore not counted. A
    // connection holds one trace callback, so a second StatementRuns on the same connection would
    // replace this one.
    StatementRuns(sqlite3* db, const std::string& sql)
        : m_db(db)
        , m_sql(sql)
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementRuns::OnTrace, this);
    }
    // Clearing the trace keeps SQLite from calling back into this object once it is gone, so the
    // connection may outlive it.
    ~StatementRuns() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    int Count() const { return m_nCount; }

private:
    // The callback gets the counter through context, which the constructor set to this. Its
    // statement argument is the sqlite3_stmt that is starting to run.
    static int OnTrace(unsigned, void* context, void* statement, void*)
    {
        auto* self = static_cast<StatementRuns*>(context);
        if (self->m_sql == sqlite3_sql(static_cast<sqlite3_stmt*>(statement)))
            ++self->m_nCount;
        // SQLite ignores the return value of a trace_v2 callback.
        return 0;
    }
    sqlite3* m_db;
    std::string m_sql;
    int m_nCount = 0;
};

// Each test here starts with kinds.db opened from kFixture. A fatal failure during that open ends
// SetUp, and gtest then skips the test body.
class DataWindows : public DataWindowFixture {
protected:
    void SetUp() override
    {
        DataWindowFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenDatabase(L"kinds.db", kFixture));
    }
    // Takes the document's first view as a CTabulonView. qobject_cast gives null for a view of
    // another class, and a null document gives null too.
    static CTabulonView* ViewOf(CTabulonDoc* document)
    {
        return document ? qobject_cast<CTabulonView*>(document->GetViews().front()) : nullptr;
    }
    // Reads the value from the file at m_path, so it shows what reached the database rather than
    // any state held by the window code.
    std::string UserVersion() const { return QueryRaw(m_path, "PRAGMA user_version"); }
};

TEST_F(DataWindows, EveryKindGetsItsTitleAndWindowOrNone)
{
    // Each case names a request mode, its text and the title expected on both document and frame.
    // Empty text, OpenNone and the raw modes 4 and 8 are expected to open nothing.
    const struct {
        int mode;
        const wchar_t* text;
        const wchar_t* title; // null: no window
    } cases[] = {
        {OpenTableData, L"t", L"t"},
        {OpenViewData, L"v", L"v"},
        {OpenRelationships, STR_TABLE_RELATION_TITLE, STR_TABLE_RELATION_TITLE},
        {OpenPragmaQuery, L"PRAGMA table_info(t)", L"PRAGMA table_info(t)"},
        {OpenDatabaseSettings, STR_DATABASE_SETTINGS_TITLE, STR_DATABASE_SETTINGS_TITLE},
        {OpenTableData, L"", nullptr},
        {OpenNone, L"t", nullptr},
        {4, L"t", nullptr},
        {8, L"t", nullptr},
    };
    // Only successful cases raise this count. A failing case is checked against the running total:
    // after the five windows above, the empty-name case still expects 5.
    size_t windows = 0;
    for (const auto& c : cases) {
        // Labels any failure with the case's text and mode, because all cases share one loop.
        SCOPED_TRACE(Utf8(c.text) + " kind " + std::to_string(c.mode));
        CTabulonDoc* document = Request(c.mode, c.text);
        if (!c.title) {
            EXPECT_EQ(document, nullptr);
            EXPECT_EQ(WindowCount(), windows);
            continue;
        }
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(WindowCount(), ++windows);
        EXPECT_EQ(document->m_nKind, c.mode);
        EXPECT_EQ(document->GetTitle(), c.title);
        CTabulonView* view = ViewOf(document);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetParentFrame(), nullptr);
        // The frame's title is taken from the document's title, so the two must agree.
        EXPECT_EQ(view->GetParentFrame()->windowTitle(), QString::fromWCharArray(c.title));
        EXPECT_TRUE(view->GetParentFrame()->isVisible());
    }
    // No message box appears for any case, so the requests that open nothing do so silently.
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(DataWindows, TablesAndViewsWithAwkwardNamesOpenWithTheirRows)
{
    // The names hold a closing bracket, a quote with SQL keywords and a comment marker, and, for
    // the view, an embedded double quote written doubled in SQL.
    ExecRaw(m_path, "CREATE TABLE \"a]b\"(x); INSERT INTO \"a]b\" VALUES(1), (2);"
                    "CREATE TABLE \"'; DROP TABLE t; --\"(y); INSERT INTO \"'; DROP TABLE t; --\" VALUES('z');"
                    "CREATE VIEW \"v\"\"w\" AS SELECT * FROM t;");
    const struct {
        int mode;
        const wchar_t* name;
        int rows;
    } cases[] = {{OpenTableData, L"a]b", 2}, {OpenTableData, L"'; DROP TABLE t; --", 1}, {OpenViewData, L"v\"w", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.name));
        CTabulonDoc* document = Request(c.mode, c.name);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->GetTitle(), c.name);
        EXPECT_EQ(ViewOf(document)->m_wndGrid.GetGrid()->GetRecordCount(), c.rows);
    }
    // t still has its three rows, so no name's text was ever run as a statement.
    EXPECT_EQ(QueryRaw(m_path, "SELECT count(*) FROM t"), "3");
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(DataWindows, QueriesAreNumberedAndAMultiLineSelectOpensAWindow)
{
    // Query titles take the form <QueryN>. The test reads N from the first title instead of fixing
    // it.
    CTabulonDoc* first = Request(OpenSqlQuery, L"SELECT * FROM t");
    // The statement begins with a newline, a tab and a blank and spans four lines. Its filter id >
    // 1 leaves 2 rows.
    CTabulonDoc* second = Request(OpenSqlQuery, L"\n\t select name\nFROM t\nWHERE id > 1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::wstring title = first->GetTitle();
    ASSERT_EQ(title.rfind(L"<Query", 0), 0u);
    // substr(6) skips "<Query", and stoi stops at ">". For example, "<Query4>" gives 4, and the
    // second title must then be "<Query5>".
    const int number = std::stoi(title.substr(6));
    EXPECT_EQ(second->GetTitle(), L"<Query" + std::to_wstring(number + 1) + L">");
    EXPECT_EQ(ViewOf(second)->m_wndGrid.GetGrid()->GetRecordCount(), 2);
    // A query's result grid is read-only, unlike a table's datasheet.
    EXPECT_TRUE(ViewOf(second)->m_wndGrid.IsReadOnly());
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(DataWindows, StatementsWithoutRowsRunWithoutAWindow)
{
    // An UPDATE gives no rows. It runs at once and reports with one STR_EXECUTED_STATEMENT box.
    EXPECT_EQ(Request(OpenSqlQuery, L"UPDATE t SET name = 'z' WHERE id = 3"), nullptr);
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Last().text, STR_EXECUTED_STATEMENT);
    EXPECT_EQ(QueryRaw(m_path, "SELECT name FROM t WHERE id = 3"), "z");

    // A RETURNING clause gives rows, but the write is what was asked for: done once, and reported done.
    m_boxes.Clear();
    EXPECT_EQ(Request(OpenSqlQuery, L"INSERT INTO t(name) VALUES('r') RETURNING id"), nullptr);
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Last().text, STR_EXECUTED_STATEMENT);
    // Exactly one 'r' row exists, so showing the RETURNING row did not run the insert a second
    // time.
    EXPECT_EQ(QueryRaw(m_path, "SELECT count(*) FROM t WHERE name = 'r'"), "1");

    // A statement that does not prepare is run, and so shows why.
    m_boxes.Clear();
    EXPECT_EQ(Request(OpenSqlQuery, L"SELECT * FROM missing"), nullptr);
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Last().caption, STR_ERROR_CAPTION);
    // The box carries the engine's own message and the LOC_EXECUTE_SQL location.
    EXPECT_NE(m_boxes.Last().text.find(L"no such table: missing"), std::wstring::npos);
    EXPECT_NE(m_boxes.Last().text.find(LOC_EXECUTE_SQL), std::wstring::npos);
    EXPECT_EQ(WindowCount(), 0u);

    // A statement that only reads and gives columns is a result, whatever its first word
    // or how it is written: SELECT glued to "*", WITH, VALUES, after a comment.
    for (const wchar_t* query : {L"SELECT*FROM t", L"WITH w AS (SELECT id FROM t) SELECT * FROM w", L"VALUES (1, 2)",
                                 L"/* first */ -- line\nSELECT name FROM t"}) {
        SCOPED_TRACE(Utf8(query));
        m_boxes.Clear();
        CTabulonDoc* document = Request(OpenSqlQuery, query);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(m_boxes.Count(), 0u);
        // Each form yields at least one row. VALUES (1, 2), for example, gives exactly one.
        EXPECT_GT(document->m_pDataAccess->GetRecordCount(), 0);
        // Each result window is closed before the next form is tried.
        document->OnCloseDocument();
    }
}

TEST_F(DataWindows, TheRequestIsConsumedByItsFileNew)
{
    ASSERT_NE(Request(OpenRelationships, STR_TABLE_RELATION_TITLE), nullptr);
    // Opening the window reset the request to empty text and OpenNone. The File New that follows
    // therefore finds nothing to open, and the count stays at one window.
    EXPECT_EQ(g_openRequest.m_strText, L"");
    EXPECT_EQ(g_openRequest.m_nMode, OpenNone);
    EXPECT_EQ(DataWindowTemplate().OpenNewDocument(), nullptr);
    EXPECT_EQ(WindowCount(), 1u);

    // An assignment ran without a window; a later File New never runs it again.
    StatementRuns runs(g_pCurrentDb->m_pDb, "PRAGMA user_version = 3");
    EXPECT_EQ(Request(OpenPragmaQuery, L"PRAGMA user_version = 3"), nullptr);
    EXPECT_EQ(DataWindowTemplate().OpenNewDocument(), nullptr);
    EXPECT_EQ(runs.Count(), 1);
    EXPECT_EQ(g_openRequest.m_strText, L"");
    EXPECT_EQ(WindowCount(), 1u);
}

TEST_F(DataWindows, APragmaRunsOnceAndItsWindowShowsThatRun)
{
    // The counter starts before the request. A count of 1 means the grid shows the rows of the
    // same run that decided a window was needed.
    StatementRuns runs(g_pCurrentDb->m_pDb, "PRAGMA table_info(t)");
    CTabulonDoc* document = Request(OpenPragmaQuery, L"PRAGMA table_info(t)");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(runs.Count(), 1);
    const CListCtrlCombo* grid = ViewOf(document)->m_wndGrid.GetGrid();
    // table_info gives six columns: cid, name, type, notnull, dflt_value and pk. Column 1 is the
    // name.
    ASSERT_EQ(grid->GetColumnCount(), 6);
    EXPECT_EQ(grid->GetColumns()[1].m_strTitle, L"name");
    // There is one row per column of t. Row 5 is the last column, photo, declared BLOB.
    ASSERT_EQ(grid->GetItemCount(), 6);
    EXPECT_EQ(grid->GetItemText(5, 1), L"photo");
    EXPECT_EQ(grid->GetItemText(5, 2), L"BLOB");
}

TEST_F(DataWindows, PragmaAssignmentWithOrWithoutBlanksAroundTheEqualsSignRunsWithoutAWindow)
{
    // An assignment gives no rows. It runs, reports STR_PRAGMA_SUCCEEDED, and the new user_version
    // is in the file.
    EXPECT_EQ(Request(OpenPragmaQuery, L"PRAGMA user_version = 5"), nullptr);
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Last().text, STR_PRAGMA_SUCCEEDED);
    EXPECT_EQ(UserVersion(), "5");

    // The statement's words are read as the engine reads them: "=" is a word of its own
    // also without blanks around it.
    m_boxes.Clear();
    EXPECT_EQ(Request(OpenPragmaQuery, L"PRAGMA user_version=6"), nullptr);
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Last().text, STR_PRAGMA_SUCCEEDED);
    EXPECT_EQ(UserVersion(), "6");
    EXPECT_EQ(WindowCount(), 0u);

    // A PRAGMA that gives no rows opens the window of the empty result.
    CTabulonDoc* document = Request(OpenPragmaQuery, L"PRAGMA table_info(missing)");
    ASSERT_NE(document, nullptr);
    const CListCtrlCombo* grid = ViewOf(document)->m_wndGrid.GetGrid();
    // The empty result still opens a grid, with a single column titled STR_PRAGMA_NO_RESULT and no
    // rows.
    ASSERT_EQ(grid->GetColumnCount(), 1);
    EXPECT_EQ(grid->GetColumns()[0].m_strTitle, STR_PRAGMA_NO_RESULT);
    EXPECT_EQ(grid->GetItemCount(), 0);
}

TEST_F(DataWindows, AFailingPragmaShowsTheErrorAndOpensNoWindow)
{
    // The statements are an assignment on an unknown schema, a statement cut off mid-syntax, and a
    // query on an unknown schema. Assignment and query both fail the same way.
    for (const wchar_t* statement : {L"PRAGMA nosuch.user_version = 1", L"PRAGMA table_info(", L"PRAGMA nosuch.table_info(t)"}) {
        SCOPED_TRACE(Utf8(statement));
        m_boxes.Clear();
        EXPECT_EQ(Request(OpenPragmaQuery, statement), nullptr);
        ASSERT_EQ(m_boxes.Count(), 1u);
        EXPECT_EQ(m_boxes.Last().caption, STR_ERROR_CAPTION);
        EXPECT_NE(m_boxes.Last().text.find(LOC_EXECUTE_SQL), std::wstring::npos);
        // The success text must not appear anywhere in the box, not even beside the error.
        EXPECT_EQ(m_boxes.Last().text.find(STR_PRAGMA_SUCCEEDED), std::wstring::npos);
        EXPECT_EQ(WindowCount(), 0u);
    }
}

TEST_F(DataWindows, DatasheetColumnsTakeTheirEditorsByTypeAndAreAllOfOneWidth)
{
    CTabulonDoc* document = Request(OpenTableData, L"t");
    ASSERT_NE(document, nullptr);
    const CListCtrlCombo* grid = ViewOf(document)->m_wndGrid.GetGrid();
    // Editors follow the declared types. INTEGER and TEXT get GRID_EDIT. DATE and DATETIME both
    // get GRID_DATE_EDIT. TIME gets GRID_TIME_EDIT, and BLOB gets a button.
    const GridEditorKind expected[] = {GRID_EDIT, GRID_EDIT, GRID_DATE_EDIT, GRID_TIME_EDIT, GRID_DATE_EDIT, GRID_BUTTON};
    ASSERT_EQ(grid->GetColumnCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(grid->GetColumns()[static_cast<size_t>(i)].m_nEditorKind, expected[i]) << i;
        // Every column gets DATASHEET_COLUMN_WIDTH, whatever its type or title length.
        EXPECT_EQ(grid->GetColumns()[static_cast<size_t>(i)].m_nWidth, DATASHEET_COLUMN_WIDTH) << i;
    }
    // Table t has an INTEGER PRIMARY KEY, so its rows can be addressed and the grid stays
    // editable.
    EXPECT_FALSE(ViewOf(document)->m_wndGrid.IsReadOnly());
    // Three rows, all loaded at once: the new-row line follows and File > Open is enabled.
    EXPECT_EQ(grid->GetItemCount(), 4);
    EXPECT_FALSE(m_mainFrame.m_bDatasheetLoading);
}

TEST_F(DataWindows, ATableWithoutAUsableRowidOpensItsGridReadOnly)
{
    // w has no rowid at all. s declares columns named rowid, oid and _rowid_, and these hide all
    // three of the engine's names for the real rowid.
    ExecRaw(m_path, "CREATE TABLE w(k TEXT PRIMARY KEY, v) WITHOUT ROWID; INSERT INTO w VALUES('a', 1);"
                    "CREATE TABLE s(rowid, oid, _rowid_); INSERT INTO s VALUES(1, 2, 3);");
    for (const wchar_t* table : {L"w", L"s"}) {
        CTabulonDoc* document = Request(OpenTableData, table);
        ASSERT_NE(document, nullptr) << Utf8(table);
        // No cell editor may open on rows that cannot be addressed.
        EXPECT_TRUE(ViewOf(document)->m_wndGrid.IsReadOnly()) << Utf8(table);
    }
}

TEST_F(DataWindows, ActivationNamesTheWindowInTheCaptionStrip)
{
    CTabulonDoc* table = Request(OpenTableData, L"t");
    ASSERT_NE(table, nullptr);
    // The caption strip shows "<Active View:" followed by the active window's title and ">".
    EXPECT_EQ(m_captionBar.GetCaptionDlg()->GetMessageText(), L"<Active View:t>");
    CTabulonDoc* diagram = Request(OpenRelationships, STR_TABLE_RELATION_TITLE);
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(m_captionBar.GetCaptionDlg()->GetMessageText(), L"<Active View:<Table Relation>>");
    EXPECT_EQ(DataWindowTemplate().GetActiveView(), ViewOf(diagram));
    ASSERT_NE(ViewOf(diagram)->m_pDiagram, nullptr);
    // The diagram holds two windows, one for each table of the fixture.
    EXPECT_EQ(ViewOf(diagram)->m_pDiagram->GetWindows().size(), 2u);

    // Activating the older frame must move both the active view and the strip's target back to the
    // table.
    ViewOf(table)->GetParentFrame()->ActivateFrame();
    EXPECT_EQ(DataWindowTemplate().GetActiveView(), ViewOf(table));
    EXPECT_EQ(m_captionBar.GetCaptionDlg()->GetMessageText(), L"<Active View:t>");
    // The strip targets the table view's datasheet object, not the view itself.
    EXPECT_EQ(m_captionBar.GetTargetFrame(), ViewOf(table)->m_pDatasheet.get());

    // A list window's activation disables the strip and leaves its target alone.
    InitPragmaSettingList();
    CCaptionDlg* strip = m_captionBar.GetCaptionDlg();
    // Search starts enabled, so the disabled controls checked below are a change made by the
    // settings window's activation.
    ASSERT_TRUE(strip->GetControl(CCaptionDlg::Search)->isEnabled());
    ASSERT_NE(Request(OpenDatabaseSettings, STR_DATABASE_SETTINGS_TITLE), nullptr);
    // Every control from index 0 to ControlCount - 1 is checked, not only Search.
    for (int i = 0; i < CCaptionDlg::ControlCount; ++i)
        EXPECT_FALSE(strip->GetControl(i)->isEnabled()) << i;
    EXPECT_EQ(m_captionBar.GetTargetFrame(), ViewOf(table)->m_pDatasheet.get());
}

TEST_F(DataWindows, TheGridCoversTheViewOnceTheLayoutIsReady)
{
    InitPragmaSettingList();
    CTabulonDoc* document = Request(OpenDatabaseSettings, STR_DATABASE_SETTINGS_TITLE);
    ASSERT_NE(document, nullptr);
    CTabulonView* view = ViewOf(document);
    // QTRY_VERIFY runs the event loop until the flag is set or it times out. Layout is only final
    // after that, so geometry is compared afterwards.
    QTRY_VERIFY(view->m_bLayoutReady != 0);
    // The grid reaches 2 pixels past the view on the left and right and 3 pixels past it at the
    // top and bottom. A 400×300 view at the origin gives a grid at (-2, -3) sized 404×306.
    EXPECT_EQ(view->m_wndGrid.geometry(), view->rect().adjusted(-2, -3, 2, 3));
    const CListCtrlCombo* grid = view->m_wndGrid.GetGrid();
    // The settings list has 37 rows. Row 15 is journal_mode, with the fixture's value delete, and
    // row 20 shows an empty value.
    ASSERT_EQ(grid->GetItemCount(), 37);
    EXPECT_EQ(grid->GetItemText(15, 0), L"journal_mode");
    EXPECT_EQ(grid->GetItemText(15, 1), L"delete");
    EXPECT_EQ(grid->GetItemText(20, 1), L"");
}

TEST_F(DataWindows, ClosingAFrameFreesItsDocumentAndItsReport)
{
    CTabulonDoc* document = Request(OpenTableData, L"t");
    ASSERT_NE(document, nullptr);
    // A QPointer turns null when the report view is destroyed, so the test can observe the
    // deletion without holding a dangling pointer.
    QPointer<CChildView> report = ViewOf(document)->m_pReportView;
    ASSERT_FALSE(report.isNull());
    // Deleting the frame directly, without closing the document first, must still free the
    // document and its report.
    delete ViewOf(document)->GetParentFrame();
    EXPECT_EQ(WindowCount(), 0u);
    EXPECT_TRUE(report.isNull());
}

// A table window opens with its first cell current: the first key typed starts that
// cell, in an empty table the new-row line's, and the keys go on from there ("7 Tab 1"
// is a row of 7 and 1); in a table with rows it is the first row's first cell.
TEST_F(DataWindows, TheFirstKeyTypedStartsTheFirstCell)
{
    // A new table with no rows, so the grid holds only the new-row line.
    ExecRaw(m_path, "CREATE TABLE empty(n INTEGER, word TEXT);");
    CTabulonDoc* document = Request(OpenTableData, L"empty");
    ASSERT_NE(document, nullptr);
    CListCtrlCombo* grid = ViewOf(document)->m_wndGrid.GetGrid();
    ASSERT_EQ(grid->GetItemCount(), 1); // the new-row line
    // The key goes to the grid itself, not to an editor. The grid opens column 0's editor, and
    // that editor starts with "7".
    QTest::keyClick(grid, Qt::Key_7);
    auto* first = qobject_cast<QLineEdit*>(grid->GetEditorWidget(0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->text(), "7");
    QTest::keyClick(first, Qt::Key_Tab);
    auto* second = qobject_cast<QLineEdit*>(grid->GetEditorWidget(1));
    ASSERT_TRUE(second && second->isVisible());
    QTest::keyClicks(second, "1");
    // Tab out of the last column ends the new row, which is then written as 7 and '1'.
    QTest::keyClick(second, Qt::Key_Tab);
    EXPECT_EQ(QueryRaw(m_path, "SELECT n || '|' || word FROM empty"), "7|1");

    document = Request(OpenTableData, L"t");
    ASSERT_NE(document, nullptr);
    grid = ViewOf(document)->m_wndGrid.GetGrid();
    // With rows present, the first key starts row 0, column 0. That is the existing id cell, not
    // the new-row line.
    QTest::keyClick(grid, Qt::Key_9);
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_EQ(grid->GetCurrentColumn(), 0);
    auto* id = qobject_cast<QLineEdit*>(grid->GetEditorWidget(0));
    ASSERT_TRUE(id && id->isVisible());
    EXPECT_EQ(id->text(), "9");
    // Escape drops the typed 9. The ids are unchanged afterwards, and no box appears.
    QTest::keyClick(id, Qt::Key_Escape);
    EXPECT_EQ(QueryRaw(m_path, "SELECT group_concat(id) FROM t"), "1,2,3");
    EXPECT_EQ(m_boxes.Count(), 0u);
}

// The window closes with a text typed in an open cell that never lost the focus (the
// area is hidden, so no focus moves at all): the frame's own closing step stores it.
TEST_F(DataWindows, AWindowClosingWithATypedCellStoresTheText)
{
    m_area.hide();
    CTabulonDoc* document = Request(OpenTableData, L"t");
    ASSERT_NE(document, nullptr);
    CListCtrlCombo* grid = ViewOf(document)->m_wndGrid.GetGrid();
    // Opens the editor on row 1, the row with id 2, in its name column. selectAll makes the typed
    // text replace "b".
    grid->BeginEdit(1, 1, true);
    auto* editor = qobject_cast<QLineEdit*>(grid->GetEditorWidget(1));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "typed");
    ASSERT_EQ(editor->text(), "typed");
    // Nothing has been written yet: the text sits only in the open editor.
    ASSERT_EQ(QueryRaw(m_path, "SELECT name FROM t WHERE id = 2"), "b");

    document->OnCloseDocument();
    EXPECT_EQ(WindowCount(), 0u);
    // Closing the document wrote the editor's text to row id 2 without any message box.
    EXPECT_EQ(QueryRaw(m_path, "SELECT name FROM t WHERE id = 2"), "typed");
    EXPECT_EQ(m_boxes.Count(), 0u);
}

// A table window closed for a change of its table comes back on the new name at its
// tab, on the rows it showed, and the window that was active stays so.
TEST_F(DataWindows, ATableWindowReopensWhereItWas)
{
    // In tabbed view, subWindowList order is the order of the tabs, which the index check below
    // relies on.
    m_area.setViewMode(QMdiArea::TabbedView);
    // The recursive CTE counts 1 to 500, so big gets ids 1..500 with texts "row 1" to "row 500".
    ExecRaw(m_path, "CREATE TABLE big(id INTEGER PRIMARY KEY, v TEXT);"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
                    "INSERT INTO big SELECT i, 'row ' || i FROM n;");
    LoadTableNames();
    ASSERT_NE(Request(OpenTableData, L"t"), nullptr);
    CTabulonDoc* big = Request(OpenTableData, L"big");
    ASSERT_NE(big, nullptr);
    CTabulonDoc* child = Request(OpenTableData, L"child");
    ASSERT_NE(child, nullptr);
    CListCtrlCombo* grid = ViewOf(big)->m_wndGrid.GetGrid();
    // Grid row 300 holds id 301, as the rows are in id order from id 1. Selecting it scrolls the
    // grid, so the top index is above zero.
    grid->SelectRow(300);
    grid->SetCursorCell(300, 1);
    const int top = grid->GetTopIndex();
    ASSERT_GT(top, 0);
    QMdiSubWindow* active = ViewOf(child)->GetParentFrame();
    // child, not big, is made active. Big's reopening must then leave child active.
    m_area.setActiveSubWindow(active);

    // Building the place closes big's window: three windows become two.
    const TableWindowPlace place(big);
    EXPECT_EQ(WindowCount(), 2u);
    // The rename is made on the file outside the application, as another connection's change would
    // be.
    ExecRaw(m_path, "ALTER TABLE big RENAME TO huge");
    // The keyboard stays where it was when the table was renamed.
    QLineEdit keyboard(&m_area);
    keyboard.show();
    m_area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_area));
    keyboard.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyboard.hasFocus(); }));
    // Reopening must not take the keyboard focus from the line edit.
    CTabulonDoc* huge = place.Reopen(L"huge");
    EXPECT_TRUE(keyboard.hasFocus());
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->GetTitle(), L"huge");
    EXPECT_EQ(FindDataDocument(OpenTableData, L"huge"), huge);
    EXPECT_EQ(FindDataDocument(OpenTableData, L"big"), nullptr);
    // Index 1 puts the window back between t and child, where big's tab was.
    EXPECT_EQ(m_area.subWindowList().indexOf(ViewOf(huge)->GetParentFrame()), 1);
    EXPECT_EQ(m_area.activeSubWindow(), active);
    CListCtrlCombo* reopened = ViewOf(huge)->m_wndGrid.GetGrid();
    EXPECT_EQ(reopened->GetTopIndex(), top);
    EXPECT_EQ(reopened->GetCursorRow(), 300);
    EXPECT_EQ(reopened->GetCursorColumn(), 1);
    EXPECT_TRUE(reopened->IsRowSelected(300));

    // The window edits the table under its new name.
    reopened->SetCell(300, 1, L"edited", true, true);
    // Grid row 300 is id 301. The write goes to huge, showing the window's statements use the new
    // name.
    EXPECT_EQ(QueryRaw(m_path, "SELECT v FROM huge WHERE id = 301"), "edited");
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(DataWindows, FileOpenStaysDisabledWhileAnotherDatasheetLoads)
{
    CTabulonDoc* document = Request(OpenTableData, L"t");
    ASSERT_NE(document, nullptr);
    // The flag is raised by hand, as if a load had disabled File > Open. Both messages below are
    // the same, and only g_bLoaderBusy differs between them.
    m_mainFrame.m_bDatasheetLoading = true;
    // This window's rows are all in; another window's load is asked for or runs.
    g_bLoaderBusy = 1;
    // While the loader is busy elsewhere, this window's finished load leaves the flag set.
    platform::SendMessage(&document->m_wndDataInterface, UM_LOAD_TABLE_DATA, 0, 3);
    EXPECT_TRUE(m_mainFrame.m_bDatasheetLoading);
    g_bLoaderBusy = 0;
    // With the loader idle, the same message clears the flag.
    platform::SendMessage(&document->m_wndDataInterface, UM_LOAD_TABLE_DATA, 0, 3);
    EXPECT_FALSE(m_mainFrame.m_bDatasheetLoading);
}

TEST_F(DataWindows, TheBlobButtonOfTheNewRowLineIsRefusedByTheView)
{
    CTabulonDoc* document = Request(OpenTableData, L"t");
    ASSERT_NE(document, nullptr);
    CTabulonView* view = ViewOf(document);
    // Three rows plus the new-row line make four items, so index 3 is the new-row line. Column 5
    // is photo, the BLOB button column.
    ASSERT_EQ(view->m_wndGrid.GetGrid()->GetItemCount(), 4);
    // The grid frame passes the cell button on to its owner, the view.
    view->m_wndGrid.OnMessage(UM_CELL_BUTTON, 5, 3);
    ASSERT_EQ(m_boxes.Count(), 1u);
    // The box is owned by the view, the grid's owner, not by the grid frame that got the message.
    EXPECT_EQ(m_boxes.Last().text, L"Attach or detach on a new row is not allowed.");
    EXPECT_EQ(m_boxes.Last().owner, view);
}

TEST_F(DataWindows, PrintReportPreviewsTheWindowsOwnReport)
{
    // A real main window with a central widget is set as the platform's main window. It is reset
    // to null at the end, before this local frame is destroyed.
    QMainWindow frame;
    frame.setCentralWidget(new QWidget);
    platform::SetMainWindow(&frame);
    CTabulonDoc* table = Request(OpenTableData, L"t");
    CTabulonDoc* settings = Request(OpenDatabaseSettings, STR_DATABASE_SETTINGS_TITLE);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(settings, nullptr);
    // The settings window offers no report and never made one.
    EXPECT_FALSE(ViewOf(settings)->OnUpdatePrintReportCommand());
    EXPECT_EQ(ViewOf(settings)->m_pReportView, nullptr);
    ASSERT_TRUE(ViewOf(table)->OnUpdatePrintReportCommand());

    ViewOf(table)->OnPrintReportCommand();
    // Printing hands the table window's own report view to the main frame.
    EXPECT_EQ(m_mainFrame.m_pReportView, ViewOf(table)->m_pReportView);
    EXPECT_TRUE(ViewOf(table)->m_pReportView->IsPreviewShowing());
    // The main frame counts as printing only while the preview shows, and ending the preview
    // clears it.
    EXPECT_TRUE(m_mainFrame.IsReportPrinting());
    ViewOf(table)->m_pReportView->EndPrintPreview();
    EXPECT_FALSE(m_mainFrame.IsReportPrinting());

    table->OnCloseDocument();
    EXPECT_TRUE(m_mainFrame.m_pReportView.isNull()) << "the report goes with its window";
    // The settings window is still open and is closed before the local main window goes.
    DataWindowTemplate().CloseAllDocuments();
    platform::SetMainWindow(nullptr);
}

// Tests that open database files through the template. OpenDocumentFile returns false here even
// when the open succeeds, as the first test shows.
class OpeningFiles : public DataWindowFixture {
protected:
    // Opens the target as New database does when it takes the structure of the source.
    void CreateFromStructure(const std::wstring& source, const std::wstring& target)
    {
        // The main frame's flags are set exactly as the New database dialog leaves them, with
        // UTF-8 and 4096-byte pages. The open then creates the target and copies the source's
        // structure.
        InitPragmaSettingList();
        m_mainFrame.m_bCreatingDatabase = true;
        m_mainFrame.m_bNewDbFromExisting = true;
        m_mainFrame.m_strNewDbSourcePath = source;
        m_mainFrame.m_strNewDbEncoding = L"UTF-8";
        m_mainFrame.m_strNewDbPageSize = L"4096";
        EXPECT_FALSE(DataWindowTemplate().OpenDocumentFile(target));
    }
};

TEST_F(OpeningFiles, BackupFirstThenConnectionNamesMainFrameAndRecentList)
{
    // order records the backup hook and the opened message as they happen, so the test can check
    // which came first.
    const std::wstring path = m_folder.MakeDatabase(L"open.db", kFixture);
    std::vector<std::string> order;
    // SetBackupCheck returns the hook it replaces, and that hook is put back right after the open.
    const BackupCheck previous = SetBackupCheck([&](const std::wstring& file) {
        EXPECT_EQ(file, path);
        EXPECT_TRUE(g_strOpenDbPath.empty()) << "the backup is made before the file is opened";
        order.push_back("backup");
    });
    // When UM_DATABASE_OPENED arrives, the name lists are already loaded and sorted: child before
    // t, and view v.
    m_mainFrame.onMessage = [&](UINT message, WPARAM, LPARAM) {
        if (message == UM_DATABASE_OPENED) {
            order.push_back("opened");
            EXPECT_EQ(g_arrTableNames, (std::vector<std::wstring>{L"child", L"t"}));
            EXPECT_EQ(g_arrViewNames, std::vector<std::wstring>{L"v"});
        }
    };
    EXPECT_FALSE(DataWindowTemplate().OpenDocumentFile(path));
    SetBackupCheck(previous);
    EXPECT_EQ(order, (std::vector<std::string>{"backup", "opened"}));
    EXPECT_EQ(g_strOpenDbPath, path);
    EXPECT_TRUE(g_pCurrentDb->m_bOpen);
    // The recent-files list holds only this path, added by the successful open.
    EXPECT_EQ(platform::RecentFiles().Entries(), std::vector<std::wstring>{path});
    // Opening a file opens no data window.
    EXPECT_EQ(WindowCount(), 0u);
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(OpeningFiles, AFailingOpenShowsOnlyItsBox)
{
    // The folder does not exist, so the engine cannot create the file and the open fails.
    const std::wstring path = m_folder.Path(L"missing-folder/x.db");
    EXPECT_FALSE(DataWindowTemplate().OpenDocumentFile(path));
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_NE(m_boxes.Last().text.find(LOC_OPEN_CURRENT_DB), std::wstring::npos);
    // No message reaches the main frame, so UM_DATABASE_OPENED is sent only on success.
    EXPECT_TRUE(m_mainFrame.m_arrMessages.empty());
    EXPECT_TRUE(platform::RecentFiles().Entries().empty());
    // The workspace was cleared before the open: no database is open now.
    EXPECT_EQ(g_strOpenDbPath, L"");
    // The requested path stays as the current one even though nothing is open.
    EXPECT_EQ(g_strCurrentDbPath, path);
}

TEST_F(OpeningFiles, ANewDatabaseCopiesTheStructureAfterAnFtsTable)
{
    const std::wstring source = m_folder.MakeDatabase(
        L"source.db",
        "CREATE TABLE a(x);"
        "CREATE VIRTUAL TABLE docs USING fts4(body);"
        "INSERT INTO docs VALUES('hello world');"
        "CREATE TABLE b(y);"
        "CREATE INDEX ib ON b(y);"
        "CREATE TRIGGER tr AFTER INSERT ON a BEGIN INSERT INTO b VALUES(new.x); END;"
        "CREATE VIEW vb AS SELECT y FROM b;");
    // A SHA-256 of the source's bytes is taken before and after the copy, to show the copy never
    // writes to the source.
    const auto hash = [&] {
        QFile file(platform::ToQString(source));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray before = hash();

    const std::wstring target = m_folder.Path(L"new.db");
    CreateFromStructure(source, target);

    EXPECT_EQ(m_boxes.Count(), 0u) << (m_boxes.Count() ? Utf8(m_boxes.Last().text) : "");
    // The from-existing flag is cleared once the copy is done.
    EXPECT_FALSE(m_mainFrame.m_bNewDbFromExisting);
    // The copied virtual table made its own shadow tables; its contents stay behind.
    EXPECT_EQ(g_arrTableNames, (std::vector<std::wstring>{L"a", L"b", L"docs", L"docs_content", L"docs_docsize",
                                                          L"docs_segdir", L"docs_segments", L"docs_stat"}));
    EXPECT_EQ(g_arrTriggerNames, std::vector<std::wstring>{L"tr"});
    EXPECT_EQ(g_arrViewNames, std::vector<std::wstring>{L"vb"});
    EXPECT_EQ(g_arrIndexNames, std::vector<std::wstring>{L"ib"});
    // The FTS table comes over empty: 'hello world' stays in the source.
    EXPECT_EQ(QueryRaw(target, "SELECT count(*) FROM docs"), "0");
    EXPECT_EQ(QueryRaw(target, "PRAGMA encoding"), "UTF-8");
    ExecRaw(target, "INSERT INTO a VALUES(4)");
    // The copied trigger puts each new a row into b, and view vb shows it: inserting 4 yields 4.
    EXPECT_EQ(QueryRaw(target, "SELECT y FROM vb"), "4");
    EXPECT_EQ(hash(), before) << "the source is only read";
}

TEST_F(OpeningFiles, ANewEmptyDatabaseTakesItsOptionsAndHasNoNamesToLoad)
{
    // A stale name is planted to show that creating a new database loads no names over it.
    g_arrTableNames = {L"stale"};
    m_mainFrame.m_bCreatingDatabase = true;
    m_mainFrame.m_strNewDbEncoding = L"UTF-16le";
    m_mainFrame.m_strNewDbPageSize = L"8192";
    // Auto-vacuum on is stored as 1, the engine's full mode.
    m_mainFrame.m_bNewDbAutoVacuum = true;
    const std::wstring target = m_folder.Path(L"fresh.db");
    EXPECT_FALSE(DataWindowTemplate().OpenDocumentFile(target));
    EXPECT_EQ(m_boxes.Count(), 0u);
    // Exactly one message reaches the main frame, and it is the opened notice.
    EXPECT_EQ(m_mainFrame.m_arrMessages, std::vector<UINT>{UM_DATABASE_OPENED});
    // Cleared with the workspace before an open; a new database has none to load.
    EXPECT_EQ(g_arrTableNames, std::vector<std::wstring>{L"stale"});
    // A table is created through the application's connection before the file is read back through
    // its path.
    ASSERT_TRUE(ExecuteSql(L"CREATE TABLE x(a)"));
    EXPECT_EQ(QueryRaw(target, "PRAGMA encoding"), "UTF-16le");
    EXPECT_EQ(QueryRaw(target, "PRAGMA page_size"), "8192");
    EXPECT_EQ(QueryRaw(target, "PRAGMA auto_vacuum"), "1");
}

// The options hold from the creation on: a new database closed before its first table
// reopens with the encoding, page size and auto-vacuum chosen, and with no object.
TEST_F(OpeningFiles, NewDatabaseOptionsHoldAfterReopeningWithoutATable)
{
    // Each case pairs the encoding asked for with the one the file must report. Plain UTF-16 is
    // expected to be stored as UTF-16le. The page sizes 1024 and 16384 are tried both with and
    // without auto-vacuum.
    const struct {
        const wchar_t* encoding;
        const wchar_t* pageSize;
        bool autoVacuum;
        const char* storedEncoding;
    } cases[] = {
        {L"UTF-8", L"1024", false, "UTF-8"},        {L"UTF-8", L"16384", true, "UTF-8"},
        {L"UTF-16", L"1024", true, "UTF-16le"},     {L"UTF-16", L"16384", false, "UTF-16le"},
        {L"UTF-16le", L"1024", false, "UTF-16le"},  {L"UTF-16le", L"16384", true, "UTF-16le"},
        {L"UTF-16be", L"1024", true, "UTF-16be"},   {L"UTF-16be", L"16384", false, "UTF-16be"},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.encoding) + " " + Utf8(c.pageSize) + (c.autoVacuum ? " auto" : ""));
        // Globals are rebuilt for every case, so each creation starts with no connection left over
        // from the last case.
        DestroyDatabaseGlobals();
        CreateDatabaseGlobals();
        m_mainFrame.m_bCreatingDatabase = true;
        m_mainFrame.m_strNewDbEncoding = c.encoding;
        m_mainFrame.m_strNewDbPageSize = c.pageSize;
        m_mainFrame.m_bNewDbAutoVacuum = c.autoVacuum;
        // Each case gets its own file, options1.db to options8.db, so no case opens a database
        // made earlier.
        const std::wstring target = m_folder.Path(L"options" + std::to_wstring(++number) + L".db");
        EXPECT_FALSE(DataWindowTemplate().OpenDocumentFile(target));
        EXPECT_EQ(m_boxes.Count(), 0u);
        DestroyDatabaseGlobals(); // the database closes before anything was made in it
        EXPECT_EQ(QueryRaw(target, "PRAGMA encoding"), c.storedEncoding);
        EXPECT_EQ(QueryRaw(target, "PRAGMA page_size"), Utf8(c.pageSize));
        EXPECT_EQ(QueryRaw(target, "PRAGMA auto_vacuum"), c.autoVacuum ? "1" : "0");
        // sqlite_master is empty: the settings were kept without any object having been created.
        EXPECT_EQ(QueryRaw(target, "SELECT count(*) FROM sqlite_master"), "0");
        EXPECT_EQ(QueryRaw(target, "PRAGMA integrity_check"), "ok");
    }
}

// Only names beginning with "sqlite_" are the engine's: user tables named SQLiteStats
// and sqlite3_cache, with an index, a trigger and a view on them, are copied and
// listed; the settings the copy takes are the source's, not the new database's own.
TEST_F(OpeningFiles, AStructureCopyTakesTablesNamedLikeTheEnginesAndTheSourcesSettings)
{
    // The source holds WAL journal mode, user_version 42 and application_id 7. ANALYZE adds the
    // engine's sqlite_stat1 table, which the copy must leave out.
    const std::wstring source = m_folder.MakeDatabase(
        L"stats.db",
        "PRAGMA journal_mode = WAL; PRAGMA user_version = 42; PRAGMA application_id = 7;"
        "CREATE TABLE SQLiteStats(id INTEGER PRIMARY KEY, hits INTEGER);"
        "CREATE TABLE sqlite3_cache(k TEXT UNIQUE, v);"
        "CREATE INDEX stats_hits ON SQLiteStats(hits);"
        "CREATE TRIGGER cache_count AFTER INSERT ON sqlite3_cache BEGIN INSERT INTO SQLiteStats(hits) VALUES(1); END;"
        "CREATE VIEW cached AS SELECT k, hits FROM sqlite3_cache, SQLiteStats;"
        "CREATE TABLE plain(x); ANALYZE;");
    // Another connection writes to the source while it is copied: its rows stay there.
    sqlite3* writer = nullptr;
    // A second connection stays open on the source and writes a row before the copy. It is closed
    // only after the checks on the target.
    ASSERT_EQ(sqlite3_open(Utf8(source).c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "INSERT INTO sqlite3_cache VALUES('a', 1)", nullptr, nullptr, nullptr), SQLITE_OK);

    const std::wstring target = m_folder.Path(L"copy.db");
    CreateFromStructure(source, target);
    EXPECT_EQ(m_boxes.Count(), 0u) << (m_boxes.Count() ? Utf8(m_boxes.Last().text) : "");
    // Names sort by byte value, so "SQLiteStats" comes first: its capital S is below the lowercase
    // p of "plain", and "plain" in turn comes before "sqlite3_cache".
    EXPECT_EQ(g_arrTableNames, (std::vector<std::wstring>{L"SQLiteStats", L"plain", L"sqlite3_cache"}));
    EXPECT_EQ(g_arrIndexNames, std::vector<std::wstring>{L"stats_hits"});
    EXPECT_EQ(g_arrTriggerNames, std::vector<std::wstring>{L"cache_count"});
    EXPECT_EQ(g_arrViewNames, std::vector<std::wstring>{L"cached"});
    // The application's connection is closed before the target is read back by path.
    DestroyDatabaseGlobals();

    EXPECT_EQ(QueryRaw(target, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(QueryRaw(target, "PRAGMA user_version"), "42");
    EXPECT_EQ(QueryRaw(target, "PRAGMA application_id"), "7");
    // The engine reports the journal mode in lower case.
    EXPECT_EQ(QueryRaw(target, "PRAGMA journal_mode"), "wal");
    // Only the structure: no rows, and the engine's own statistics table is not copied.
    EXPECT_EQ(QueryRaw(target, "SELECT count(*) FROM sqlite3_cache"), "0");
    EXPECT_EQ(QueryRaw(target, "SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_stat1'"), "0");
    ExecRaw(target, "INSERT INTO sqlite3_cache VALUES('b', 2)");
    // Inserting ('b', 2) fires cache_count, which adds a SQLiteStats row with hits 1. The cross
    // join in cached then gives k 'b' and hits 1, read as "b1".
    EXPECT_EQ(QueryRaw(target, "SELECT k || hits FROM cached"), "b1");
    sqlite3_close(writer);
    // The source keeps only the writer's row 'a'. The copy added nothing to it.
    EXPECT_EQ(QueryRaw(source, "SELECT count(*) FROM sqlite3_cache"), "1");
    EXPECT_EQ(QueryRaw(source, "PRAGMA integrity_check"), "ok");
}

TEST_F(OpeningFiles, AStructureCopyStopsAtTheFirstFailingStatement)
{
    // The target already has a table c, so the copy succeeds on a, fails on c, and never reaches
    // d.
    const std::wstring source = m_folder.MakeDatabase(
        L"clash.db", "CREATE TABLE a(x); CREATE TABLE c(z); CREATE TABLE d(w);");
    OpenDatabase(L"target.db", "CREATE TABLE c(other);");
    CopySchemaFromDatabase(source);
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_NE(m_boxes.Last().text.find(LOC_EXECUTE_SQL), std::wstring::npos);
    // c was in the target already and a was added by the copy. d is absent, so statements stop
    // after the first failure.
    EXPECT_EQ(QueryRaw(m_path, "SELECT group_concat(name) FROM sqlite_master"), "c,a");

    m_boxes.Clear();
    // A source that does not exist gives one LOC_COPY_STRUCTURE box. The attempt must not create
    // that file either.
    CopySchemaFromDatabase(m_folder.Path(L"no-such-source.db"));
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_NE(m_boxes.Last().text.find(LOC_COPY_STRUCTURE), std::wstring::npos);
    EXPECT_FALSE(QFile::exists(platform::ToQString(m_folder.Path(L"no-such-source.db"))));
}

} // namespace
