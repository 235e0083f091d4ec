// A grid over a datasheet's rows, as a data window shows them: header clicks sort the
// rows, a painted viewport reads them in one read transaction, a jump repaints only the
// scroll bar's slider places, and the stripes, the selection and the current cell.
#include "document/datasheet/datasheetrows.h"

#include "data/cadbsqldb.h"
#include "document/grid/cplheaderctrl.h"
#include "datasheetfixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

using namespace numbered;

class DatasheetGrid : public DatasheetFixture {};

// The first header click sorts ascending and the next one, on another column, descending;
// the rows are reloaded in that order and the view never resets.
TEST_F(DatasheetGrid, HeaderClicksSortTheDatasheet)
{
    OpenDatabase("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, qty INTEGER);"
                 "INSERT INTO t VALUES(1, 'b', 20), (2, 'c', 10), (3, 'a', 30);");
    OpenDatasheet(L"t");
    QSignalSpy resets(Grid()->model(), &QAbstractItemModel::modelReset);
    auto* header = qobject_cast<CPLHeaderCtrl*>(Grid()->horizontalHeader());
    ASSERT_NE(header, nullptr);
    auto clickHeader = [&](int c) {
        const QRect r(header->sectionViewportPosition(c), 0, header->sectionSize(c), header->height());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(), r.center());
        QTest::qWait(0);
        return QTest::qWaitFor([this] { return Grid()->HasNewRowLine(); }, 10000);
    };
    auto column = [&](int c) {
        std::wstring all;
        for (int r = 0; r < 3; ++r)
            all += m_frame->GetItemText(r, c);
        return all;
    };
    ASSERT_TRUE(clickHeader(NAME));
    EXPECT_EQ(column(NAME), L"abc");
    EXPECT_EQ(header->GetSortState(), SORT_MARK_ASCENDING);
    ASSERT_TRUE(clickHeader(QTY));
    EXPECT_EQ(column(QTY), L"302010");
    EXPECT_EQ(header->GetSortState(), SORT_MARK_DESCENDING);
    EXPECT_EQ(Grid()->GetSortColumn(), QTY);
    EXPECT_EQ(resets.count(), 0);
}

// A painted viewport reads its rows in one read transaction that ends with the paint:
// afterwards another connection can write, and a transaction the program had open
// before the paint is still open after it.
TEST_F(DatasheetGrid, PaintEndsItsReadTransactionAndKeepsAnOpenOne)
{
    OpenDatabase(NumberedTable(50));
    OpenDatasheet(L"t");
    sqlite3* db = m_model->m_pRecSet->m_pDatabase->m_pDb;
    Grid()->viewport()->repaint();
    EXPECT_TRUE(sqlite3_get_autocommit(db));
    testing_support::ExecRaw(m_path, "UPDATE t SET name = 'changed' WHERE id = 1");
    EXPECT_EQ(Raw("SELECT name FROM t WHERE id = 1"), "changed");

    m_model->m_pRecSet->m_pDatabase->ExecuteCmd(L"BEGIN");
    Grid()->viewport()->repaint();
    EXPECT_FALSE(sqlite3_get_autocommit(db)) << "the paint ended a transaction it did not begin";
    m_model->m_pRecSet->m_pDatabase->ExecuteCmd(L"ROLLBACK");
}

// A jump, and rows that come or go (a load's progress, a delete), repaint only the rows
// of the scroll bar where its slider was and where it is now; what the window then shows
// of the bar is what a full paint of it draws.
TEST_F(DatasheetGrid, JumpsAndNewRowsRepaintOnlyTheScrollBarsSliderPlaces)
{
    OpenDatabase(NumberedTable(5000));
    OpenDatasheet(L"t");
    QScrollBar* bar = Grid()->verticalScrollBar();
    QApplication::processEvents();
    struct PaintedRegions : QObject {
        std::vector<QRect> rects;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                    rects.push_back(rect);
            return false;
        }
    } painted;
    bar->installEventFilter(&painted);
    const struct {
        const char* change;
        int value;
    } steps[] = {{"top", 2500}, {"top", 40},     {"top", 4900},  {"top", 1234},   {"top", 0},
                 {"lines", 60000}, {"lines", 2000000}, {"top", 1500000}, {"lines", 1800000}, {"lines", 5001}};
    for (const auto& step : steps) {
        painted.rects.clear();
        if (std::string(step.change) == "top")
            bar->setValue(step.value);
        else
            Grid()->SetItemCountEx(step.value);
        Grid()->viewport()->repaint();
        QApplication::processEvents();
        if (std::string(step.change) == "top") {
            ASSERT_EQ(bar->value(), step.value);
        }
        ASSERT_FALSE(painted.rects.empty()) << step.change << " " << step.value;
        for (const QRect& rect : painted.rects)
            EXPECT_LT(rect.height(), bar->height() / 2) << step.change << " " << step.value;
        const QPoint at = bar->mapTo(bar->window(), QPoint(0, 0));
        const QImage shown =
            bar->screen()->grabWindow(bar->window()->winId(), at.x(), at.y(), bar->width(), bar->height()).toImage();
        const QImage full = bar->grab().toImage();
        ASSERT_EQ(shown.size(), full.size());
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), full.convertToFormat(QImage::Format_RGB32))
            << step.change << " " << step.value;
    }
    bar->removeEventFilter(&painted);
}

