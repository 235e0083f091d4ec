#include "document/windows/ctabulondoc.h"

#include "data/cadbsqldb.h"
#include "data/cadbsqlexception.h"
#include "data/constants.h"
#include "data/currentdb.h"
#include "data/databasestructure.h"
#include "data/dbschema.h"
#include "data/failure.h"
#include "data/formatstring.h"
#include "data/statementtext.h"
#include "document/session/cmainframebase.h"
#include "document/session/currentdatabase.h"
#include "document/session/openrequest.h"
#include "platform/captionline.h"
#include "platform/messagebox.h"
#include "platform/messagetarget.h"
#include "platform/waitcursor.h"

#include <algorithm>

// Filled once by InitPragmaSettingList; ReadPragmaSettings overwrites each value with what it
// reads.
std::vector<PragmaSetting> PragmaSettingList;

namespace {

// Empty until the shell installs one, so by default no copy is made.
BackupCheck g_backupCheck;

// Shared by every query window and never reset, so titles keep counting up while the process runs.
int g_nQueryTitle = 0;

// The order matters: kNotWritten holds positions in this array (1 is auto_vacuum, 10 is encoding),
// so inserting a name shifts which settings are skipped.
const wchar_t* const kPragmaSettingNames[] = {
    L"application_id", L"auto_vacuum", L"automatic_index", L"busy_timeout", L"cache_size",
    L"case_sensitive_like", L"checkpoint_fullfsync", L"collation_list", L"compile_options", L"count_changes",
    L"encoding", L"foreign_keys", L"freelist_count", L"fullfsync", L"ignore_check_constraints",
    L"journal_mode", L"journal_size_limit", L"legacy_file_format", L"locking_mode", L"max_page_count",
    L"mmap_count", L"page_count", L"page_size", L"parser_trace", L"read_uncommitted",
    L"recursive_triggers", L"reverse_unordered_selects", L"schema_version", L"secure_delete", L"synchronous",
    L"temp_store", L"user_version", L"vdbe_addoptrace", L"vdbe_listing", L"vdbe_trace",
    L"wal_autocheckpoint", L"writable_schema"};

// Settings that are read but never written back: they cannot change on a database that
// has content, or are lists.
constexpr size_t kNotWritten[] = {1, 7, 8, 10};

} // namespace

// Returns the previous check, so a caller can put it back.
BackupCheck SetBackupCheck(BackupCheck check) { return std::exchange(g_backupCheck, std::move(check)); }

std::wstring NextQueryTitle()
{
    std::wstring title;
    // The first call gives "<Query1>" and the second "<Query2>".
    return FormatString(title, L"<Query%d>", ++g_nQueryTitle);
}

CTabulonDoc::CTabulonDoc()
    : m_pDataAccess(std::make_unique<CDataAccess>())
{
    // Done before the connection, so the bridge already knows its model when a load ends.
    WireModel();
    // The main frame keeps File > Open and New database off while a datasheet is set up
    // and its rows load; the bridge tells it when this window's load has ended.
    QObject::connect(&m_wndDataInterface, &CDataInterface::LoadingEnded, &m_wndDataInterface, [] {
        // No main frame exists in some runs, so the notice is dropped then.
        if (g_pMainFrame)
            g_pMainFrame->OnDatasheetLoadingEnded();
    });
}

void CTabulonDoc::WireModel()
{
    // The model tells the bridge when it goes, even when no rows were ever opened.
    m_pDataAccess->m_pDataInterface = &m_wndDataInterface;
    m_wndDataInterface.m_pDataAccess = m_pDataAccess.get();
}

CTabulonDoc::~CTabulonDoc()
{
    // The model stops its load and waits for the loader to leave its record set before
    // the record set goes; the bridge goes after it.
    if (m_pDataAccess && m_pDataAccess->m_pRecSet)
        m_pDataAccess->m_pRecSet->m_bCancelLoad = 1;
    // Reset here rather than left to member order: members go in reverse, which would free the
    // bridge before the model that still points at it.
    m_pDataAccess.reset();
}

