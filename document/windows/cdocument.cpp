#include "document/windows/cdocument.h"

#include "document/windows/cchildframe.h"
#include "document/windows/cdoctemplate.h"
#include "document/windows/cview.h"
#include "platform/recentfiles.h"
#include "platform/utf16.h"

#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>

void CDocument::OnCloseDocument()
{
    m_bClosing = true;
    std::vector<QPointer<QWidget>> windows;
    for (CView* view : m_arrViews) {
        QWidget* window = view->GetParentFrame();
        if (!window)
            window = view;
        if (std::find(windows.begin(), windows.end(), window) == windows.end())
            windows.emplace_back(window);
    }
    // Each frame takes its views along; a view leaves the document as it goes. A frame
    // of the area is closed first, as its tab's close button does: the area then hands
    // the maximised state on to the window it activates next, which a frame merely
    // deleted does not (the other windows would stay small title bars).
    for (const QPointer<QWidget>& window : windows) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window.data()); frame && frame->mdiArea())
            frame->close();
        delete window.data();
    }
    if (m_pTemplate)
        m_pTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const std::wstring& title)
{
    m_strTitle = title;
    UpdateFrameTitles();
}

void CDocument::UpdateFrameTitles()
{
    std::vector<CChildFrame*> frames;
    for (CView* view : m_arrViews)
        if (CChildFrame* frame = view->GetParentFrame(); frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    const QString title = platform::ToQString(m_strTitle);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i]->setWindowTitle(frames.size() == 1 ? title : title + QStringLiteral(":%1").arg(i + 1));
}

void CDocument::SetPathName(const std::wstring& path, bool addToRecent)
{
    m_strPathName = path;
    if (addToRecent)
        platform::RecentFiles().Add(path);
}

void CDocument::AddView(CView* view)
{
    m_arrViews.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    std::erase(m_arrViews, view);
    if (m_bClosing)
        return;
    if (!m_arrViews.empty())
        UpdateFrameTitles();
    else if (m_pTemplate)
        m_pTemplate->RemoveDocument(this);
}
