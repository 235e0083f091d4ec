#pragma once
// The document of a data window: its title, its views in their frames, and the file
// name it was opened with. Its template owns it; the last of its views gone, it goes too.
#include <string>
#include <vector>

class CDocTemplate;
class CView;

class CDocument {
public:
    CDocument() = default;
    virtual ~CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // File New: true keeps the window.
    virtual bool OnNewDocument() { return true; }
    // The open of a file; the document is discarded afterwards whatever it returns.
    virtual bool OnOpenDocument(const std::wstring&) { return false; }
    // Closes every frame of the document and then frees it: the caller must not use
    // the document afterwards.
    void OnCloseDocument();

    // The frames show the title; when the document has several, each its number after a
    // colon ("Album:1", "Album:2"), in the order they were made.
    void SetTitle(const std::wstring& title);
    const std::wstring& GetTitle() const { return m_strTitle; }
    // addToRecent enters the file in the recent-file list.
    void SetPathName(const std::wstring& path, bool addToRecent = true);
    const std::wstring& GetPathName() const { return m_strPathName; }

    const std::vector<CView*>& GetViews() const { return m_arrViews; }
    CDocTemplate* GetDocTemplate() const { return m_pTemplate; }

private:
    friend class CDocTemplate;
    friend class CView;
    void AddView(CView* view);
    // The last view of a document gone frees the document; otherwise the frames left
    // are numbered anew.
    void RemoveView(CView* view);
    void UpdateFrameTitles();

    std::wstring m_strTitle;
    std::wstring m_strPathName;
    std::vector<CView*> m_arrViews;
    CDocTemplate* m_pTemplate = nullptr;
    bool m_bClosing = false;
};
