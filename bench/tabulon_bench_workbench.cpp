// The workbench over large files, started as the program starts and shown offscreen,
// each piece of work beside a 10 ms heartbeat on the user-interface thread (its largest
// gap is the longest the window went unserved), three times each:
// - opening a file of 5,000 tables, whose tree holds 42,505 items, until the tree holds
//   every one of them;
// - on that file, a table made and then dropped as the console or a designer does it:
//   the name lists read again and the tree following them, as after every object
//   command, beside SQLite alone reading the same names;
// - the relationship diagram of 800 tables with 1,200 foreign keys, until every table
//   has its window;
// - the relationship diagram of 200 tables, from the command to its first screen painted;
// - a table of 10,000,000 rows opened from the tree, with the row limit above its rows
//   and with the default limit: from the open to its first rows painted, and the largest
//   gap after them until every row is loaded.
// Beside them, the same heartbeat with nothing to do for ten seconds: the floor that the
// machine itself sets (a shared virtual machine wakes a thread late now and then).
// A summary with the load average at the end of each benchmark ends the run.
#include "benchtiming.h"
#include "benchworkbench.h"
#include "data/cadbsqldb.h"
#include "data/currentdb.h"
#include "data/settings.h"
#include "document/diagram/crelationshipdiagram.h"
#include "document/grid/clistctrlcombo.h"
#include "document/session/cmainframebase.h"
#include "document/session/currentdatabase.h"
#include "shell/cdbtreectrl.h"
#include "shell/cworkspacebar.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace {

constexpr int kSchemaTables = 5'000;
constexpr int kSchemaItems = 42'505; // the root, four folders, 5,000 tables, their Fields folders and 32,500 columns
constexpr int kDiagramTables = 800;
constexpr int kDiagramKeys = 1'200;
constexpr int kSmallDiagramTables = 200;
constexpr int kRows = 10'000'000;
constexpr int kDefaultRowLimit = 6'000'000;
const std::wstring kTable = L"big";
constexpr int kBoundMs = 600'000;

[[noreturn]] void Fatal(const std::string& what)
{
    std::fprintf(stderr, "tabulon_bench_workbench: %s\n", what.c_str());
    std::exit(1);
}

// Calls `afterPaint` each time a window has painted what changed in it.
class BenchApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        const bool painting = event->type() == QEvent::UpdateRequest && receiver->isWidgetType() &&
                              static_cast<QWidget*>(receiver)->isWindow();
        const bool result = QApplication::notify(receiver, event);
        if (painting && afterPaint)
            afterPaint();
        return result;
    }
    std::function<void()> afterPaint;
};

BenchApplication* g_app = nullptr;
BenchWorkbench* g_workbench = nullptr;
QTemporaryDir* g_folder = nullptr;
std::map<std::string, std::vector<double>> g_figures; // each iteration's figure
std::map<std::string, double> g_loads;

void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        Fatal(error ? error : "sqlite3_exec failed");
}

// A database file in the benchmark's folder, made by the script.
std::wstring MakeFile(const char* name, const std::string& script)
{
    const QString path = g_folder->filePath(QString::fromUtf8(name));
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        Fatal("cannot create a database file");
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;");
    Exec(db, script);
    Exec(db, "COMMIT");
    sqlite3_close(db);
    return platform::FromQString(path);
}

// Tables t0000 ... of 3 to 10 columns, 6.5 on average; every other table has a key to
// the table before it.
std::string SchemaScript(int tables)
{
    std::string script;
    char name[16];
    for (int i = 0; i < tables; ++i) {
        std::snprintf(name, sizeof name, "t%04d", i);
        script += std::string("CREATE TABLE ") + name + "(id INTEGER PRIMARY KEY";
        for (int c = 1; c < 3 + i % 8; ++c) {
            script += ", c" + std::to_string(c);
            if (c == 1 && i % 2 == 1) {
                char parent[16];
                std::snprintf(parent, sizeof parent, "t%04d", i - 1);
                script += std::string(" REFERENCES ") + parent + "(id)";
            }
        }
        script += ");";
    }
    return script;
}

// A forest of tables, each a child of a table before it (three children a parent), and
// further keys to other tables until the keys number `keys`.
std::string DiagramScript(int tables, int keys)
{
    std::string script;
    int extra = keys - (tables - 1);
    for (int i = 0; i < tables; ++i) {
        script += "CREATE TABLE d" + std::to_string(i) + "(id INTEGER PRIMARY KEY, name TEXT NOT NULL, note";
        if (i > 0)
            script += ", up REFERENCES d" + std::to_string((i - 1) / 3) + "(id)";
        if (i > 1 && extra > 0) {
            script += ", other REFERENCES d" + std::to_string(i / 2) + "(id)";
            --extra;
        }
        script += ");";
    }
    return script;
}

