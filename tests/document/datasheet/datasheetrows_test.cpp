// The rows of a datasheet speak Qt's model protocol: Qt's model tester follows them
// through a load, a sort, an insert, an edit, deletes and a reload, and a plain QTableView over
// the same rows shows and edits the cells the grid shows and edits.
#include "document/datasheet/datasheetrows.h"

#include "document/grid/cplheaderctrl.h"
#include "datasheetfixture.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace numbered;

class DatasheetRowsModel : public DatasheetFixture {
protected:
    void TearDown() override
    {
        m_table.reset();
        m_tester.reset();
        DatasheetFixture::TearDown();
    }

    // The tester watches the rows from their first line on.
    void MakeDatasheetFrame() override
    {
        DatasheetFixture::MakeDatasheetFrame();
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_rows.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    // A plain QTableView over the grid's rows, in a window of its own beside the grid's,
    // which keeps the keyboard.
    void ShowTable()
    {
        m_table = std::make_unique<QTableView>();
        m_table->setModel(m_rows.get());
        m_table->resize(500, 300);
        m_table->show();
        ShowActive(m_owner);
    }

    // The view and the grid have the same lines and columns, and every cell reads the same.
    void ExpectSameCells(const char* step) const
    {
        ASSERT_EQ(m_table->verticalHeader()->count(), Grid()->GetItemCount()) << step;
        ASSERT_EQ(m_table->horizontalHeader()->count(), Grid()->GetColumnCount()) << step;
        const QAbstractItemModel* model = m_table->model();
        for (int row = 0; row < Grid()->GetItemCount(); ++row)
            for (int column = 0; column < Grid()->GetColumnCount(); ++column)
                ASSERT_EQ(model->index(row, column).data().toString().toStdWString(), Grid()->GetItemText(row, column))
                    << step << ": row " << row << ", column " << column;
    }

    // The names of the grid's rows, line by line.
    std::vector<std::string> GridNames() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < Grid()->GetRecordCount(); ++row)
            names.push_back(testing_support::Utf8(Grid()->GetItemText(row, NAME)));
        return names;
    }

    bool WaitLoaded() const
    {
        return QTest::qWaitFor([this] { return Grid()->HasNewRowLine(); }, 10000);
    }

    std::unique_ptr<QAbstractItemModelTester> m_tester;
    std::unique_ptr<QTableView> m_table;
};

TEST_F(DatasheetRowsModel, AQTableViewAndTheGridShowAndEditTheSameCells)
{
    OpenDatabase(NumberedTable(2100));
    OpenDatasheet(L"t");
    ShowTable();
    ExpectSameCells("load");
    EXPECT_EQ(Grid()->GetItemCount(), 2101);

    // A sort asked by the view: the grid marks the column, and the view's current cell
    // goes with its row.
    const QModelIndex n6 = m_rows->index(5, NAME);
    m_table->setCurrentIndex(n6);
    m_table->sortByColumn(NAME, Qt::DescendingOrder);
    ASSERT_TRUE(WaitLoaded());
    ExpectSameCells("sort");
    const std::vector<std::string> names = GridNames();
    EXPECT_EQ(names.front() + ".." + names.back(), "n999..n1");
    EXPECT_TRUE(std::is_sorted(names.rbegin(), names.rend()));
    EXPECT_EQ(Grid()->horizontalHeader()->GetSortState(), SORT_MARK_DESCENDING);
    EXPECT_EQ(Grid()->GetSortColumn(), NAME);
    EXPECT_EQ(m_table->currentIndex().data().toString(), QStringLiteral("n6"));
    EXPECT_EQ(std::to_string(m_table->currentIndex().row()), Raw("SELECT count(*) FROM t WHERE name > 'n6'"));

    // An insert typed into the view's editor on the new-row line.
    const QModelIndex newRow = m_rows->index(2100, NAME);
    ASSERT_TRUE(m_rows->flags(newRow) & Qt::ItemIsEditable);
    m_table->edit(newRow);
    auto* editor = qobject_cast<QLineEdit*>(m_table->indexWidget(newRow));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("added"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Grid()->GetItemCount() == 2102; }, 10000));
    ExpectSameCells("insert");
    EXPECT_EQ(Grid()->GetItemText(2100, NAME), L"added");
    EXPECT_EQ(Raw("SELECT name FROM t WHERE id = 2101"), "added");

    // An edit typed into the grid.
    DoubleClick(0, NAME);
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(QStringLiteral("edited"));
    Key(Qt::Key_Tab);
    ExpectSameCells("edit");
    EXPECT_EQ(m_table->model()->index(0, NAME).data().toString(), QStringLiteral("edited"));
    EXPECT_EQ(Raw("SELECT name FROM t WHERE id = 999"), "edited");

    // Scattered rows deleted by the grid, and a run removed through the model as a view
    // removes rows.
    const std::vector<std::string> before = GridNames();
    Grid()->SelectRows(1, 1);
    Grid()->SelectRows(3, 4);
    m_boxes.QueueAnswer(platform::IDYES);
    Grid()->DeleteSelectedRows();
    ExpectSameCells("delete");
    ASSERT_TRUE(m_table->model()->removeRows(0, 2));
    ExpectSameCells("remove");
    EXPECT_FALSE(m_table->model()->removeRows(Grid()->GetRecordCount() - 1, 2)) << "the new-row line is no row";
    EXPECT_EQ(GridNames(), std::vector<std::string>(before.begin() + 5, before.end()));
    EXPECT_EQ(Raw("SELECT count(*) FROM t"), "2096");

    // A reload after another program's change reads the rows again in their order.
    testing_support::ExecRaw(m_path, "UPDATE t SET name = 'changed' WHERE id = 1");
    m_rows->Reload();
    ASSERT_TRUE(WaitLoaded());
    ExpectSameCells("reload");
    const std::vector<std::string> reloaded = GridNames();
    ASSERT_EQ(reloaded.size(), 2096u);
    EXPECT_EQ(reloaded[2094] + "," + reloaded[2095], "changed,added");
    EXPECT_EQ(m_boxes.Count(), 1u);
}

