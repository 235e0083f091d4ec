// A grid over rows that are read again keeps its top row and current row by the rows'
// keys, not by their lines: at once when those rows are among the lines, later when they
// come with lines that still load, and at their old lines once every line came without
// them. The user's own scroll ends the wait for the top row.
#include "document/grid/griditemmodel.h"

#include "gridfixture.h"

#include <QScrollBar>

#include <algorithm>
#include <numeric>

namespace {

// Rows known by a key each (the key is the text of every cell), which load in batches:
// the lines are the rows come so far, and the new-row line once every row has come.
class KeyedRows : public GridItemModel {
public:
    std::vector<long long> keys;
    bool loading = false;

    // Every row has come.
    void Show(std::vector<long long> rows)
    {
        keys = std::move(rows);
        loading = false;
        SetLineCount(static_cast<int>(keys.size()) + 1);
    }
    // The rows are read again: the first `come` of them are lines at once, the rest load.
    void Reload(std::vector<long long> rows, int come)
    {
        emit RowsAboutToReload();
        keys = std::move(rows);
        loading = come < static_cast<int>(keys.size());
        SetLineCount(loading ? come : come + 1);
        emit RowsReloaded();
    }

    std::wstring CellText(int row, int) const override
    {
        return row >= 0 && row < static_cast<int>(keys.size()) ? std::to_wstring(keys[static_cast<size_t>(row)]) : L"";
    }
    bool HasNewRowLine() const override { return !loading; }

    long long LineKey(int line) const override { return keys[static_cast<size_t>(line)]; }
    int FindKeyLine(long long key, int from) const override
    {
        const int rows = std::min(LineCount() - (loading ? 0 : 1), static_cast<int>(keys.size()));
        for (int line = from; line < rows; ++line)
            if (keys[static_cast<size_t>(line)] == key)
                return line;
        return -1;
    }
    bool LinesLoading() const override { return loading; }
};

std::vector<long long> Keys(long long first, long long last)
{
    std::vector<long long> keys(static_cast<size_t>(last - first + 1));
    std::iota(keys.begin(), keys.end(), first);
    return keys;
}

TEST(ReloadPlaces, TheTopRowAndTheCurrentRowFollowTheirRowsAsTheLinesCome)
{
    struct Case {
        const char* name;
        std::vector<long long> rows; // the rows read again
        int come;                    // lines there at once
        bool userScrolls;            // the user scrolls one line while the rest loads
        long long topKey;            // the row then on the top line, 0: expectTop is a line
        int expectTop;
        int expectCursor;
        bool cursorFound; // the current row is row 4101 again, and selected
    };
    // Before: rows 1 to 5000, the top line on row 4001, the current (selected) row 4101.
    std::vector<long long> gone = Keys(101, 5000);
    gone.erase(std::remove_if(gone.begin(), gone.end(), [](long long key) { return key == 4001 || key == 4101; }),
               gone.end());
    const Case cases[] = {
        {"among the first lines", Keys(101, 5000), 4900, false, 4001, 3900, 4000, true},
        {"in lines still to come", Keys(101, 5000), 2000, false, 4001, 3900, 4000, true},
        {"gone, found so once every line came", gone, 2000, false, 0, 4000, 4100, false},
        {"in lines still to come, the user scrolling", Keys(101, 5000), 2000, true, 0, -1, 4000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnerWindow owner;
        KeyedRows rows;
        CListFrame frame;
        frame.SetMode(CListFrame::MODE_DATASHEET, &rows);
        frame.Create(&owner, QRect(0, 0, 600, 380));
        frame.AddColumn(L"key", GRID_EDIT, 130, GRID_ALIGN_LEFT, GRID_NO_VALUE_TYPE);
        frame.InitGrid();
        ASSERT_NO_FATAL_FAILURE(ShowActive(owner));
        CListCtrlCombo* grid = frame.GetGrid();
        rows.Show(Keys(1, 5000));
        grid->SelectRow(4100);
        grid->verticalScrollBar()->setValue(4000);

        rows.Reload(c.rows, c.come);
        int scrolledTo = -1;
        if (c.userScrolls) {
            grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            scrolledTo = grid->GetTopIndex();
        }
        rows.loading = false;
        rows.SetLineCount(static_cast<int>(rows.keys.size()) + 1);

        EXPECT_EQ(grid->GetTopIndex(), c.userScrolls ? scrolledTo : c.expectTop);
        if (c.topKey) {
            EXPECT_EQ(grid->GetItemText(grid->GetTopIndex(), 0), std::to_wstring(c.topKey));
        }
        EXPECT_EQ(grid->GetCursorRow(), c.expectCursor);
        EXPECT_EQ(grid->IsRowSelected(grid->GetCursorRow()), c.cursorFound);
        if (c.cursorFound) {
            EXPECT_EQ(grid->GetItemText(c.expectCursor, 0), L"4101");
        }
    }
}

} // namespace
