#pragma once
// Many short reads of a connection under one read transaction: outside a transaction
// each statement takes and drops the file's lock and looks for a journal on its own
// (some eight system calls a read), inside one the file is locked and checked once, and
// every read sees one state of the file.
class CADbSqlDb;

class ReadTransaction {
public:
    // Begins the transaction on an open connection that is in none and that no long
    // statement holds; with a null connection, or when it cannot begin, the reads run
    // each on its own.
    explicit ReadTransaction(CADbSqlDb* db);
    // Ends the transaction it began: it stored nothing, so a failed COMMIT is a ROLLBACK.
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    CADbSqlDb* m_pDb = nullptr; // set when the transaction began here
};
