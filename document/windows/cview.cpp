/*
 * Ties a view to its document until it is destroyed, and finds its enclosing child frame.
 */
#include "document/windows/cview.h"

#include "document/windows/cchildframe.h"
#include "document/windows/cdocument.h"

CView::CView() = default;

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

CChildFrame* CView::GetParentFrame() const
{
    // The nearest frame ancestor wins; null when there is none.
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
        if (auto* frame = qobject_cast<CChildFrame*>(parent))
            return frame;
    return nullptr;
}
