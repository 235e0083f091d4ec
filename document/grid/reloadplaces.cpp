/*
 * Records the top and cursor lines before a reload as Places, each keyed through the rows'
 * LineKey. Start arms the noted places, and Find, called as lines arrive, searches for each
 * pending one and resumes where the previous search stopped. While the rows still load, a missing
 * key stays pending. Once loading has ended, a missing key falls back to its old line, clamped to
 * the new count.
 */
#include "document/grid/reloadplaces.h"

#include "document/grid/griditemmodel.h"

#include <algorithm>

void ReloadPlaces::Note(const GridItemModel& rows, int topLine, int cursorRow, int cursorColumn, bool cursorSelected)
{
    m_top = NoteLine(rows, topLine);
    m_cursor = NoteLine(rows, cursorRow);
    m_nCursorColumn = cursorColumn;
    m_bCursorSelected = cursorSelected;
}

ReloadPlaces::Place ReloadPlaces::NoteLine(const GridItemModel& rows, int line)
{
    Place place;
    if (line < 0 || line >= rows.LineCount())
        return place;
    place.m_nLine = line;
    // The new-row line has no key; it is found again as whatever line is last, if the rows still
    // have one.
    place.m_bNewRowLine = rows.HasNewRowLine() && line == rows.LineCount() - 1;
    if (!place.m_bNewRowLine)
        place.m_nKey = rows.LineKey(line);
    return place;
}

void ReloadPlaces::Start()
{
    m_top.m_bPending = m_top.m_nLine >= 0;
    m_cursor.m_bPending = m_cursor.m_nLine >= 0;
}

void ReloadPlaces::Drop()
{
    m_top.m_bPending = false;
    m_cursor.m_bPending = false;
}

int ReloadPlaces::FindLine(const GridItemModel& rows, Place& place)
{
    if (place.m_bNewRowLine)
        return rows.HasNewRowLine() ? rows.LineCount() - 1 : -1;
    const int line = rows.FindKeyLine(place.m_nKey, place.m_nLooked);
    // The next search starts at the current count, so lines already searched are not searched
    // again.
    place.m_nLooked = rows.LineCount();
    return line;
}

int ReloadPlaces::PlaceLine(const GridItemModel& rows, Place& place, bool loading, bool& found)
{
    found = false;
    if (!place.m_bPending)
        return -1;
    int line = FindLine(rows, place);
    found = line >= 0;
    if (!found && !loading)
        line = std::min(place.m_nLine, rows.LineCount() - 1);
    // A place stays pending only while the rows load and its row has not been found.
    if (line >= 0 || !loading)
        place.m_bPending = false;
    return line;
}

ReloadPlaces::Found ReloadPlaces::Find(const GridItemModel& rows)
{
    // A row that is gone leaves its place where its line was, and nothing selected there.
    const bool loading = rows.LinesLoading();
    Found found;
    found.m_nCursorRow = PlaceLine(rows, m_cursor, loading, found.m_bCursorFound);
    bool topFound = false;
    found.m_nTopRow = PlaceLine(rows, m_top, loading, topFound);
    return found;
}