std::wstring g_schemaFile, g_diagramFile, g_smallDiagramFile, g_rowsFile;

CDbTreeCtrl& Tree() { return g_workbench->Frame().m_wndWorkspace->m_wndTree; }

int CountItems(QTreeWidgetItem* item)
{
    int count = 1;
    for (int i = 0; i < item->childCount(); ++i)
        count += CountItems(item->child(i));
    return count;
}

// Runs the work on the user-interface thread while the heartbeat beats, then serves
// events, as the program's event loop does, until `done` holds.
void Measure(Heartbeat& heartbeat, const std::function<void()>& work, const std::function<bool()>& done)
{
    heartbeat.Start();
    work();
    if (!ServeEventsUntil(done, kBoundMs))
        Fatal("the work did not end");
    heartbeat.Beat();
    heartbeat.Stop();
}

void Open(const std::wstring& path)
{
    if (!g_workbench->App().OpenDocumentFile(path) || !ServeEventsUntil([] { return !Tree().IsFilling(); }, kBoundMs))
        Fatal("cannot open a database file");
}

CRelationshipDiagram* Diagram() { return g_workbench->Frame().findChild<CRelationshipDiagram*>(); }

void BM_IdleHeartbeat(benchmark::State& state)
{
    for (auto _ : state) {
        Heartbeat heartbeat;
        const Clock::time_point start = Clock::now();
        Measure(heartbeat, [] {}, [&] { return Seconds(start) >= 10; });
        state.SetIterationTime(Seconds(start));
        g_figures["idle gap"].push_back(heartbeat.LargestGap());
        g_figures["idle p99 gap"].push_back(Percentile(heartbeat.Gaps(), 0.99));
        state.counters["max_gap_ms"] = heartbeat.LargestGap() * 1e3;
    }
    g_loads["idle"] = LoadAverage();
}

void BM_OpenLargeSchema(benchmark::State& state)
{
    for (auto _ : state) {
        g_workbench->App().CloseAllDocuments();
        Heartbeat heartbeat;
        const Clock::time_point start = Clock::now();
        Measure(heartbeat, [] { g_workbench->App().OpenDocumentFile(g_schemaFile); },
                [] { return !Tree().IsFilling(); });
        state.SetIterationTime(Seconds(start));
        const int items = CountItems(Tree().GetTreeView()->topLevelItem(0));
        if (items != kSchemaItems)
            Fatal("the tree holds " + std::to_string(items) + " items");
        g_figures["schema open gap"].push_back(heartbeat.LargestGap());
        g_figures["schema open tree filled"].push_back(Seconds(start));
        state.counters["max_gap_ms"] = heartbeat.LargestGap() * 1e3;
    }
    g_loads["schema open"] = LoadAverage();
}

// SQLite alone reading the names of the file's tables, indexes, triggers and views in
// name order, on a connection of its own: the seconds it took.
double RawNamesRead(const std::wstring& path)
{
    sqlite3* db = nullptr;
    // The schema is read with the first statement, as the program's connection had read it.
    if (sqlite3_open(QFile::encodeName(platform::ToQString(path)).constData(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fatal("cannot open the schema file");
    const Clock::time_point start = Clock::now();
    size_t names = 0;
    for (const char* type : {"table", "index", "trigger", "view"}) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = ?1 ORDER BY name", -1, &stmt,
                               nullptr) != SQLITE_OK)
            Fatal("cannot read the names");
        sqlite3_bind_text(stmt, 1, type, -1, SQLITE_STATIC);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            names += sqlite3_column_text16(stmt, 0) ? 1 : 0;
        sqlite3_finalize(stmt);
    }
    const double seconds = Seconds(start);
    sqlite3_close(db);
    if (names < static_cast<size_t>(kSchemaTables))
        Fatal("the names were not read");
    return seconds;
}

