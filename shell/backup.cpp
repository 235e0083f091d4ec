/*
 * Keeps the time of the last backup in the application's data store, decides whether opening a
 * file calls for a backup, and makes the numbered copy. LoadLastBackupTime seeds the store node
 * and reads it into g_strLastBackup. IsBackupDue reads that node again and measures the days since
 * it against g_nBackupPeriod. CopyBackupFile names the copy with NextBackupNumber and hands the
 * work to CopyDatabaseFile. RecordBackupTime writes the new time afterwards, only into a node that
 * LoadLastBackupTime has created.
 */
#include "shell/backup.h"

#include "data/cappdatafile.h"
#include "data/constants.h"
#include "data/csplitpath.h"
#include "data/datetimeutil.h"
#include "data/formatstring.h"
#include "data/settings.h"
#include "document/session/cmainframebase.h"
#include "platform/utf16.h"
#include "shell/settingsloaders.h"

#include <QDir>

#include <cerrno>
#include <climits>
#include <cwctype>

namespace {

// Lengths must match; then each pair of characters is compared after towlower, so the marker text
// matches in any letter case.
bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

bool EndsWith(const std::wstring& text, const std::wstring& suffix)
{
    // The size test comes first so the unsigned subtraction cannot wrap below zero.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

void LoadLastBackupTime()
{
    CAppDataFile* store = MainAppDataFile();
    if (!store)
        return;
    // The node starts out holding the never-backed-up text, so IsBackupDue treats a new store as
    // having no backup yet.
    if (!store->NodeExists(NODE_BACKUP_DATE_TIME)) {
        store->CreateNode(NODE_BACKUP_DATE_TIME, NODE_TYPE_TEXT);
        store->AddTextValue(NODE_BACKUP_DATE_TIME, STR_NO_BACKUP_TIME);
    }
    store->GetTextValue(NODE_BACKUP_DATE_TIME, g_strLastBackup);
}

void RecordBackupTime()
{
    CAppDataFile* store = MainAppDataFile();
    // This function never creates the node; without it nothing is written.
    if (!store || !store->NodeExists(NODE_BACKUP_DATE_TIME))
        return;
    std::wstring now, date, time;
    store->UpdateTextValue(NODE_BACKUP_DATE_TIME, GetNowText(now, date, time));
}

bool IsBackupDue(const std::wstring& path)
{
    if (!g_bAutoBackup)
        return false;
    if (CAppDataFile* store = MainAppDataFile())
        store->GetTextValue(NODE_BACKUP_DATE_TIME, g_strLastBackup);
    std::wstring now, date, time;
    const int days = GetDaysSinceLastBackup(GetNowText(now, date, time));
    // Linux paths are case-sensitive: only the configured file itself is backed up.
    if (path != g_strBackupFile)
        return false;
    platform::DateValue last;
    // Either the marker text, compared without regard to case, or a time that does not parse makes
    // a backup due whatever the period.
    if (EqualsIgnoringCase(g_strLastBackup, STR_NO_BACKUP_TIME) || !ParseDateTimeText(g_strLastBackup, last).IsValid())
        return true; // never backed up, or no time that can be read
    // With BACKUP_DAILY, a last backup 0 days ago gives false and 1 day ago gives true.
    // BACKUP_WEEKLY needs 7 days. An unknown period never asks for a backup.
    switch (g_nBackupPeriod) {
    case BACKUP_DAILY:
        return days >= 1;
    case BACKUP_WEEKLY:
        return days >= 7;
    case BACKUP_EVERY_OPENING:
        return true;
    default:
        return false;
    }
}

// For example, with copies named notes<date>_3.db and notes<date>_7.db in the folder, the probe
// for notes<date>.db gives 8; with neither in the folder, best stays -1 and the result is 0.
int NextBackupNumber(const std::wstring& probe)
{
    const CSplitPath split(probe.c_str());
    const std::wstring prefix = split.GetFileName();
    const std::wstring suffix = split.GetExt();
    const QStringList names = QDir(platform::ToQString(g_strBackupFolder)).entryList(QDir::Files | QDir::Hidden);
    int best = -1;
    for (const QString& entry : names) {
        const std::wstring name = platform::FromQString(entry);
        // Matched literally: a '[' or '*' in a file name is no pattern.
        if (name.size() < prefix.size() + suffix.size() || !StartsWith(name, prefix) || !EndsWith(name, suffix))
            continue;
        const std::wstring title = CSplitPath(name.c_str()).GetFileName();
        // The last underscore is taken, so a name that itself contains underscores still yields
        // only its trailing number.
        const size_t underscore = title.rfind(L'_');
        if (title.empty() || underscore == std::wstring::npos)
            continue;
        best = std::max(best, ReadDecimal(title.substr(underscore + 1)));
    }
    // At INT_MAX the number stays put rather than overflowing; CopyBackupFile then stops retrying.
    return best < INT_MAX ? best + 1 : INT_MAX;
}

DatabaseCopyResult CopyBackupFile(const std::wstring& source, std::wstring& target, const std::atomic<bool>& cancel,
                                  const CopyPercent& progress)
{
    std::wstring now, date, time;
    GetNowText(now, date, time);
    const CSplitPath split(source.c_str());
    const std::wstring name = split.GetFileName();
    const std::wstring ext = split.GetExt();
    // The probe is the copy's path without "_<n>", which is what NextBackupNumber matches against.
    int number = NextBackupNumber(g_strBackupFolder + L"/" + name + date + ext);
    // Each call rewrites target, so target always holds the last path tried.
    const auto numbered = [&]() -> std::wstring {
        return FormatString(target, L"%s/%s%s_%d%s", g_strBackupFolder.c_str(), name.c_str(), date.c_str(), number,
                            ext.c_str());
    };
    // Another program backing the same file up into the folder, by hand or as it opens
    // the file, may take the number first, before this copy starts or while it runs:
    // this copy then takes the next one.
    return CopyDatabaseFile(source, numbered(), &cancel, progress, [&](std::wstring& path) {
        // Called when the chosen name is taken. A number already at INT_MAX ends the retries;
        // otherwise the next number becomes the new path.
        if (number == INT_MAX)
            return false;
        ++number;
        path = numbered();
        return true;
    });
}
