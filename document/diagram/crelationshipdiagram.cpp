/*
 * Shows a scrollable diagram with one child window per table, made as they are needed. The build
 * lays out the map, records each entry's children and table name, then makes the visible windows
 * and more up to a first batch, and a zero-interval timer makes the rest in slices. Windows stand
 * at their layout rectangles shifted by the scroll position times the step sizes; scrolling moves
 * them with the viewport, and a move, resize or scroll repaints the links, which are drawn on the
 * viewport from the windows' current geometry. Resizes and scrolls make or show the windows that
 * come into view.
 */
#include "document/diagram/crelationshipdiagram.h"

#include "document/diagram/cdiagramtablewnd.h"
#include "data/cadbsqlexception.h"
#include "data/currentdb.h"
#include "data/readtransaction.h"
#include "document/session/currentdatabase.h"
#include "platform/utf16.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// Steps needed to bring an extent of `extent` pixels into a view of `view` pixels.
int ScrollMax(int extent, int view, int step) { return extent > view ? (extent - view + step - 1) / step : 0; }

} // namespace

CRelationshipDiagram::CRelationshipDiagram(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // One step of the bar is one step of the diagram, by line and by page alike.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(1);
        bar->setPageStep(1);
        // The range stays empty until the build sets it from the layout.
        bar->setRange(0, 0);
    }
    // A zero interval fires on each later turn of the event loop, so slices alternate with
    // painting and input.
    m_sliceTimer.setInterval(0);
    connect(&m_sliceTimer, &QTimer::timeout, this, [this] { MakeNextSlice(); });
}

void CRelationshipDiagram::BuildRelationshipDiagram(const ForeignKeyMap& map)
{
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    m_layout = LayoutRelationshipDiagram(map);
    // Indexed by map entry and all null until made; GetWindow's bounds check uses this size.
    m_arrEntryWindows.assign(map.m_arrEntries.size(), nullptr);
    for (const ForeignKeyMapEntry& entry : map.m_arrEntries) {
        m_arrChildren.push_back(entry.m_arrChildren);
        m_arrTableNames.push_back(entry.m_strTableName);
    }
    // Ranges are set before any window is made, because ShownRect reads the scroll positions that
    // a range may clamp.
    UpdateDiagramScrollRanges(viewport()->width(), viewport()->height());
    MakeVisibleWindows();
    // If 10 windows are visible, 22 more in layout order bring the first batch to 32.
    if (m_arrWindows.size() < DIAGRAM_FIRST_WINDOWS)
        MakeWindowsInOrder(DIAGRAM_FIRST_WINDOWS - m_arrWindows.size());
    // The timer runs only while some tables have no window.
    if (!AllWindowsMade())
        m_sliceTimer.start();
    viewport()->update();
}

QRect CRelationshipDiagram::ShownRect(int entry) const
{
    // The layout rectangle shifted by the scroll position in steps: at horizontal position 3, a
    // rectangle at x = 200 shows at x = 80.
    return m_layout.m_arrRects[static_cast<size_t>(entry)].translated(-GetHScrollPos() * DIAGRAM_HSCROLL_STEP,
                                                                     -GetVScrollPos() * DIAGRAM_VSCROLL_STEP);
}

QRect CRelationshipDiagram::Place(int entry) const
{
    const CDiagramTableWnd* window = GetWindow(entry);
    // A made window's own geometry counts, so a dragged window keeps its lines attached.
    return window ? window->geometry() : ShownRect(entry);
}

void CRelationshipDiagram::MakeWindow(int entry)
{
    const std::wstring& table = m_arrTableNames[static_cast<size_t>(entry)];
    auto* window = new CDiagramTableWnd(platform::ToQString(table), m_images, viewport());
    window->setGeometry(ShownRect(entry));
    std::vector<CADbSqlFieldInfo> fields;
    try {
        GetTableFields(table, fields);
    } catch (const CADbSqlException&) {
        // A table whose columns cannot be read shows an empty list.
        fields.clear();
    }
    window->FillDiagramTableWindow(fields);
    // The filter makes each move or resize of this window repaint the viewport, so the lines
    // follow it.
    window->installEventFilter(this);
    // A window out of view waits hidden until it comes into view: each window shown
    // repaints the whole diagram.
    if (ShownRect(entry).intersects(viewport()->rect()))
        window->show();
    m_arrWindows.push_back(window);
    m_arrEntryWindows[static_cast<size_t>(entry)] = window;
}

void CRelationshipDiagram::MakeWindows(const std::vector<int>& entries)
{
    if (entries.empty())
        return;
    // The columns of every table of the batch in one read.
    const ReadTransaction read(g_pCurrentDb);
    for (int entry : entries)
        MakeWindow(entry);
}

