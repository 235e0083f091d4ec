#pragma once
// The relationship diagram of the open database: a window per table, laid out as the
// forest of its foreign keys, and a line from the lower right corner of every parent's
// window to the upper left corner of each child's window, drawn from the windows' live
// positions, so the lines follow a dragged, resized or scrolled window. The diagram
// scrolls in steps of 40 pixels across and 30 pixels down; the scroll bars' thumbs move
// the contents too. Each diagram holds its own state; the foreign-key map is only read.
//
// A window costs its widgets and a read of the table's columns, so a large diagram makes
// them as they are needed: the build makes the windows of the visible area, and more up
// to a slice, at once; the rest follow a slice at a time in later turns of the event
// loop, so the window keeps painting; a window that scrolling or a resize brings into
// view is made before the contents are painted. A window out of view waits hidden until
// it comes into view. Until a table has its window its line ends where the window will
// stand.
#include "document/pictures/cobjectimagelist.h"
#include "document/diagram/diagramlayout.h"

#include <QAbstractScrollArea>
#include <QLine>
#include <QTimer>

#include <cstddef>
#include <string>
#include <vector>

class CDiagramTableWnd;

inline constexpr int DIAGRAM_HSCROLL_STEP = 40;
inline constexpr int DIAGRAM_VSCROLL_STEP = 30;
// Windows the build makes at once (those of the visible area, and more up to this many),
// and windows made in each later turn of the event loop.
inline constexpr size_t DIAGRAM_FIRST_WINDOWS = 32;
inline constexpr size_t DIAGRAM_SLICE_WINDOWS = 12;

class CRelationshipDiagram : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CRelationshipDiagram(QWidget* parent = nullptr);

    // Lays the map's tables out and makes the first of their windows with the columns
    // read from the open database; the others follow in slices. The diagram is built
    // once, later calls do nothing.
    void BuildRelationshipDiagram(const ForeignKeyMap& map);

    const DiagramLayout& GetLayout() const { return m_layout; }
    // The table windows in the order they were made.
    const std::vector<CDiagramTableWnd*>& GetWindows() const { return m_arrWindows; }
    // The window of a map entry; null outside the map and while it is not made yet.
    CDiagramTableWnd* GetWindow(int entry) const;
    // True once every table has its window.
    bool AllWindowsMade() const { return m_arrWindows.size() == m_layout.m_arrOrder.size(); }
    // The lines as they are drawn now, in the viewport's pixels.
    std::vector<QLine> DiagramLinks() const;

    // The scroll ranges for a viewport of cx by cy pixels: every part of the layout can
    // be scrolled into view, and a layout that fits has no range.
    void UpdateDiagramScrollRanges(int cx, int cy);
    int GetHScrollPos() const;
    int GetVScrollPos() const;
    int GetHScrollMax() const;
    int GetVScrollMax() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The entry's window, placed where its layout rectangle is now shown.
    void MakeWindow(int entry);
    // Makes the entries' windows, their columns read in one read transaction.
    void MakeWindows(const std::vector<int>& entries);
    // The windows of the tables in the visible area, made or shown where they are not yet.
    void MakeVisibleWindows();
    // Makes windows in layout order until `count` windows more are made or all are.
    void MakeWindowsInOrder(size_t count);
    void MakeNextSlice();
    // Where the layout rectangle shows in the viewport at the scroll positions now.
    QRect ShownRect(int entry) const;
    // The entry's window's rectangle, or where its window will stand.
    QRect Place(int entry) const;

    CObjectImageList m_images;
    std::vector<std::vector<int>> m_arrChildren; // by map index, as the map had them
    std::vector<std::wstring> m_arrTableNames;   // by map index
    DiagramLayout m_layout;
    std::vector<CDiagramTableWnd*> m_arrWindows;      // creation order
    std::vector<CDiagramTableWnd*> m_arrEntryWindows; // by map index
    size_t m_nNextInOrder = 0; // the first place of the layout order whose window may be missing
    QTimer m_sliceTimer;
    bool m_bBuilt = false;
};
