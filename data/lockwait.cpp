#include "data/lockwait.h"

#include "data/cadbsqldb.h"
#include "data/cadbsqlexception.h"
#include "data/longstatement.h"

#include <sqlite3.h>

#include <thread>

LockWait::LockWait(sqlite3* db, const std::atomic<bool>* stop)
    : m_pDb(db)
    , m_pStop(stop)
{
    sqlite3_busy_handler(m_pDb, Handler, this);
}

LockWait::~LockWait() { sqlite3_busy_timeout(m_pDb, g_nBusyTimeout); }

int LockWait::Handler(void* data, int count)
{
    auto* wait = static_cast<LockWait*>(data);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        wait->m_start = now;
    if ((wait->m_pStop && *wait->m_pStop) || now - wait->m_start >= std::chrono::milliseconds(g_nBusyTimeout))
        return 0;
    wait->m_bWaited = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return 1;
}

int BeginReadWaitingForLock(CADbSqlDb& db, const std::wstring& line)
{
    std::atomic<bool> stop{false};
    const LockWait wait(db.m_pDb, &stop);
    int rc = SQLITE_OK;
    LongStatement read(db);
    read.ShowLineOnlyWhen([&wait] { return wait.Waited(); });
    read.Run(
        line,
        [&] {
            // A deferred BEGIN takes no lock; the first read takes the file's shared lock
            // (or a snapshot of its log) and keeps it until the transaction ends. Reading
            // the schema, its prepare is what meets another program's lock.
            std::wstring message;
            try {
                if (db.ExecuteStep(L"BEGIN", rc, message) && rc == SQLITE_DONE)
                    db.ExecuteStep(L"SELECT count(*) FROM sqlite_master", rc, message);
            } catch (const CADbSqlException& e) {
                rc = e.m_nCode;
            }
        },
        [&stop] { stop = true; });
    return rc == SQLITE_ROW ? SQLITE_OK : rc;
}
