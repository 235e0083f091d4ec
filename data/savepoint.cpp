/*
 * Opens a named savepoint in the constructor and notes whether that began the transaction; Release
 * keeps the unit, and Rollback, which the destructor also runs, takes it back at most once.
 */
#include "data/savepoint.h"

#include "data/cadbsqldb.h"

#include <utility>

Savepoint::Savepoint(CADbSqlDb& db, std::wstring name)
    : m_db(db)
    , m_strName(std::move(name))
    , m_bBeganTransaction(!db.InTransaction())
{
    m_db.ExecuteCmd(L"SAVEPOINT " + m_strName);
}

Savepoint::~Savepoint() { Rollback(); }

void Savepoint::Release()
{
    m_db.ExecuteCmd(L"RELEASE " + m_strName);
    m_bEnded = true;
}

bool Savepoint::Rollback() noexcept
{
    if (m_bEnded)
        return false;
    // Set before any statement runs, so the destructor after an explicit Rollback does nothing a
    // second time.
    m_bEnded = true;
    // A statement of the unit ended the whole transaction: nothing is left to take back.
    if (!m_db.InTransaction())
        return !m_bBeganTransaction;
    m_db.ExecuteQuietly(L"ROLLBACK TO " + m_strName);
    m_db.ExecuteQuietly(L"RELEASE " + m_strName);
    if (m_bBeganTransaction && m_db.InTransaction())
        m_db.ExecuteQuietly(L"ROLLBACK");
    return false;
}

bool ReplaceAtomically(CADbSqlDb& db, const std::wstring& dropSql, const std::wstring& createSql)
{
    Savepoint unit(db, L"tabulon_replace");
    db.ExecuteCmd(dropSql);
    // Returning here skips Release, so the unit's destructor takes the drop back.
    if (!db.ExecuteCmd(createSql))
        return false;
    unit.Release();
    return true;
}