// A table made and dropped on the file of 5,000 tables, each followed as an object
// command follows it (CObjectCommands::RefreshSchema): the name lists read, then the tree
// brought to them, each timed.
void BM_FollowLargeSchema(benchmark::State& state)
{
    Open(g_schemaFile);
    for (auto _ : state) {
        double follow = 0;
        for (const auto& [statement, items, figure] :
             {std::tuple{L"CREATE TABLE zz_new(x)", kSchemaItems + 3, "create"},
              std::tuple{L"DROP TABLE zz_new", kSchemaItems, "drop"}}) {
            g_pCurrentDb->ExecuteCmd(statement);
            Clock::time_point start = Clock::now();
            LoadSchemaNames();
            g_figures[std::string("follow ") + figure + " names read"].push_back(Seconds(start));
            start = Clock::now();
            Tree().FollowNameLists({});
            const double seconds = Seconds(start);
            follow += seconds;
            g_figures[std::string("follow ") + figure + " tree"].push_back(seconds);
            if (CountItems(Tree().GetTreeView()->topLevelItem(0)) != items)
                Fatal("the tree did not follow the names");
        }
        g_figures["follow raw names read"].push_back(RawNamesRead(g_schemaFile));
        state.SetIterationTime(follow);
        state.counters["tree_ms"] = follow * 1e3;
    }
    g_workbench->App().CloseAllDocuments();
    g_loads["schema follow"] = LoadAverage();
}

void BM_Diagram(benchmark::State& state)
{
    Open(g_diagramFile);
    for (auto _ : state) {
        g_workbench->App().CloseAllDocuments();
        Heartbeat heartbeat;
        const Clock::time_point start = Clock::now();
        Measure(heartbeat, [] { g_workbench->App().OnRelationships(); },
                [] { return Diagram() && Diagram()->AllWindowsMade(); });
        state.SetIterationTime(Seconds(start));
        if (Diagram()->GetWindows().size() != static_cast<size_t>(kDiagramTables))
            Fatal("the diagram lacks windows");
        g_figures["diagram gap"].push_back(heartbeat.LargestGap());
        g_figures["diagram all windows"].push_back(Seconds(start));
        state.counters["max_gap_ms"] = heartbeat.LargestGap() * 1e3;
    }
    g_workbench->App().CloseAllDocuments();
    g_loads["diagram"] = LoadAverage();
}

void BM_DiagramFirstScreen(benchmark::State& state)
{
    Open(g_smallDiagramFile);
    for (auto _ : state) {
        g_workbench->App().CloseAllDocuments();
        QApplication::processEvents();
        Heartbeat heartbeat;
        double firstScreen = 0;
        Clock::time_point start;
        g_app->afterPaint = [&] {
            const CRelationshipDiagram* diagram = Diagram();
            if (firstScreen == 0 && diagram && diagram->isVisible() && !diagram->GetWindows().empty())
                firstScreen = Seconds(start);
        };
        start = Clock::now();
        Measure(heartbeat, [] { g_workbench->App().OnRelationships(); },
                [&] { return firstScreen > 0 && Diagram()->AllWindowsMade(); });
        g_app->afterPaint = nullptr;
        state.SetIterationTime(firstScreen);
        g_figures["small diagram first screen"].push_back(firstScreen);
        g_figures["small diagram gap"].push_back(heartbeat.LargestGap());
        state.counters["max_gap_ms"] = heartbeat.LargestGap() * 1e3;
    }
    g_workbench->App().CloseAllDocuments();
    g_loads["diagram first screen"] = LoadAverage();
}

// The active data window's grid once it shows rows.
CListCtrlCombo* ShownGrid()
{
    for (CListCtrlCombo* grid : g_workbench->Frame().findChildren<CListCtrlCombo*>())
        if (grid->isVisible() && grid->GetItemCount() > 0)
            return grid;
    return nullptr;
}

void OpenRows(benchmark::State& state, int limit, const std::string& figure)
{
    Open(g_rowsFile);
    g_nMaxGridRows = limit;
    for (auto _ : state) {
        g_workbench->App().CloseAllDocuments();
        QApplication::processEvents();
        double firstRows = 0;
        size_t beatsBefore = 0;
        Heartbeat heartbeat;
        Clock::time_point start;
        g_app->afterPaint = [&] {
            if (firstRows == 0 && ShownGrid()) {
                firstRows = Seconds(start);
                beatsBefore = heartbeat.Gaps().size();
            }
        };
        start = Clock::now();
        Measure(
            heartbeat,
            [] { platform::SendMessage(&g_workbench->Frame(), UM_OPEN_TABLE_DATA, 0, reinterpret_cast<LPARAM>(&kTable)); },
            [&] { return firstRows > 0 && !g_workbench->Frame().m_bDatasheetLoading; });
        g_app->afterPaint = nullptr;
        state.SetIterationTime(firstRows);
        // The gaps from the first beat after the first rows were painted on.
        const std::vector<double>& gaps = heartbeat.Gaps();
        const std::vector<double> after(gaps.begin() + static_cast<std::ptrdiff_t>(std::min(beatsBefore + 1, gaps.size())),
                                        gaps.end());
        g_figures[figure + " first rows"].push_back(firstRows);
        g_figures[figure + " gap after"].push_back(Percentile(after, 1.0));
        g_figures[figure + " loaded"].push_back(Seconds(start));
        state.counters["first_rows_ms"] = firstRows * 1e3;
        state.counters["gap_after_ms"] = Percentile(after, 1.0) * 1e3;
    }
    g_workbench->App().CloseAllDocuments();
    g_loads[figure] = LoadAverage();
}

