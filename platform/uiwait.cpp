/*
 * Hands waits to an installed pump on the user-interface thread and blocks elsewhere; RunAside
 * runs the work asynchronously and waits for it this way.
 */
#include "platform/uiwait.h"

#include "platform/threads.h"

#include <chrono>
#include <future>

namespace platform {
namespace {
WaitPump g_pump; // set and used on the user-interface thread only
}

void WaitResponsively(const ReadyCheck& ready, const StopRequest& stop)
{
    if (g_pump && IsGuiThread())
        g_pump(ready, stop);
    else
        ready(false);
}

void RunAside(const std::function<void()>& work)
{
    std::future<void> done = std::async(std::launch::async, work);
    // A brief check polls the future for 10 ms, so the pump can handle events between checks.
    WaitResponsively([&done](bool brief) {
        if (brief)
            return done.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready;
        done.wait();
        return true;
    });
    done.get();
}

WaitPump SetWaitPump(WaitPump pump)
{
    std::swap(g_pump, pump);
    return pump;
}

} // namespace platform
