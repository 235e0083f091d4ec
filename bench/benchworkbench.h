#pragma once
// The workbench as the program starts it, offscreen, from a folder of its own: the
// shipped application data file in its program folder, a home folder and a recent-file
// list of its own. Every box is answered OK; the file dialog gives the name the
// benchmark sets.
#include "platform/messagebox.h"
#include "platform/recentfiles.h"
#include "platform/utf16.h"
#include "platform/widgets/filedialog.h"
#include "platform/widgets/presenters.h"
#include "shell/ctabulonapp.h"
#include "shell/cmainframe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

class BenchWorkbench {
public:
    BenchWorkbench()
    {
        const QString program = m_folder.filePath(QStringLiteral("program"));
        const QString home = m_folder.filePath(QStringLiteral("home"));
        if (!m_folder.isValid() || !QDir().mkpath(program + QStringLiteral("/Data")) || !QDir().mkpath(home) ||
            !QFile::copy(QStringLiteral(TABULON_APPDATA_FILE), program + QStringLiteral("/Data/KVZDATA.KVZ")))
            Fail("cannot set up the program folder");
        QFile::setPermissions(program + QStringLiteral("/Data/KVZDATA.KVZ"), QFile::ReadOwner | QFile::WriteOwner);
        qputenv("HOME", QFile::encodeName(home));
        platform::UseRecentFileSettings(platform::FromQString(m_folder.filePath(QStringLiteral("profile.ini"))));
        StartupHooks& hooks = GetStartupHooks();
        hooks.programFolder = [program] { return platform::FromQString(program) + L"/"; };
        hooks.exitProcess = [](int) { Fail("the program ended at its start"); };
        hooks.pause = [](std::chrono::milliseconds) {};
        platform::InstallWidgetPresenters();
        platform::SetMessageBoxHandler([](const platform::MessageBoxRequest&) { return platform::IDOK; });
        platform::SetFileHandler([this](const platform::FileRequest&) { return m_strFileAnswer; });
        m_app = std::make_unique<CTabulonApp>();
        if (!m_app->InitInstance({QStringLiteral("tabulon")}))
            Fail("the program did not start");
    }
    ~BenchWorkbench()
    {
        m_app->ExitInstance();
        m_app.reset();
    }

    CTabulonApp& App() { return *m_app; }
    CMainFrame& Frame() { return *m_app->GetMainFrame(); }
    // The name the file dialog gives next.
    void AnswerFileDialog(const std::wstring& path) { m_strFileAnswer = path; }

private:
    [[noreturn]] static void Fail(const char* what)
    {
        std::fprintf(stderr, "workbench: %s\n", what);
        std::exit(1);
    }

    QTemporaryDir m_folder;
    std::unique_ptr<CTabulonApp> m_app;
    std::wstring m_strFileAnswer;
};
