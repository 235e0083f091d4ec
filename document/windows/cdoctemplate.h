#pragma once
// The document machinery of the data windows: a document with its views, each view in
// a child frame of the main window's MDI area, and the one template that makes them.
// File New makes a document, then its frame and view (the view's OnCreate runs), then
// the document's OnNewDocument; when that fails, document, frame and view go at once,
// otherwise the frame joins the MDI area, the view's initial update runs and the frame
// is activated. New Window makes one more frame and view on a document that has its
// windows already. The open of a file only runs a new document's OnOpenDocument: it
// makes no frame or view.
#include <QMdiArea>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CChildFrame;
class CDocument;
class CView;
class QMdiSubWindow;

class CDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using ViewFactory = std::function<CView*()>;

    CDocTemplate(DocumentFactory makeDocument, ViewFactory makeView);
    // Closes every document first.
    ~CDocTemplate();
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    // The area the frames are made in; without one a frame is a window of its own.
    void SetMdiArea(QMdiArea* area);
    QMdiArea* GetMdiArea() const { return m_pMdiArea; }

    // File New for the pending request (g_openRequest), which it consumes whatever the
    // result: the document whose window stays, null when none does.
    CDocument* OpenNewDocument();
    // New Window: another frame and view on the document, activated; null when the view
    // refuses its window.
    CView* OpenNewWindow(CDocument* document);
    // The open of a file: a document's OnOpenDocument with the path, and the document
    // discarded; the handler's result.
    bool OpenDocumentFile(const std::wstring& path);
    // Closes every document with its windows.
    void CloseAllDocuments();

    // The open documents in the order they were made.
    std::vector<CDocument*> GetDocuments() const;
    // The view of the active frame; null when none is active.
    CView* GetActiveView() const { return m_pActiveView; }

private:
    friend class CChildFrame;
    friend class CDocument;
    // Frees the document (its frames are gone).
    void RemoveDocument(CDocument* document);
    // A frame outside the area with a new view of the document in it, not yet created.
    CChildFrame* CreateNewFrame(CDocument* document);
    // The frame of a created view joins the area with its title; the view's initial
    // update runs and the frame is activated.
    void InitialUpdateFrame(CDocument* document, CChildFrame* frame);
    void OnFrameActivated(QMdiSubWindow* frame);

    DocumentFactory m_makeDocument;
    ViewFactory m_makeView;
    std::vector<std::unique_ptr<CDocument>> m_arrDocuments;
    QPointer<QMdiArea> m_pMdiArea;
    QPointer<CView> m_pActiveView;
    QMetaObject::Connection m_activation;
};