void CRelationshipDiagram::MakeVisibleWindows()
{
    const QRect visible = viewport()->rect();
    std::vector<int> entries;
    // Layout order decides the order in which visible windows are made; a hidden window already
    // made is shown when its geometry, which a drag may have moved off its layout rectangle, meets
    // the view.
    for (int entry : m_layout.m_arrOrder) {
        CDiagramTableWnd* window = GetWindow(entry);
        if (!window && ShownRect(entry).intersects(visible))
            entries.push_back(entry);
        else if (window && window->isHidden() && window->geometry().intersects(visible))
            window->show();
    }
    MakeWindows(entries);
}

void CRelationshipDiagram::MakeWindowsInOrder(size_t count)
{
    const std::vector<int>& order = m_layout.m_arrOrder;
    std::vector<int> entries;
    // m_nNextInOrder only moves forward, so places already passed, made by view or by an earlier
    // slice, are never scanned again.
    for (; entries.size() < count && m_nNextInOrder < order.size(); ++m_nNextInOrder)
        if (!GetWindow(order[m_nNextInOrder]))
            entries.push_back(order[m_nNextInOrder]);
    MakeWindows(entries);
}

void CRelationshipDiagram::MakeNextSlice()
{
    MakeWindowsInOrder(DIAGRAM_SLICE_WINDOWS);
    if (AllWindowsMade())
        m_sliceTimer.stop();
}

CDiagramTableWnd* CRelationshipDiagram::GetWindow(int entry) const
{
    // Entries outside the map, negative ones included, give null.
    if (entry < 0 || entry >= static_cast<int>(m_arrEntryWindows.size()))
        return nullptr;
    return m_arrEntryWindows[static_cast<size_t>(entry)];
}

std::vector<QLine> CRelationshipDiagram::DiagramLinks() const
{
    std::vector<QLine> lines;
    for (size_t parent = 0; parent < m_arrChildren.size(); ++parent) {
        const QRect p = Place(static_cast<int>(parent));
        for (int child : m_arrChildren[parent]) {
            // A table's key to itself has no line to draw.
            if (child == static_cast<int>(parent))
                continue;
            // From just past the parent's lower right corner (x + width, y + height, one pixel
            // beyond QRect's right() and bottom()) to the child's top left.
            lines.emplace_back(QPoint(p.x() + p.width(), p.y() + p.height()), Place(child).topLeft());
        }
    }
    return lines;
}

void CRelationshipDiagram::UpdateDiagramScrollRanges(int cx, int cy)
{
    // Shrinking a range moves the position into it, and the contents follow.
    horizontalScrollBar()->setRange(0, ScrollMax(m_layout.m_nMaxRight, cx, DIAGRAM_HSCROLL_STEP));
    verticalScrollBar()->setRange(0, ScrollMax(m_layout.m_nMaxBottom, cy, DIAGRAM_VSCROLL_STEP));
}

int CRelationshipDiagram::GetHScrollPos() const { return horizontalScrollBar()->value(); }
int CRelationshipDiagram::GetVScrollPos() const { return verticalScrollBar()->value(); }
int CRelationshipDiagram::GetHScrollMax() const { return horizontalScrollBar()->maximum(); }
int CRelationshipDiagram::GetVScrollMax() const { return verticalScrollBar()->maximum(); }

void CRelationshipDiagram::paintEvent(QPaintEvent*)
{
    // Only the lines are painted here; the table windows paint themselves as children of the
    // viewport.
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Text), 1));
    for (const QLine& line : DiagramLinks())
        painter.drawLine(line);
}

void CRelationshipDiagram::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The range comes first, since it may clamp the position and scroll; only then are the windows
    // brought into view made.
    UpdateDiagramScrollRanges(viewport()->width(), viewport()->height());
    MakeVisibleWindows();
}

void CRelationshipDiagram::scrollContentsBy(int dx, int dy)
{
    // The windows move with the contents; the lines are drawn anew from them.
    viewport()->scroll(dx * DIAGRAM_HSCROLL_STEP, dy * DIAGRAM_VSCROLL_STEP);
    MakeVisibleWindows();
    // The whole viewport is repainted so the lines between the moved and newly made windows are
    // drawn again.
    viewport()->update();
}

bool CRelationshipDiagram::eventFilter(QObject* watched, QEvent* event)
{
    // Only a move or resize of a watched window repaints; every event still passes on to the base
    // filter.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        viewport()->update();
    return QAbstractScrollArea::eventFilter(watched, event);
}
