/*
 * Tests the shell's backups: how copy names are numbered per file and day, when an automatic
 * backup is due, how the last backup time is stored, and how CopyBackupFile behaves on failure,
 * cancelling, long paths, uncheckpointed logs and writers in other connections or processes.
 * BackupTest loads the backup settings and keeps the configured folder in m_backups, and its
 * Backup helper makes one copy and returns just the copy's file name. Several tests start the test
 * binary again as a second process, chosen by an environment variable that names the database, and
 * talk to it over standard input and output. Tests that put the program's own connection in
 * g_pCurrentDb and g_strOpenDbPath clear both before they end, since the connection is a local
 * that goes out of scope.
 */
#include "data/cadbsqldb.h"
#include "data/constants.h"
#include "data/currentdb.h"
#include "data/settings.h"
#include "data/sqlite16.h"
#include "document/session/currentdatabase.h"
#include "shell/backup.h"
#include "shell/settingsloaders.h"
#include "shellfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

class BackupTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The settings must be loaded first: m_backups copies g_strBackupFolder once here, so a
        // test that later points g_strBackupFolder elsewhere leaves m_backups on the configured
        // folder.
        LoadBackupSettings();
        m_backups = g_strBackupFolder;
    }

    // Opening for writing creates an empty file in the backup folder, closed again when the QFile
    // goes out of scope; the tests use it to fake copies and logs that are already there.
    void Touch(const std::wstring& name) const
    {
        QFile file(platform::ToQString(m_backups + L"/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Makes one backup copy of source and returns the copy's file name.
    std::wstring Backup(const std::wstring& source)
    {
        std::wstring target;
        // Nothing cancels this copy, and the empty function passes no progress callback.
        const std::atomic<bool> cancel = false;
        EXPECT_EQ(CopyBackupFile(source, target, cancel, {}).error, 0) << testing_support::Utf8(target);
        // Strips the folder and its slash, so target must start with m_backups followed by "/":
        // with a folder "/b" the target "/b/shop…_0.db" loses its first 3 characters.
        return target.substr(m_backups.size() + 1);
    }

    std::wstring m_backups;
};

TEST_F(BackupTest, CopiesAreNumberedPerFileAndDay)
{
    const std::wstring shop = m_folder.MakeDatabase(L"shop.db", "CREATE TABLE t(a); INSERT INTO t VALUES (1);");
    EXPECT_EQ(Backup(shop), L"shop2014-11-07 _0.db");
    EXPECT_EQ(Backup(shop), L"shop2014-11-07 _1.db");
    EXPECT_EQ(Backup(shop), L"shop2014-11-07 _2.db");
    // A number whose log is still there, which the engine would play into a copy named
    // after it, is passed over.
    Touch(L"shop2014-11-07 _3.db-wal");
    // Number 3 is skipped only because of its leftover log, although no copy named with 3 exists,
    // so the next copy takes 4.
    EXPECT_EQ(Backup(shop), L"shop2014-11-07 _4.db");
    SetToday(2014, 11, 8);
    // Numbers are counted among names of the same stem and day, so a new day starts again at 0.
    EXPECT_EQ(Backup(shop), L"shop2014-11-08 _0.db");

    // Underscores in the name, names that look like patterns, no extension.
    const std::wstring mine = m_folder.MakeDatabase(L"my_shop.db", "CREATE TABLE t(a);");
    EXPECT_EQ(Backup(mine), L"my_shop2014-11-08 _0.db");
    EXPECT_EQ(Backup(mine), L"my_shop2014-11-08 _1.db");
    const std::wstring bracket = m_folder.MakeDatabase(L"s[1].db", "CREATE TABLE t(a);");
    EXPECT_EQ(Backup(bracket), L"s[1]2014-11-08 _0.db");
    EXPECT_EQ(Backup(bracket), L"s[1]2014-11-08 _1.db");
    const std::wstring bare = m_folder.MakeDatabase(L"plain", "CREATE TABLE t(a);");
    // With no extension the number ends the name.
    EXPECT_EQ(Backup(bare), L"plain2014-11-08 _0");
}

TEST_F(BackupTest, NumberingReadsTheTextAfterTheLastUnderscoreOfMatchingNames)
{
    // The probe is the copy's name without its number; the result is one more than the highest
    // number read from matching names, 0 when there are none.
    const std::wstring probe = m_backups + L"/shop2014-11-07 .db";
    EXPECT_EQ(NextBackupNumber(probe), 0);
    Touch(L"shop2014-11-07 .db");          // no underscore: ignored
    Touch(L"shop2014-11-07 _x.db");        // no digits: 0
    Touch(L"shop2014-11-07 _41.db.tmp");   // another extension
    Touch(L"shop2014-11-07 _7.db");
    Touch(L"other2014-11-07 _50.db");      // another name
    // Of the touched names only "_x" (read as 0) and "_7" match, so the highest is 7 and the next
    // number is 8.
    EXPECT_EQ(NextBackupNumber(probe), 8);
    Touch(L"shop2014-11-07 _99999999999.db"); // clamped, never overflows
    // Eleven digits are beyond the range of an int; the reading stops at 2147483647 instead of
    // wrapping to a negative or small number.
    EXPECT_EQ(NextBackupNumber(probe), 2147483647);
}

TEST_F(BackupTest, DueTestFollowsTheSwitchTheFileThePeriodAndTheLastTime)
{
    const std::wstring file = L"/data/shop.db";
    struct Case {
        bool automatic;
        int period;
        std::wstring path;
        std::wstring last;
        bool due;
    };
    const std::wstring never = STR_NO_BACKUP_TIME;
    const std::vector<Case> cases = {
        {false, 3, file, never, false},
        {true, 1, L"/data/other.db", never, false},
        {true, 1, L"/data/SHOP.db", never, false}, // paths are case-sensitive
        {true, 1, file, never, true},
        {true, 9, file, never, true},
        {true, 9, file, L"garbage", true}, // an unreadable time counts as never
        {true, 1, file, L"2014-11-06 23:59:00", true},
        {true, 1, file, L"2014-11-07 00:01:00", false},
        {true, 2, file, L"2014-11-01 08:00:00", false},
        {true, 2, file, L"2014-10-31 23:00:00", true},
        {true, 3, file, L"2014-11-07 09:00:00", true},
        {true, 4, file, L"2014-10-01 09:00:00", false},
    };
    // The configured backup file is set once; each case passes its own path to compare against it.
    g_strBackupFile = file;
    for (const Case& c : cases) {
        g_bAutoBackup = c.automatic;
        g_nBackupPeriod = c.period;
        // The last backup time is read from the settings node, so each case writes it there rather
        // than into g_strLastBackup.
        m_store.UpdateTextValue(NODE_BACKUP_DATE_TIME, c.last);
        EXPECT_EQ(IsBackupDue(c.path), c.due) << testing_support::Utf8(c.path + L" " + c.last) << " period " << c.period;
        // g_strLastBackup takes the stored time only when automatic backups are switched on and
        // stays at STR_NO_BACKUP_TIME otherwise.
        EXPECT_EQ(g_strLastBackup, c.automatic ? c.last : never);
    }
}

TEST_F(BackupTest, RecordingTheTimeWritesTheNodeButKeepsTheGlobal)
{
    SetToday(2014, 11, 7, 9, 5, 3);
    // The time is written as year-month-day and hours:minutes:seconds from the set clock, in the
    // form the due test reads back.
    RecordBackupTime();
    EXPECT_EQ(Value(NODE_BACKUP_DATE_TIME), L"2014-11-07 09:05:03");
    EXPECT_EQ(g_strLastBackup, STR_NO_BACKUP_TIME);
}

TEST_F(BackupTest, CopyFailuresGiveTheirCodeAndSideAndLeaveNothing)
{
    const std::wstring shop = m_folder.MakeDatabase(L"shop.db", "CREATE TABLE t(a);");
    std::wstring target;
    const std::atomic<bool> cancel = false;
    // sourceFailed tells which side failed: here the source could not be read.
    const DatabaseCopyResult missing = CopyBackupFile(m_folder.Path(L"missing.db"), target, cancel, {});
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_TRUE(missing.sourceFailed);
    // Only the global changes; m_backups still names the fixture's folder.
    g_strBackupFolder = m_folder.Path(L"no-such-folder");
    const DatabaseCopyResult noFolder = CopyBackupFile(shop, target, cancel, {});
    EXPECT_EQ(noFolder.error, ENOENT);
    EXPECT_FALSE(noFolder.sourceFailed);
    // target is filled in even when the copy fails, naming the file it would have written, and no
    // such file is left.
    EXPECT_EQ(target, m_folder.Path(L"no-such-folder") + L"/shop2014-11-07 _0.db");
    EXPECT_FALSE(QFile::exists(platform::ToQString(target)));
}

// Linux paths run to 4,096 bytes: a source deep in long folder names is named after
// its own file, never after a fragment of a folder's name.
TEST_F(BackupTest, ASourceOnALongPathIsNamedAfterItsFile)
{
    QString folder = platform::ToQString(m_folder.Path(L""));
    // Three folders of 100 letters each push the path past 300 characters.
    for (int i = 0; i < 3; ++i)
        folder += QLatin1Char('/') + QString(100, QChar(u'a' + i));
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::wstring source = platform::FromQString(folder) + L"/shop.db";
    ASSERT_GT(source.size(), 300u);
    testing_support::ExecRaw(source, "CREATE TABLE t(a); INSERT INTO t VALUES (1);");
    EXPECT_EQ(Backup(source), L"shop2014-11-07 _0.db");
    EXPECT_EQ(testing_support::QueryRaw(m_backups + L"/shop2014-11-07 _0.db", "SELECT count(*) FROM t"), "1");
}

TEST_F(BackupTest, ACancelledCopyLeavesNoFile)
{
    // Forty thousand rows of 500 random bytes make the copy long enough for more than one progress
    // step, so cancelling at the first step stops it before the end.
    const std::wstring big = m_folder.MakeDatabase(
        L"big.db", "CREATE TABLE t(a); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                   "INSERT INTO t SELECT randomblob(500) FROM n;");
    std::atomic<bool> cancel = false;
    std::vector<int> percents;
    std::wstring target;
    // The callback sets cancel on its first call; exactly one report below 100 shows the copy
    // checked the flag and stopped there.
    const DatabaseCopyResult result = CopyBackupFile(big, target, cancel, [&](int percent) {
        percents.push_back(percent);
        cancel = true;
    });
    EXPECT_EQ(result.error, ECANCELED);
    EXPECT_EQ(percents.size(), 1u);
    EXPECT_LT(percents.front(), 100);
    EXPECT_FALSE(QFile::exists(platform::ToQString(target)));
}

// A WAL database whose newest rows live only in the log, opened by the program itself or
// held open by another connection, backs up complete and sound.
TEST_F(BackupTest, AnUncheckpointedLogIsInTheCopy)
{
    for (const bool programConnection : {true, false}) {
        const std::wstring name = programConnection ? L"open.db" : L"held.db";
        const std::wstring path = m_folder.MakeDatabase(name, "PRAGMA journal_mode=WAL; CREATE TABLE t(a);");
        sqlite3* held = nullptr;
        CADbSqlDb db;
        if (programConnection) {
            db.OpenDb(path);
            g_pCurrentDb = &db;
            g_strOpenDbPath = path;
            // With automatic checkpoints off, the 5000 inserted rows stay in the log and never
            // reach the main file, so a copy of the main file alone would have none of them.
            ASSERT_EQ(sqlite3_exec(db.m_pDb, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr), SQLITE_OK);
            db.ExecuteCmd(L"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                          L"INSERT INTO t SELECT i FROM n");
        } else {
            ASSERT_EQ(sqlite3_open(QFile::encodeName(platform::ToQString(path)).constData(), &held), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(held,
                                   "PRAGMA wal_autocheckpoint=0; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                                   "i + 1 FROM n WHERE i < 5000) INSERT INTO t SELECT i FROM n",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        const std::wstring copy = m_backups + L"/" + Backup(path);
        EXPECT_EQ(testing_support::QueryRaw(copy, "PRAGMA integrity_check"), "ok");
        // A count of 5000 shows the log's pages went into the copy.
        EXPECT_EQ(testing_support::QueryRaw(copy, "SELECT count(*) FROM t"), "5000") << programConnection;
        if (programConnection) {
            // The program's connection goes on working.
            db.ExecuteCmd(L"INSERT INTO t VALUES (1)");
            g_pCurrentDb = nullptr;
            g_strOpenDbPath.clear();
        }
        // In the case that used the program's connection, held is still null, and SQLite's close
        // of a null handle does nothing.
        sqlite3_close(held);
    }
}

// The copy never uses the program's own connection. While another program reads on an
// old snapshot (a checkpoint would have to wait for it) and the copy is half-way, the
// program's connection writes and reads with a busy time-out of 100 ms; then the copy
// ends while the program's connection is held locked by this thread.
TEST_F(BackupTest, TheProgramsConnectionNeverWaitsForACopy)
{
    const std::wstring path = m_folder.MakeDatabase(
        L"open.db", "PRAGMA journal_mode=WAL; CREATE TABLE t(a); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                    "i + 1 FROM n WHERE i < 40000) INSERT INTO t SELECT randomblob(300) FROM n;");
    CADbSqlDb db;
    db.OpenDb(path);
    g_pCurrentDb = &db;
    g_strOpenDbPath = path;
    ASSERT_EQ(sqlite3_exec(db.m_pDb, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr), SQLITE_OK);
    // The reader's open transaction keeps an old snapshot, so no checkpoint can move the 1000 new
    // rows out of the log.
    const testing_support::OtherConnection reader(path);
    ASSERT_EQ(reader.Exec("BEGIN; SELECT count(*) FROM t;"), SQLITE_OK);
    db.ExecuteCmd(L"INSERT INTO t SELECT randomblob(300) FROM t LIMIT 1000"); // only in the log
    // If the copy held a lock the program's statements needed, they would fail with SQLITE_BUSY
    // after 100 ms instead of waiting.
    sqlite3_busy_timeout(db.m_pDb, 100);

    std::mutex mutex;
    std::condition_variable changed;
    bool halfway = false, released = false, ended = false;
    DatabaseCopyResult result;
    std::wstring target;
    const std::atomic<bool> cancel = false;
    // The copy runs on a worker thread; its progress callback pauses the copy at the first report
    // below 100 until the main thread sets released, with a 60-second cap so a hang fails the test
    // instead of blocking it.
    std::thread worker([&] {
        result = CopyBackupFile(path, target, cancel, [&](int percent) {
            std::unique_lock lock(mutex);
            // Only the first report pauses; the final 100 and every report after the pause pass
            // straight through.
            if (percent == 100 || halfway)
                return;
            halfway = true;
            changed.notify_all();
            changed.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
        });
        // ended is set under the mutex once CopyBackupFile has returned, and the main thread waits
        // for it.
        const std::lock_guard lock(mutex);
        ended = true;
        changed.notify_all();
    });
    bool reachedHalfway = false;
    {
        std::unique_lock lock(mutex);
        reachedHalfway = changed.wait_for(lock, std::chrono::seconds(60), [&] { return halfway; });
    }
    EXPECT_TRUE(reachedHalfway);
    // The program's connection writes and reads while the copy sits half-way; either failing would
    // mean the copy holds a lock on it.
    EXPECT_EQ(sqlite3_exec(db.m_pDb, "INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db.m_pDb, "SELECT count(*) FROM t", nullptr, nullptr, nullptr), SQLITE_OK);
    bool endedWhileLocked = false;
    {
        // The program's connection stays locked by this thread while the copy is let go; a copy
        // that used that connection could not finish, and the 60-second wait would end with
        // endedWhileLocked false.
        const sqlite16::ConnectionLock program(db.m_pDb);
        std::unique_lock lock(mutex);
        released = true;
        changed.notify_all();
        endedWhileLocked = changed.wait_for(lock, std::chrono::seconds(60), [&] { return ended; });
    }
    worker.join();
    EXPECT_TRUE(endedWhileLocked) << "the copy waited for the program's connection";
    ASSERT_EQ(result.error, 0);
    EXPECT_EQ(testing_support::QueryRaw(target, "PRAGMA integrity_check"), "ok");
    // 40,000 first rows plus the 1000 that were only in the log give 41,000; the row inserted
    // while the copy was paused is not in it.
    EXPECT_EQ(testing_support::QueryRaw(target, "SELECT count(*) FROM t"), "41000");
    g_pCurrentDb = nullptr;
    g_strOpenDbPath.clear();
}

// The second process of the tests below: the test binary started again with one of
// these variables naming the database.
constexpr char kWriterVariable[] = "TABULON_BACKUP_WRITER"; // writes while the copy runs
constexpr char kSwitchVariable[] = "TABULON_BACKUP_SWITCH"; // tries to leave WAL mode at once

TEST(BackupSecondProcess, RunsOnlyWhenStartedAsTheSecondProcess)
{
    const QByteArray writePath = qgetenv(kWriterVariable);
    const QByteArray switchPath = qgetenv(kSwitchVariable);
    // Run in the ordinary way, neither variable is set and the test only skips.
    if (writePath.isEmpty() && switchPath.isEmpty())
        GTEST_SKIP() << "runs only as the second process of a backup test";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(writePath.isEmpty() ? switchPath.constData() : writePath.constData(), &db), SQLITE_OK);
    if (!switchPath.isEmpty()) {
        // Leaving WAL mode needs the file to itself: it fails while another process
        // still holds its connection's lock.
        const int rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        fputs(rc == SQLITE_BUSY ? "locked\n" : "switched\n", stdout);
        sqlite3_close(db);
        return;
    }
    // The writer waits up to 60 seconds for locks, so the copy's reads delay its commits rather
    // than fail them.
    sqlite3_busy_timeout(db, 60000);
    // Eighty transactions, each adding up to 50 rows and rewriting the rows whose rowid leaves 1
    // when divided by 97, keep the file changing while the copy runs.
    for (int i = 0; i < 80; ++i) {
        ASSERT_EQ(sqlite3_exec(db,
                               "BEGIN IMMEDIATE; INSERT INTO t SELECT randomblob(300) FROM t LIMIT 50; "
                               "UPDATE t SET a = randomblob(300) WHERE rowid % 97 = 1; COMMIT;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db);
        // "started" is printed and flushed after the first commit, so the parent begins its copy
        // only once writing is under way.
        if (i == 0) {
            fputs("started\n", stdout);
            fflush(stdout);
        }
    }
    sqlite3_close(db);
}

// Starts the test binary again with a filter that runs only the named test, and the variable in
// its environment naming the path; it allows 30 seconds to start.
void StartSecondProcess(QProcess& process, const char* variable, const std::wstring& path,
                        const char* test = "BackupSecondProcess.RunsOnlyWhenStartedAsTheSecondProcess")
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variable), platform::ToQString(path));
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QLatin1String(test)});
    ASSERT_TRUE(process.waitForStarted(30000));
}

// Two programs backing one file up into one folder at the same time, each copy made
// right after the program committed a row of its own into the file.
constexpr char kRacerVariable[] = "TABULON_BACKUP_RACER"; // "<source>\n<backup folder>"
constexpr int kRacingCopies = 25;

// One program's side of the race: each copy as "copy\t<file name>\t<side>\t<i>\t<what
// its maker read in it at once>", or "refused\t<error>".
std::vector<std::string> BackUpWhileCommitting(const std::wstring& source, int side)
{
    std::vector<std::string> copies;
    const testing_support::OtherConnection writer(source, 60000);
    for (int i = 0; i < kRacingCopies; ++i) {
        const std::string row = std::to_string(side) + ", " + std::to_string(i);
        // Without the committed row the copy could not be checked for it, so the round is recorded
        // as refused.
        if (writer.Exec("INSERT INTO t(side, i) VALUES (" + row + ")") != SQLITE_OK) {
            copies.push_back("refused\tthe row was not committed");
            continue;
        }
        std::wstring target;
        const std::atomic<bool> cancel = false;
        const DatabaseCopyResult result = CopyBackupFile(source, target, cancel, {});
        if (result.error != 0) {
            copies.push_back("refused\t" + std::to_string(result.error));
            continue;
        }
        copies.push_back("copy\t" + QFileInfo(platform::ToQString(target)).fileName().toStdString() + "\t" +
                         std::to_string(side) + "\t" + std::to_string(i) + "\t" +
                         testing_support::QueryRaw(target, "SELECT count(*) || ':' || total(side * 100 + i) FROM t"));
    }
    return copies;
}

TEST(BackupRacingProcess, RunsOnlyWhenStartedAsTheSecondProcess)
{
    // The variable holds the source and the backup folder on two lines; any other shape means this
    // is not the racing process.
    const QStringList race = QString::fromUtf8(qgetenv(kRacerVariable)).split(QLatin1Char('\n'));
    if (race.size() != 2)
        GTEST_SKIP() << "runs only as the second process of the backup race";
    g_strBackupFolder = platform::FromQString(race[1]);
    // A fixed clock gives this process the same day as the parent, so both number their copies
    // among the same names.
    platform::SetClock([] { return platform::LocalDateTime{2014, 11, 7, 12, 0, 0}; });
    // Both programs start copying at once: this one when the test says so.
    fputs("ready\n", stdout);
    fflush(stdout);
    char go[8] = {};
    ASSERT_NE(fgets(go, sizeof go, stdin), nullptr);
    for (const std::string& copy : BackUpWhileCommitting(platform::FromQString(race[0]), 1))
        fputs((copy + "\n").c_str(), stdout);
    // Putting back the default clock keeps the fixed time from reaching any later test in this
    // process.
    platform::SetClock({});
}

// Each program takes its number from the copies in the folder, and the other may take
// it first, while the copy runs: the copy then goes on to the next number. Every copy
// of both is made, whole, holding the row committed before it, and no copy is written over.
TEST_F(BackupTest, TwoProgramsBackingOneFileUpIntoOneFolderAtOnceMakeEveryCopy)
{
    for (const char* mode : {"DELETE", "WAL"}) {
        SCOPED_TRACE(mode);
        const std::wstring name = L"race-" + platform::FromQString(QString::fromLatin1(mode));
        const std::wstring source = m_folder.MakeDatabase(
            name + L".db", std::string("PRAGMA journal_mode=") + mode +
                               "; CREATE TABLE t(side, i, pad); WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k "
                               "+ 1 FROM n WHERE k < 3000) INSERT INTO t SELECT -1, k, randomblob(300) FROM n;");
        // Each journal mode gets a folder of its own, so copies from the first round take no part
        // in the second round's numbering.
        g_strBackupFolder = m_folder.Path(name);
        ASSERT_TRUE(QDir().mkpath(platform::ToQString(g_strBackupFolder)));

        QProcess other;
        StartSecondProcess(other, kRacerVariable, source + L"\n" + g_strBackupFolder,
                           "BackupRacingProcess.RunsOnlyWhenStartedAsTheSecondProcess");
        QByteArray output;
        // Output can come in pieces, so it is gathered until the whole "ready" line is there.
        while (!(output += other.readAllStandardOutput()).contains("ready\n"))
            ASSERT_TRUE(other.waitForReadyRead(30000)) << "the other program never got ready";
        other.write("go\n");
        ASSERT_TRUE(other.waitForBytesWritten(30000));
        std::vector<std::string> copies = BackUpWhileCommitting(source, 0);
        ASSERT_TRUE(other.waitForFinished(120000));
        EXPECT_EQ(other.exitCode(), 0);
        output += other.readAllStandardOutput();
        for (const QByteArray& line : output.split('\n'))
            if (line.startsWith("copy\t") || line.startsWith("refused\t"))
                copies.push_back(line.toStdString());

        // Each side gives 25 lines, one per round, copied or refused, so both together give 50.
        ASSERT_EQ(copies.size(), 2u * kRacingCopies) << output.toStdString();
        QStringList names;
        for (const std::string& copy : copies) {
            SCOPED_TRACE(copy);
            const QStringList fields = QString::fromStdString(copy).split(QLatin1Char('\t'));
            // A refused line has two fields, so it fails here with the refusal shown by the trace.
            ASSERT_EQ(fields.size(), 5) << "refused";
            names.append(fields[1]);
            const std::wstring path = g_strBackupFolder + L"/" + platform::FromQString(fields[1]);
            EXPECT_EQ(testing_support::QueryRaw(path, "PRAGMA integrity_check"), "ok");
            // The copy holds the row its maker committed just before making it.
            EXPECT_EQ(testing_support::QueryRaw(path, "SELECT count(*) FROM t WHERE side = " + fields[2].toStdString() +
                                                          " AND i = " + fields[3].toStdString()),
                      "1");
            // The copy still reads as it did just after it was made; a copy written over by the
            // other side would give a different count or total.
            EXPECT_EQ(testing_support::QueryRaw(path, "SELECT count(*) || ':' || total(side * 100 + i) FROM t"),
                      fields[4].toStdString())
                << "written over";
        }
        names.sort();
        // removeDuplicates returns how many names it removed, so 0 means no two copies got the
        // same name.
        EXPECT_EQ(names.removeDuplicates(), 0);
        // The folder holds exactly the listed copies, hidden files included, so no temporary file
        // stays behind.
        EXPECT_EQ(QDir(platform::ToQString(g_strBackupFolder)).entryList(QDir::Files | QDir::Hidden, QDir::Name), names);
    }
}

TEST_F(BackupTest, ASecondProcessWritingDuringTheCopyStillGivesASoundCopy)
{
    for (const char* mode : {"DELETE", "WAL"}) {
        const std::wstring path = m_folder.MakeDatabase(
            std::wstring(L"busy-") + platform::FromQString(QString::fromLatin1(mode)) + L".db",
            std::string("PRAGMA journal_mode=") + mode +
                "; CREATE TABLE t(a); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                "40000) INSERT INTO t SELECT randomblob(300) FROM n;");
        QProcess writer;
        StartSecondProcess(writer, kWriterVariable, path);
        // The copy begins only after the writer's first commit, so it runs while the other process
        // is still writing.
        while (!writer.readAllStandardOutput().contains("started"))
            ASSERT_TRUE(writer.waitForReadyRead(30000)) << "the writer never started writing";
        const std::wstring copy = m_backups + L"/" + Backup(path);
        ASSERT_TRUE(writer.waitForFinished(120000));
        EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardOutput().toStdString();
        EXPECT_EQ(testing_support::QueryRaw(copy, "PRAGMA integrity_check"), "ok") << mode;
        // The writer only adds and rewrites rows, so a sound copy taken at any point holds at
        // least the 40,000 it started with.
        EXPECT_GE(std::stoi(testing_support::QueryRaw(copy, "SELECT count(*) FROM t")), 40000) << mode;
    }
}

// Closing a descriptor of its own on the open database would drop every lock the
// process holds on the file, and another program could then take the log away from
// under the program's connection.
TEST_F(BackupTest, BackingUpTheOpenDatabaseKeepsItsConnectionsLock)
{
    const std::wstring path = m_folder.MakeDatabase(L"open.db", "PRAGMA journal_mode=WAL; CREATE TABLE t(a);");
    CADbSqlDb db;
    db.OpenDb(path);
    g_pCurrentDb = &db;
    g_strOpenDbPath = path;
    db.ExecuteCmd(L"INSERT INTO t VALUES (1)");
    // Runs the switching process and returns its answer; matching with a newline on either side
    // takes only a whole line of its output.
    const auto tryToLeaveWal = [&]() -> std::string {
        QProcess other;
        StartSecondProcess(other, kSwitchVariable, path);
        EXPECT_TRUE(other.waitForFinished(60000));
        const QByteArray output = other.readAllStandardOutput();
        return output.contains("\nlocked\n") ? "locked" : output.contains("\nswitched\n") ? "switched" : "no answer";
    };
    // Before any copy the open connection's lock must make the switch fail, or the check after the
    // copy would prove nothing.
    ASSERT_EQ(tryToLeaveWal(), "locked") << "the fixture's connection holds no lock to keep";
    Backup(path);
    // Still locked after the copy: the program's connection kept its lock on the file.
    EXPECT_EQ(tryToLeaveWal(), "locked");
    g_pCurrentDb = nullptr;
    g_strOpenDbPath.clear();
}

} // namespace