bool CTabulonDoc::OnNewDocument()
{
    // Only an absent model is remade; an existing one is kept.
    if (!m_pDataAccess) {
        m_pDataAccess = std::make_unique<CDataAccess>();
        WireModel();
    }
    const std::wstring text = GetOpenRequestText();
    switch (m_nKind) {
    case OpenTableData:
    case OpenSqlQuery:
    case OpenViewData:
        return OpenDatasheet(text);
    case OpenRelationships:
        SetTitle(text);
        // The request is consumed here because the diagram needs only its title.
        g_openRequest.m_strText.clear();
        // Import/Export closes the connection; the diagram opens it again.
        if (!g_pCurrentDb || (!g_pCurrentDb->m_bOpen && !CDataAccess::OpenDatabase()))
            return false;
        // Built only once the connection is open; the view's initial update draws the diagram from
        // this map.
        BuildForeignKeyMap();
        return true;
    case OpenPragmaQuery:
        return OpenPragma(text);
    case OpenDatabaseSettings:
        SetTitle(text);
        g_openRequest.m_strText.clear();
        return true;
    default:
        return false;
    }
}

bool CTabulonDoc::OpenDatasheet(const std::wstring& text)
{
    // Empty text returns before the request is cleared, so the request stays pending.
    if (text.empty())
        return false;
    g_openRequest.m_strText.clear();
    // 0 opens table rows, 1 a SELECT and 2 a database view.
    int mode = 0;
    std::wstring title = text;
    if (m_nKind == OpenSqlQuery) {
        if (!IsQueryStatement(text)) {
            // A statement that returns no rows runs here without a window; the false return makes
            // sure no window stays.
            if (ExecuteSql(text) && !g_openRequest.m_bQuiet)
                platform::MessageBox(nullptr, STR_EXECUTED_STATEMENT, STR_PRODUCT_NAME,
                                     platform::MB_OK | platform::MB_ICONINFORMATION);
            return false;
        }
        // Queries are titled by the counter, not by their SQL text.
        title = NextQueryTitle();
        mode = 1;
    } else if (m_nKind == OpenViewData) {
        mode = 2;
    }
    if (m_nKind != OpenSqlQuery)
        m_strObject = text;
    SetTitle(title);
    // Set again in case the model was remade by OnNewDocument.
    m_pDataAccess->m_pDataInterface = &m_wndDataInterface;
    try {
        return m_pDataAccess->Open(text, mode);
    } catch (const CADbSqlException& e) {
        ShowFailureBox(e, LOC_EXECUTE_SQL);
        return false;
    }
}

bool CTabulonDoc::OpenPragma(const std::wstring& text)
{
    // Cleared first, so a failed run leaves no rows from an earlier one.
    m_arrPragmaColumns.clear();
    m_arrPragmaRows.clear();
    // One run of the statement: an assignment's success box, or the rows the window shows.
    try {
        platform::WaitCursor wait;
        CADbSqlQuery query;
        CurrentDb().Query(query, text);
        // Eof tells whether there is any row at all; after that, NextRow returns true once the
        // rows have ended.
        for (bool end = query.Eof(); !end; end = query.NextRow()) {
            // Names are taken with the first row, so a statement that yields no rows leaves no
            // columns.
            if (m_arrPragmaColumns.empty())
                for (int i = 0; i < query.m_nCols; ++i)
                    m_arrPragmaColumns.push_back(query.GetFieldName(i));
            std::vector<std::wstring>& row = m_arrPragmaRows.emplace_back();
            for (int i = 0; i < query.m_nCols; ++i) {
                const wchar_t* value = query.GetFieldValue(i);
                row.push_back(value ? value : L"");
            }
        }
        // A failure while stepping through the rows is thrown into the same handler as a failure
        // at the start.
        if (query.StepFailed())
            throw query.StepFailure();
    } catch (const CADbSqlException& e) {
        ShowFailureBox(e, LOC_EXECUTE_SQL);
        g_openRequest.m_strText.clear();
        return false;
    }
    g_openRequest.m_strText.clear();
    const std::vector<std::wstring> words = StatementWords(text);
    // A statement whose words include "=" is taken as an assignment: it gets the success box, and
    // no window.
    if (std::find(words.begin(), words.end(), L"=") != words.end()) {
        if (!g_openRequest.m_bQuiet)
            platform::MessageBox(nullptr, STR_PRAGMA_SUCCEEDED, STR_PRODUCT_NAME,
                                 platform::MB_OK | platform::MB_ICONINFORMATION);
        return false;
    }
    SetTitle(text);
    m_strPragmaText = text;
    return true;
}