// A grid made while the mouse button is held down elsewhere (the double-click in the
// tree that opened its window) is no divider drag: its cells are framed, and the first
// header click after the release sorts.
TEST_F(DatasheetGrid, AGridMadeWhileTheButtonIsHeldIsNoDividerDrag)
{
    OpenDatabase("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, qty INTEGER);"
                 "INSERT INTO t VALUES(1, 'b', 20), (2, 'c', 10), (3, 'a', 30);");
    ShowActive(m_owner);
    QTest::mousePress(&m_owner, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(5, 5));
    ASSERT_TRUE(QGuiApplication::mouseButtons() & Qt::LeftButton);
    OpenDatasheet(L"t");
    QTest::mouseRelease(&m_owner, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(5, 5));
    QApplication::processEvents();

    const QImage image = Grid()->viewport()->grab().toImage();
    const QRect cell = Grid()->GetCellRect(0, NAME);
    EXPECT_EQ(image.pixelColor(cell.right(), cell.center().y()).rgb(), m_frame->GetBorderColor().rgb());
    CPLHeaderCtrl* header = Grid()->horizontalHeader();
    const QRect section(header->sectionViewportPosition(NAME), 0, header->sectionSize(NAME), header->height());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(), section.center());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Grid()->HasNewRowLine(); }, 10000));
    EXPECT_EQ(m_frame->GetItemText(0, NAME) + m_frame->GetItemText(1, NAME) + m_frame->GetItemText(2, NAME), L"abc");
}

// Stripes by row parity, the selection colour on selected rows, and the current cell
// without background; one screenshot is kept in the build folder.
TEST_F(DatasheetGrid, PaintsStripesSelectionAndTheCurrentCell)
{
    OpenDatabase(NumberedTable(8));
    OpenDatasheet(L"t");
    Grid()->BeginEdit(4, QTY, true);
    // Selected after BeginEdit, which clears the selection (SelectRow would close the cell).
    Grid()->SelectRows(2, 2);
    QApplication::processEvents();
    const QImage image = Grid()->viewport()->grab().toImage();
    auto pixel = [&](int row, int column) {
        const QRect cell = Grid()->GetCellRect(row, column);
        // Near the cell's right edge: inside its border, clear of its left-aligned text.
        return image.pixelColor(cell.right() - 6, cell.center().y()).rgb();
    };
    const QColor highlight = Grid()->palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(pixel(0, NAME), QColor(0, 255, 0).rgb());
    EXPECT_EQ(pixel(1, NAME), QColor(0, 0, 255).rgb());
    EXPECT_EQ(pixel(2, NAME), highlight.rgb());
    EXPECT_EQ(pixel(3, NAME), QColor(0, 0, 255).rgb());
    EXPECT_EQ(pixel(4, NAME), QColor(0, 255, 0).rgb());
    EXPECT_NE(pixel(4, QTY), QColor(0, 255, 0).rgb()); // the current cell: no stripe
    EXPECT_EQ(pixel(8, ID), QColor(0, 255, 0).rgb());  // the new-row line is striped too
    // A cell border frames every cell.
    const QRect cell = Grid()->GetCellRect(0, NAME);
    EXPECT_EQ(image.pixelColor(cell.right(), cell.center().y()).rgb(), m_frame->GetBorderColor().rgb());
    EXPECT_TRUE(m_frame->grab().save(QStringLiteral(TABULON_BINARY_DIR "/datasheet_grid.png")));
}

} // namespace
