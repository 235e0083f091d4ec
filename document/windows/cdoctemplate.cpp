#include "document/windows/cdoctemplate.h"

#include "document/session/openrequest.h"
#include "document/windows/cchildframe.h"
#include "document/windows/cdocument.h"
#include "document/windows/cview.h"

#include <QMdiArea>

#include <algorithm>

CDocTemplate::CDocTemplate(DocumentFactory makeDocument, ViewFactory makeView)
    : m_makeDocument(std::move(makeDocument))
    , m_makeView(std::move(makeView))
{
}

CDocTemplate::~CDocTemplate()
{
    QObject::disconnect(m_activation);
    CloseAllDocuments();
}

void CDocTemplate::SetMdiArea(QMdiArea* area)
{
    QObject::disconnect(m_activation);
    m_pMdiArea = area;
    if (area)
        m_activation = QObject::connect(area, &QMdiArea::subWindowActivated, area,
                                        [this](QMdiSubWindow* frame) { OnFrameActivated(frame); });
}

CDocument* CDocTemplate::OpenNewDocument()
{
    // The request serves this File New only, whatever its outcome.
    struct ConsumeRequest {
        ~ConsumeRequest() { g_openRequest = OpenRequest(); }
    } consume;

    m_arrDocuments.push_back(m_makeDocument());
    CDocument* document = m_arrDocuments.back().get();
    document->m_pTemplate = this;

    CChildFrame* frame = CreateNewFrame(document);
    // The frame joins the area only once its document is made: a tabbed area shows a
    // tab for every frame it holds, hidden or not, so a statement that runs without a
    // window (its boxes shown meanwhile) or a document that fails would show an empty
    // "(Untitled)" window behind its box.
    if (frame->GetActiveView()->OnCreate() == -1 || !document->OnNewDocument()) {
        document->OnCloseDocument();
        return nullptr;
    }
    InitialUpdateFrame(document, frame);
    return document;
}

CView* CDocTemplate::OpenNewWindow(CDocument* document)
{
    if (!document || document->m_pTemplate != this)
        return nullptr;
    CChildFrame* frame = CreateNewFrame(document);
    CView* view = frame->GetActiveView();
    if (view->OnCreate() == -1) {
        delete frame;
        return nullptr;
    }
    InitialUpdateFrame(document, frame);
    return view;
}

CChildFrame* CDocTemplate::CreateNewFrame(CDocument* document)
{
    auto* frame = new CChildFrame;
    CView* view = m_makeView();
    document->AddView(view);
    frame->setWidget(view);
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CDocument* document, CChildFrame* frame)
{
    if (m_pMdiArea)
        m_pMdiArea->addSubWindow(frame);
    document->UpdateFrameTitles();
    frame->GetActiveView()->OnInitialUpdate();
    frame->ActivateFrame();
}

bool CDocTemplate::OpenDocumentFile(const std::wstring& path)
{
    const std::unique_ptr<CDocument> document = m_makeDocument();
    document->m_pTemplate = this;
    return document->OnOpenDocument(path);
}

void CDocTemplate::CloseAllDocuments()
{
    while (!m_arrDocuments.empty())
        m_arrDocuments.front()->OnCloseDocument();
}

std::vector<CDocument*> CDocTemplate::GetDocuments() const
{
    std::vector<CDocument*> documents;
    for (const std::unique_ptr<CDocument>& document : m_arrDocuments)
        documents.push_back(document.get());
    return documents;
}

void CDocTemplate::RemoveDocument(CDocument* document)
{
    const auto at = std::find_if(m_arrDocuments.begin(), m_arrDocuments.end(),
                                 [document](const std::unique_ptr<CDocument>& held) { return held.get() == document; });
    if (at == m_arrDocuments.end())
        return;
    // Out of the list first: the document's destructor may close windows that look it up.
    std::unique_ptr<CDocument> freed = std::move(*at);
    m_arrDocuments.erase(at);
}

void CDocTemplate::OnFrameActivated(QMdiSubWindow* frame)
{
    auto* childFrame = qobject_cast<CChildFrame*>(frame);
    CView* next = childFrame ? childFrame->GetActiveView() : nullptr;
    CView* previous = m_pActiveView;
    if (next == previous)
        return;
    m_pActiveView = next;
    if (previous)
        previous->OnActivateView(false, next, previous);
    if (next)
        next->OnActivateView(true, next, previous);
}
