#pragma once
// What the benchmarks of the window share: the clock, the one-minute load average, a
// percentile of a run's figures, and the heartbeat that measures how long the window
// went unserved.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Takes Google Benchmark's arguments, and the offscreen platform unless the environment
// asks for another; false for an argument neither knows.
inline bool InitializeBenchmark(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

inline double LoadAverage()
{
    std::ifstream loadavg("/proc/loadavg");
    double load = 0;
    loadavg >> load;
    return load;
}

// The summary's last line: the one-minute load average when each benchmark ended.
inline void PrintLoads(const std::map<std::string, double>& loads)
{
    std::printf("  one-minute load average at the end of each benchmark:");
    for (const auto& [name, load] : loads)
        std::printf(" %s %.2f;", name.c_str(), load);
    std::printf("\n");
}

inline double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
    return values[index];
}

// Serves events as the program's event loop does, asleep while none come, until `done`
// holds or `boundMs` milliseconds have passed; whether it holds. (A loop that asks for
// events without waiting keeps its thread running, and a running thread waits longer for
// a processor than one that wakes.)
inline bool ServeEventsUntil(const std::function<bool()>& done, int boundMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer wake; // the bound is kept even while no event comes
    wake.start(50);
    while (!done() && elapsed.elapsed() < boundMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// A 10 ms timer on the user-interface thread; each beat records the gap since the one
// before, so the largest gap is the longest the window could not repaint or take input.
class Heartbeat {
public:
    explicit Heartbeat(std::function<void()> onBeat = {}) : m_onBeat(std::move(onBeat))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Beat(); });
    }
    void Start()
    {
        m_last = Clock::now();
        m_timer.start();
    }
    void Stop() { m_timer.stop(); }
    // A beat now: also closes the gap still open when a measurement ends.
    void Beat()
    {
        const Clock::time_point now = Clock::now();
        m_gaps.push_back(std::chrono::duration<double>(now - m_last).count());
        m_last = now;
        if (m_onBeat)
            m_onBeat();
    }
    const std::vector<double>& Gaps() const { return m_gaps; }
    double LargestGap() const { return Percentile(m_gaps, 1.0); }

private:
    QTimer m_timer;
    std::function<void()> m_onBeat;
    Clock::time_point m_last;
    std::vector<double> m_gaps;
};
