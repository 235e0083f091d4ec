// Opening database files, and finding and activating open data windows.
#include "shell/ctabulonapp.h"

#include "data/constants.h"
#include "data/formatstring.h"
#include "document/windows/cdoctemplate.h"
#include "document/windows/ctabulonview.h"
#include "document/windows/datawindows.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/utf16.h"
#include "shell/cmainframe.h"
#include "shell/cworkspacebar.h"

#include <QFileInfo>

namespace {

// Gives the full path of a relative name, taken from the process's current folder, so that the
// boxes name the very file meant.
std::wstring AbsolutePath(const std::wstring& path)
{
    return platform::FromQString(QFileInfo(platform::ToQString(path)).absoluteFilePath());
}

} // namespace

bool CTabulonApp::OpenDocumentFile(const std::wstring& path)
{
    // The engine makes an empty database wherever it is asked to open one: a mistyped
    // name would become a new file and a recent-file entry.
    const bool creating = m_pMainWnd && m_pMainWnd->m_bCreatingDatabase;
    // An empty path skips the question and goes straight to the open, and so does any path while
    // New database runs, since the user has agreed to the new file already.
    if (!path.empty() && !creating && !platform::PathExists(path)) {
        std::wstring text;
        FormatString(text, STR_CREATE_MISSING_FILE, AbsolutePath(path));
        // No is the default button, so Enter keeps a mistyped name from becoming a new file.
        if (platform::MessageBox(m_pMainWnd.get(), text, STR_PRODUCT_NAME,
                                 platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2) !=
            platform::IDYES)
            return false;
    }
    return OpenDatabaseFile(path);
}

bool CTabulonApp::OpenExistingDocumentFile(const std::wstring& path)
{
    // Checked here first, so a vanished file gets this error instead of the offer to create it; a
    // path that exists then passes OpenDocumentFile without a question.
    if (!platform::PathExists(path)) {
        std::wstring text;
        FormatString(text, STR_FILE_GONE, AbsolutePath(path));
        platform::MessageBox(m_pMainWnd.get(), text, STR_ERROR_CAPTION, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    return OpenDocumentFile(path);
}

void CTabulonApp::OnFileNew() { DataWindowTemplate().OpenNewDocument(); }

CTabulonDoc* CTabulonApp::FindDataDocument(int kind, const std::wstring& object)
{
    // The leading :: calls the free function of this name; without it the member would call itself
    // without end.
    return ::FindDataDocument(kind, object);
}

bool CTabulonApp::ActivateOpenDocument(int kind, const std::wstring& object) { return ActivateDataWindow(kind, object); }

bool CTabulonApp::NextRecentFile(std::wstring& out) { return ::NextRecentFile(out); }

WorkspaceServices CTabulonApp::GetWorkspaceServices()
{
    // Every lambda captures this, so the services must not run once the application object is
    // gone.
    return {m_imageList,
            [this](int kind, const std::wstring& object) { return ActivateOpenDocument(kind, object); },
            [this] { return m_bDatabaseOpen; },
            [this](std::wstring& path) { return NextRecentFile(path); },
            [this](const std::wstring& path) { return OpenDocumentFile(path); },
            [this](const std::wstring& path) { return OpenExistingDocumentFile(path); }};
}
