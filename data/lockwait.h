#pragma once
// Waiting for another program's lock on a database file: as long as the program's busy
// time-out allows (g_nBusyTimeout), and no longer once the wait is told to stop, so that
// a copy can be cancelled and an open given up while the file is locked.
#include <atomic>
#include <chrono>
#include <string>

struct sqlite3;
class CADbSqlDb;

// The connection's busy handler while it lives: a statement that finds the file locked
// waits for the lock, 10 ms at a time, up to the busy time-out, and gives up at once when
// stop is set. Afterwards the connection waits as every connection of the program does.
class LockWait {
public:
    LockWait(sqlite3* db, const std::atomic<bool>* stop);
    ~LockWait();
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;

    // True once a statement of the connection has waited for the lock; from any thread.
    bool Waited() const { return m_bWaited; }

private:
    static int Handler(void* wait, int count);

    sqlite3* m_pDb;
    const std::atomic<bool>* m_pStop;
    std::chrono::steady_clock::time_point m_start;
    std::atomic<bool> m_bWaited{false};
};

// Begins a read on the connection, the first thing the open of a file does, on a thread
// of its own while the window waits responsively (LongStatement): once the file is found
// locked by another program, the caption strip shows `line`, and Escape stops the wait.
// SQLITE_OK with the read transaction open, so that the reads that follow cannot meet
// the lock; SQLITE_BUSY when the lock was not had within the busy time-out or the user
// stopped waiting; another result code for a file that cannot be read.
int BeginReadWaitingForLock(CADbSqlDb& db, const std::wstring& line);
