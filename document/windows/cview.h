#pragma once
// A view of a document, the one widget of its child frame.
#include <QWidget>

class CChildFrame;
class CDocument;

class CView : public QWidget {
    Q_OBJECT
public:
    CView();
    // Leaves its document, which goes with its last view.
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CChildFrame* GetParentFrame() const;

    // The view's window exists and knows its document; -1 refuses the window.
    virtual int OnCreate() { return 0; }
    // After the document's OnNewDocument succeeded.
    virtual void OnInitialUpdate() {}
    // The view's frame became the active one (activate true) or stopped being it.
    virtual void OnActivateView(bool, CView*, CView*) {}

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
