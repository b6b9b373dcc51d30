#pragma once
// Escape and the close button of a window while its job runs: the job is
// told to stop (a pulse writes its close value at once) and the window
// closes once the job has reported its end, never before, so nothing the
// job still uses goes away under it.

#include <functional>
#include <utility>

namespace kestrune::app {

class CloseWhenIdle {
public:
    // close: the window's own closing (QDialog::reject of its base).
    explicit CloseWhenIdle(std::function<void()> close) : m_close(std::move(close)) {}

    // The window's reject(): closes at once when no job runs, else stops it
    // and closes at its end.
    void request(bool jobRunning, const std::function<void()>& stopJob)
    {
        if (!jobRunning) {
            m_close();
            return;
        }
        m_pending = true;
        stopJob();
    }
    // The job has ended: closes the window when a close waited for it, and
    // then says so (the job's result is not shown any more).
    bool jobEnded()
    {
        if (!std::exchange(m_pending, false))
            return false;
        m_close();
        return true;
    }

private:
    std::function<void()> m_close;
    bool m_pending = false;
};

} // namespace kestrune::app