bool CTabulonDoc::OnOpenDocument(const std::wstring& path)
{
    platform::WaitCursor wait;
    // Recorded even for an empty path, before that path is rejected.
    g_strDocDbPath = path;
    if (path.empty())
        return false;
    // The copy is made before the file is opened.
    if (g_backupCheck)
        g_backupCheck(path);
    g_strCurrentDbPath = path;
    if (!CDataAccess::OpenDatabase())
        return false;
    // Set only after the connection has opened.
    g_strOpenDbPath = path;
    bool loadNames = true;
    if (g_pMainFrame && g_pMainFrame->m_bCreatingDatabase) {
        // The new file's options are applied before any settings or structure are copied into it.
        ApplyNewDatabasePragmas(g_pMainFrame->m_strNewDbEncoding, g_pMainFrame->m_strNewDbPageSize,
                                g_pMainFrame->m_bNewDbAutoVacuum ? 1 : 0);
        // A blank new database has no names to load.
        loadNames = g_pMainFrame->m_bNewDbFromExisting;
        if (g_pMainFrame->m_bNewDbFromExisting) {
            WritePragmaSettings(g_pMainFrame->m_strNewDbSourcePath);
            CopySchemaFromDatabase(g_pMainFrame->m_strNewDbSourcePath);
            // Cleared so that a later open does not copy again.
            g_pMainFrame->m_bNewDbFromExisting = false;
        }
    }
    if (loadNames)
        LoadSchemaNames();
    // A synchronous send that hands the main frame this document's model.
    platform::SendMessage(g_pMainFrame, UM_DATABASE_OPENED, 0, reinterpret_cast<LPARAM>(m_pDataAccess.get()));
    // A file that cannot be written is said as it opens, not at the first edit.
    if (CurrentDb().IsReadOnly())
        platform::ShowCaptionLine(STR_READ_ONLY_DATABASE, platform::CAPTION_LINE_WARNING);
    SetPathName(path, true);
    // Always false even on success: the template discards the document, and the database stays in
    // the program-wide state.
    return false;
}

void InitPragmaSettingList()
{
    // A second call keeps the names and values already held.
    if (!PragmaSettingList.empty())
        return;
    for (const wchar_t* name : kPragmaSettingNames)
        PragmaSettingList.emplace_back(name, L"");
}

void ReadPragmaSettings(CADbSqlDb& db)
{
    for (PragmaSetting& setting : PragmaSettingList)
        setting.second = ReadPragmaValue(db, setting.first);
}

void WritePragmaSettings(const std::wstring& source)
{
    CADbSqlDb db;
    try {
        db.OpenReadOnly(source);
    } catch (const CADbSqlException&) {
        // The structure copy that follows says why the source cannot be read.
        return;
    }
    ReadPragmaSettings(db);
    for (size_t i = 0; i < PragmaSettingList.size(); ++i) {
        const PragmaSetting& setting = PragmaSettingList[i];
        // Empty values are skipped along with the positions listed in kNotWritten.
        if (setting.second.empty() || std::find(std::begin(kNotWritten), std::end(kNotWritten), i) != std::end(kNotWritten))
            continue;
        std::wstring sql;
        // The value read is put into the statement as it stands.
        FormatString(sql, L"PRAGMA %s = %s", setting.first, setting.second);
        // A setting that cannot be written is left as it is.
        if (g_pCurrentDb)
            g_pCurrentDb->ExecuteQuietly(sql);
    }
}

void CopySchemaFromDatabase(const std::wstring& source)
{
    // An empty source copies nothing and shows no box.
    if (source.empty())
        return;
    try {
        CADbSqlDb db;
        db.OpenReadOnly(source);
        // All statements are read before any is run; a failure while reading shows the
        // copy-structure failure box.
        const std::vector<std::wstring> statements = ReadStructureStatements(db);
        platform::WaitCursor wait;
        for (const std::wstring& statement : statements)
            if (!ExecuteSql(statement))
                break;
    } catch (const CADbSqlException& e) {
        ShowFailureBox(e, LOC_COPY_STRUCTURE);
    }
}
