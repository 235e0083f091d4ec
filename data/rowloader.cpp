/*
 * Implements the row loader's shared state. It is one function-local instance whose members are
 * also reached through global reference names, together with an auto-reset event built on a mutex
 * and a condition variable. RequestLoad fills the one-slot hand-over and wakes the thread. The
 * thread takes the slot under m_jobMutex, records the job as running, runs it and clears it.
 * CancelLoad removes its own waiting job, then waits on m_jobLeft until that job is no longer
 * running.
 */
#include "data/rowloader.h"

RowLoaderState& RowLoaderState::Instance()
{
    static RowLoaderState state;
    return state;
}

// Each name refers to a member of the single instance, so a write through the name changes the
// instance.
std::recursive_mutex& g_csRowIds = RowLoaderState::Instance().m_csRowIds;
AutoResetEvent& g_hLoaderWorkEvent = RowLoaderState::Instance().m_hLoaderWorkEvent;
AutoResetEvent& g_hFirstPageEvent = RowLoaderState::Instance().m_hFirstPageEvent;
std::atomic<RowLoadJob*>& g_pLoaderRecSet = RowLoaderState::Instance().m_pLoaderRecSet;
std::atomic<int>& g_bLoaderBusy = RowLoaderState::Instance().m_bLoaderBusy;
std::atomic<int>& g_bLoaderStop = RowLoaderState::Instance().m_bLoaderStop;
int& g_nRecSetCount = RowLoaderState::Instance().m_nRecSetCount;
std::thread& g_loaderThread = RowLoaderState::Instance().m_loaderThread;

void AutoResetEvent::Set()
{
    {
        std::lock_guard lock(m_mutex);
        m_bSet = true;
    }
    m_cv.notify_one();
}

void AutoResetEvent::Wait()
{
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return m_bSet; });
    m_bSet = false;
}

bool AutoResetEvent::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    if (!m_cv.wait_for(lock, timeout, [this] { return m_bSet; }))
        return false;
    m_bSet = false;
    return true;
}

void AutoResetEvent::Reset()
{
    std::lock_guard lock(m_mutex);
    m_bSet = false;
}

void RowLoaderState::AttachRecSet()
{
    // Only the count going from 0 to 1 starts a thread. Resetting both events first means the new
    // thread starts without a stale wake.
    if (++m_nRecSetCount != 1)
        return;
    // The previous thread, if any, was joined by the last record set before.
    m_hLoaderWorkEvent.Reset();
    m_hFirstPageEvent.Reset();
    m_bLoaderStop = 0;
    m_loaderThread = std::thread([this] { RowLoaderThread(); });
}

void RowLoaderState::DetachRecSet(RowLoadJob* recSet)
{
    CancelLoad(recSet);
    if (--m_nRecSetCount == 0) {
        m_bLoaderStop = 1;
        m_hLoaderWorkEvent.Set();
        m_loaderThread.join();
    }
}

void RowLoaderState::CancelLoad(RowLoadJob* recSet)
{
    recSet->StopLoad();
    std::unique_lock lock(m_jobMutex);
    RowLoadJob* waiting = recSet;
    // The slot is emptied only if it still holds this record set's job, so another record set's
    // waiting job stays. The busy flag stays set while a job is running.
    if (m_pLoaderRecSet.compare_exchange_strong(waiting, nullptr)) {
        m_bLoaderBusy = m_pLoaderJobRecSet != nullptr ? 1 : 0;
        recSet->DropLoad();
    }
    // The running job notices the cancel flag after its current step.
    m_jobLeft.wait(lock, [this, recSet] { return m_pLoaderJobRecSet != recSet; });
}

void RowLoaderState::RequestLoad(RowLoadJob* recSet)
{
    {
        std::lock_guard lock(m_jobMutex);
        m_pLoaderRecSet = recSet;
        m_bLoaderBusy = 1;
    }
    m_hLoaderWorkEvent.Set();
}

void RowLoaderState::JobEnded()
{
    std::lock_guard lock(m_jobMutex);
    m_bLoaderBusy = m_pLoaderRecSet.load() != nullptr ? 1 : 0;
}

void RowLoaderState::RowLoaderThread()
{
    // The stop flag is checked after each wake, so the Set in DetachRecSet ends the loop.
    m_hLoaderWorkEvent.Wait();
    while (!m_bLoaderStop) {
        RowLoaderJob();
        JobEnded();
        m_hLoaderWorkEvent.Wait();
    }
    m_bLoaderStop = 0;
}

void RowLoaderState::RowLoaderJob()
{
    RowLoadJob* recSet = nullptr;
    {
        std::lock_guard lock(m_jobMutex);
        // Emptying the slot and marking the job as running happen under one lock. CancelLoad
        // therefore finds the job in exactly one of the two places.
        recSet = m_pLoaderRecSet.exchange(nullptr);
        m_pLoaderJobRecSet = recSet;
    }
    if (!recSet)
        return;
    recSet->RunLoad();
    {
        std::lock_guard lock(m_jobMutex);
        m_pLoaderJobRecSet = nullptr;
    }
    m_jobLeft.notify_all();
}
