#pragma once
// Where a grid's top row and current row go across a reload of its rows: noted by the
// rows' keys before the reload, and found by them as the lines come afterwards. A row that
// is gone leaves its place where its line was once every line has come without it.
class GridItemModel;

class ReloadPlaces {
public:
    // Before the reload: the top line, the keyboard's current cell (-1 none) and whether
    // its row was selected.
    void Note(const GridItemModel& rows, int topLine, int cursorRow, int cursorColumn, bool cursorSelected);
    // After the reload: the noted places wait for their rows.
    void Start();
    // The user's own choice of a row ends both waits; the user's own scroll the top row's.
    void Drop();
    void DropTop() { m_top.m_bPending = false; }
    bool IsPending() const { return m_top.m_bPending || m_cursor.m_bPending; }

    // The places as far as the lines have come; -1 for a place still waiting, or none.
    struct Found {
        int m_nCursorRow = -1;
        bool m_bCursorFound = false; // by its key, not put where its line was
        int m_nTopRow = -1;
    };
    Found Find(const GridItemModel& rows);
    int GetCursorColumn() const { return m_nCursorColumn; }
    bool WasCursorSelected() const { return m_bCursorSelected; }

private:
    // A place: its line before and the key of the row there; pending until that row is
    // among the lines, or, once every line has come without it, put where the line was.
    struct Place {
        int m_nLine = -1;
        long long m_nKey = 0;
        bool m_bNewRowLine = false;
        bool m_bPending = false;
        int m_nLooked = 0; // the lines before this one were looked at for the key
    };
    static Place NoteLine(const GridItemModel& rows, int line);
    // The place's line now; -1 while its row is not among the lines.
    static int FindLine(const GridItemModel& rows, Place& place);
    static int PlaceLine(const GridItemModel& rows, Place& place, bool loading, bool& found);

    Place m_top;
    Place m_cursor;
    int m_nCursorColumn = -1;
    bool m_bCursorSelected = false;
};