// A view's editor left as it opened writes nothing, as the grid's does: Qt's delegate
// hands its text back on Enter or Tab all the same, and an UPDATE would fire the table's
// triggers and take the file's write lock for nothing.
TEST_F(DatasheetRowsModel, AViewsEditorLeftAsItOpenedWritesNothing)
{
    OpenDatabase(NumberedTable(5) + "CREATE TABLE log(n);"
                                   "CREATE TRIGGER t_update AFTER UPDATE ON t BEGIN INSERT INTO log VALUES (old.id); END;");
    OpenDatasheet(L"t");
    ShowTable();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        const QModelIndex cell = m_rows->index(2, NAME);
        m_table->setCurrentIndex(cell);
        m_table->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(m_table->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("n3"));
        QTest::keyClick(editor, key);
        // The delegate closes its editor in a later turn of the event loop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_table->indexWidget(cell) == nullptr; }, 5000)) << key;
    }
    EXPECT_TRUE(m_rows->setData(m_rows->index(3, QTY), QStringLiteral("40")));
    EXPECT_EQ(Raw("SELECT count(*) FROM log"), "0");
    // A changed text is written, once.
    EXPECT_TRUE(m_rows->setData(m_rows->index(3, QTY), QStringLiteral("41")));
    EXPECT_EQ(Raw("SELECT group_concat(n) FROM log"), "4");
    EXPECT_EQ(Raw("SELECT qty FROM t WHERE id = 4"), "41");
}

// The cells a view may edit are the cells the grid gives an edit box: a table's cells
// but its BLOBs (a "..." button), the new-row line's once the rows are loaded, and
// none of a query.
TEST_F(DatasheetRowsModel, FlagsSayWhichCellsTheGridEdits)
{
    OpenDatabase("CREATE TABLE f(id INTEGER PRIMARY KEY, name TEXT, photo BLOB);"
                 "INSERT INTO f VALUES(1, 'one', x'01'), (2, 'two', NULL);");
    struct Case {
        const wchar_t* source;
        int mode;
        std::vector<bool> row;       // row 0's columns
        std::vector<bool> newRowLine; // the last line's columns
    };
    const Case cases[] = {
        {L"f", RECSET_MODE_TABLE, {true, true, false}, {true, true, false}},
        {L"SELECT * FROM f", RECSET_MODE_QUERY, {false, false, false}, {false, false, false}},
    };
    for (const Case& c : cases) {
        OpenDatasheet(c.source, c.mode);
        const int last = Grid()->GetItemCount() - 1;
        ASSERT_TRUE(Grid()->HasNewRowLine());
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(bool(m_rows->flags(m_rows->index(0, column)) & Qt::ItemIsEditable), c.row[column])
                << testing_support::Utf8(c.source) << ", column " << column;
            EXPECT_EQ(bool(m_rows->flags(m_rows->index(last, column)) & Qt::ItemIsEditable), c.newRowLine[column])
                << testing_support::Utf8(c.source) << ", new-row line, column " << column;
        }
        EXPECT_FALSE(m_rows->setData(m_rows->index(0, 2), QStringLiteral("text"))) << "no text into a BLOB";
    }
    EXPECT_EQ(Raw("SELECT hex(photo) FROM f WHERE id = 1"), "01");
}

} // namespace
