/*
 * Begins a read transaction only on a connection with no transaction and no long hold, and ends
 * only the transaction it began.
 */
#include "data/readtransaction.h"

#include "data/cadbsqldb.h"
#include "data/longstatement.h"

ReadTransaction::ReadTransaction(CADbSqlDb* db)
{
    if (db && !IsHeldLong(*db) && !db->InTransaction() && db->ExecuteQuietly(L"BEGIN"))
        m_pDb = db;
}

ReadTransaction::~ReadTransaction()
{
    if (m_pDb && m_pDb->InTransaction() && !m_pDb->ExecuteQuietly(L"COMMIT"))
        m_pDb->ExecuteQuietly(L"ROLLBACK");
}