void BM_OpenRowsLimitRaised(benchmark::State& state) { OpenRows(state, 2 * kRows, "rows, limit raised"); }
void BM_OpenRowsDefaultLimit(benchmark::State& state) { OpenRows(state, kDefaultRowLimit, "rows, default limit"); }

void PrintSummary()
{
    const auto list = [](const std::string& name, double scale) {
        std::string text;
        for (double value : g_figures[name]) {
            char number[32];
            std::snprintf(number, sizeof number, "%s%.1f", text.empty() ? "" : ", ", value * scale);
            text += number;
        }
        return text;
    };
    std::printf("\nWorkbench over large files (offscreen), this run, each iteration:\n");
    std::printf("  the heartbeat with nothing to do for 10 s: largest gap %s ms, p99 %s ms\n",
                list("idle gap", 1e3).c_str(), list("idle p99 gap", 1e3).c_str());
    std::printf("  open a file of %d tables (%d tree items): largest heartbeat gap %s ms (target at most 100);"
                " tree filled after %s ms\n",
                kSchemaTables, kSchemaItems, list("schema open gap", 1e3).c_str(),
                list("schema open tree filled", 1e3).c_str());
    std::printf("  on it, a table made / dropped: the tree following the name lists %s / %s ms; the name lists"
                " read again %s / %s ms; SQLite alone reading the names %s ms\n",
                list("follow create tree", 1e3).c_str(), list("follow drop tree", 1e3).c_str(),
                list("follow create names read", 1e3).c_str(), list("follow drop names read", 1e3).c_str(),
                list("follow raw names read", 1e3).c_str());
    std::printf("  relationship diagram of %d tables, %d keys: largest heartbeat gap %s ms (target at most 100);"
                " every window after %s ms\n",
                kDiagramTables, kDiagramKeys, list("diagram gap", 1e3).c_str(), list("diagram all windows", 1e3).c_str());
    std::printf("  relationship diagram of %d tables: first screen painted after %s ms (target at most 150);"
                " largest heartbeat gap %s ms\n",
                kSmallDiagramTables, list("small diagram first screen", 1e3).c_str(),
                list("small diagram gap", 1e3).c_str());
    for (const char* figure : {"rows, limit raised", "rows, default limit"})
        std::printf("  table of %d rows, %s: first rows painted after %s ms (target at most 50); largest heartbeat"
                    " gap after them %s ms (target at most 50); load ended after %s ms\n",
                    kRows, figure, list(std::string(figure) + " first rows", 1e3).c_str(),
                    list(std::string(figure) + " gap after", 1e3).c_str(),
                    list(std::string(figure) + " loaded", 1e3).c_str());
    PrintLoads(g_loads);
}

} // namespace

BENCHMARK(BM_IdleHeartbeat)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLargeSchema)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowLargeSchema)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Diagram)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiagramFirstScreen)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRowsLimitRaised)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRowsDefaultLimit)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (!InitializeBenchmark(argc, argv))
        return 1;
    BenchApplication app(argc, argv);
    g_app = &app;
    QTemporaryDir folder;
    if (!folder.isValid())
        Fatal("cannot create a temporary folder");
    g_folder = &folder;
    const Clock::time_point start = Clock::now();
    g_schemaFile = MakeFile("schema.db", SchemaScript(kSchemaTables));
    g_diagramFile = MakeFile("diagram.db", DiagramScript(kDiagramTables, kDiagramKeys));
    g_smallDiagramFile = MakeFile("small-diagram.db", DiagramScript(kSmallDiagramTables, kSmallDiagramTables * 3 / 2));
    g_rowsFile = MakeFile("rows.db", "CREATE TABLE big(id INTEGER PRIMARY KEY, name TEXT, city TEXT, amount REAL, note TEXT);"
                                     "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " +
                                         std::to_string(kRows) +
                                         ") INSERT INTO big SELECT x, 'Customer ' || (x * 7919 % 1000000), 'Bergen',"
                                         " (x * 104729 % 10000000) / 100.0, 'Order ' || x FROM c;");
    std::fprintf(stderr, "Generated the files in %.1f s\n", Seconds(start));
    {
        BenchWorkbench workbench;
        g_workbench = &workbench;
        benchmark::RunSpecifiedBenchmarks();
        g_workbench = nullptr;
    }
    PrintSummary();
    benchmark::Shutdown();
    return 0;
}
