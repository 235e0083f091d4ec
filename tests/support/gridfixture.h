#pragma once
// Grid fixtures: a grid frame in a shown and active owner window that records the
// frame's messages, with the helpers that work it as a user does; the grid alone, with
// nothing of the rows or the windows built on it.
#include "data/constants.h"
#include "data/settings.h"
#include "document/grid/cinlineedit.h"
#include "document/grid/clistctrlcombo.h"
#include "document/grid/clistframe.h"
#include "ownerwindow.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The grid's selected rows in ascending order, by its own selection walk.
inline std::vector<int> SelectedRows(CListCtrlCombo& grid)
{
    std::vector<int> rows;
    grid.RestartSelectionWalk();
    for (int row = grid.GetNextSelectedItem(); row >= 0; row = grid.GetNextSelectedItem())
        rows.push_back(row);
    return rows;
}

// Records the regions a widget is painted in from now on.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget)
        : m_pWidget(widget)
    {
        widget->installEventFilter(this);
    }
    ~PaintRecorder() override { m_pWidget->removeEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QWidget* m_pWidget;
};

// Shows the window and waits until it is the active window.
inline void ShowActive(QWidget& window)
{
    window.resize(640, 400);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// A grid frame inside a shown, active owner window, and the helpers that work its grid.
// A fixture holds it beside its own test base and calls SetUpGrid from its SetUp.
class GridHost {
protected:
    virtual ~GridHost() = default;

    // The datasheet look the frames take (green and blue stripes, black text, the default
    // font) and a recorder of the caption lines written from now on.
    void SetUpGrid()
    {
        g_clrEvenRow = 0x0000FF00; // green (0x00BBGGRR)
        g_clrOddRow = 0x00FF0000;  // blue
        g_clrText = 0x00000000;
        g_strFontFace = STR_DEFAULT_FONT_FACE;
        g_strFontSize = STR_DEFAULT_FONT_SIZE;
        m_lines = std::make_unique<testing_support::CaptionRecorder>();
    }

    // A list-mode frame with the given columns (title, kind), 100 pixels wide, shown.
    CListFrame& MakeListFrame(const std::vector<std::pair<std::wstring, int>>& columns, bool readOnly = false)
    {
        CloseFrame();
        m_frame = std::make_unique<CListFrame>();
        m_frame->SetMode(CListFrame::MODE_LIST);
        m_frame->SetReadOnly(readOnly);
        m_frame->Create(&m_owner, QRect(0, 0, 600, 380));
        for (const auto& [title, kind] : columns)
            m_frame->AddColumn(title, kind, 100, 1, -1);
        m_frame->InitGrid();
        ShowActive(m_owner);
        return *m_frame;
    }
    // Three edit columns over three lines.
    void MakeEditGrid(bool readOnly = false)
    {
        MakeListFrame({{L"a", GRID_EDIT}, {L"b", GRID_EDIT}, {L"c", GRID_EDIT}}, readOnly);
        FillList({{L"a0", L"b0", L"c0"}, {L"a1", L"b1", L"c1"}, {L"a2", L"b2", L"c2"}});
    }

    // Fills a list grid: row r holds texts[r].
    void FillList(const std::vector<std::vector<std::wstring>>& texts)
    {
        CListCtrlCombo* grid = m_frame->GetGrid();
        for (const auto& line : texts) {
            const int row = grid->InsertItem(grid->GetItemCount(), line[0]);
            for (size_t c = 1; c < line.size(); ++c)
                grid->SetItemText(row, static_cast<int>(c), line[c]);
        }
    }

    CListCtrlCombo* Grid() const { return m_frame->GetGrid(); }
    // The frame goes, with whatever a fixture built on it.
    virtual void CloseFrame() { m_frame.reset(); }

    // The keyboard's current cell: row and column, -1 and -1 without one.
    std::pair<int, int> Current() const { return {Grid()->GetCurrentRow(), Grid()->GetCurrentColumn()}; }

    std::vector<int> Selected() const { return SelectedRows(*Grid()); }

    // No visible editor stands anywhere but over the cell it edits.
    void ExpectNoEditorOverAnotherRow(const char* step) const
    {
        for (int column = 0; column < Grid()->GetColumnCount(); ++column) {
            QWidget* editor = Grid()->GetEditorWidget(column);
            if (!editor || !editor->isVisible())
                continue;
            EXPECT_EQ(Current().second, column) << step;
            const QRect cell = Grid()->GetCellRect(Grid()->GetCurrentRow(), column)
                                   .translated(Grid()->viewport()->geometry().topLeft());
            EXPECT_EQ(editor->geometry(), cell) << step;
            if (auto* edit = qobject_cast<CInlineEdit*>(editor)) {
                EXPECT_EQ(edit->GetRow(), Grid()->GetCurrentRow()) << step;
            }
        }
    }

    // The centre of a cell in the grid's viewport.
    QPoint CellCentre(int row, int column) const { return Grid()->GetCellRect(row, column).center(); }

    void Click(int row, int column)
    {
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(), CellCentre(row, column));
    }
    // A double-click as the window system delivers it: press, release, press, double-click, release.
    void DoubleClickAt(const QPoint& viewportPoint)
    {
        QTest::mouseDClick(m_owner.windowHandle(), Qt::LeftButton, Qt::KeyboardModifiers(),
                           Grid()->viewport()->mapTo(&m_owner, viewportPoint));
    }
    void DoubleClick(int row, int column) { DoubleClickAt(CellCentre(row, column)); }

    // Sends a key to the widget that has the focus.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
    static void Type(const QString& text)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, text);
    }

    std::unique_ptr<testing_support::CaptionRecorder> m_lines;
    OwnerWindow m_owner;
    std::unique_ptr<CListFrame> m_frame;
};

// The grid alone, with a recorder that answers the boxes it shows.
class GridFixture : public testing::Test, protected GridHost {
protected:
    void SetUp() override { SetUpGrid(); }
    void TearDown() override
    {
        CloseFrame();
        m_lines.reset();
    }

    testing_support::BoxRecorder m_boxes;
};
