/*
 * Plays a drawer on top of another port layer, without a timer: a pulse, from a port write or a
 * kick, only sets the times at which the drawer opens and shuts, and status reads or isOpen
 * compare the clock with them. The wiring, the pulse state and those times share one mutex, which
 * startPulse and openAt expect their caller to hold.
 */
#include "ports/SimulatedDrawer.h"

namespace kestrune {

SimulatedDrawer::SimulatedDrawer(PortAccess& inner, DrawerBehaviour behaviour, Clock clock)
    : m_inner(inner), m_behaviour(behaviour), m_clock(std::move(clock))
{
    if (!m_clock) {
        m_clock = [] {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
        };
    }
}

void SimulatedDrawer::wire(const DrawerWiring& wiring)
{
    std::lock_guard lock(m_mutex);
    m_wiring = wiring;
    // The pulse count is kept, so failEvery goes on counting across a rewiring.
    m_inPulse = false;
    m_opensAt.reset();
    m_closesAt.reset();
}

bool SimulatedDrawer::openAt(std::chrono::nanoseconds t) const
{
    return m_opensAt && t >= *m_opensAt && (!m_closesAt || t < *m_closesAt);
}

void SimulatedDrawer::startPulse(std::chrono::nanoseconds t)
{
    ++m_pulses;
    // A drawer that is open already stays as it is: the latch has nothing to release.
    if (openAt(t))
        return;
    // With failEvery 3, pulses 3, 6 and 9 fail; one that met an open drawer has been counted too.
    const bool fails = m_behaviour.neverOpen ||
                       (m_behaviour.failEvery != 0 && m_pulses % static_cast<int>(m_behaviour.failEvery) == 0);
    if (fails)
        return;
    // With 80 and 2000, a pulse at 1000 ms reads open from 1080 up to, not including, 3080.
    m_opensAt = t + std::chrono::milliseconds(m_behaviour.openMs);
    if (m_behaviour.neverClose)
        m_closesAt.reset();
    else
        m_closesAt = *m_opensAt + std::chrono::milliseconds(m_behaviour.closeAfterMs);
}

bool SimulatedDrawer::SetPortVal(std::uint16_t port, std::uint32_t value, std::uint8_t width)
{
    return SetPortValThen(port, value, width, [] {});
}

bool SimulatedDrawer::SetPortValThen(std::uint16_t port, std::uint32_t value, std::uint8_t width,
                                     const std::function<void()>& justWritten)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_wiring && port == m_wiring->openPort) {
            if (value == m_wiring->closeValue)
                m_inPulse = false;
            else if (!m_inPulse) {
                m_inPulse = true;
                startPulse(m_clock());
            }
        }
    }
    // The lock is released by now, so justWritten may ask for isOpen without a deadlock.
    return m_inner.SetPortValThen(port, value, width, justWritten);
}

bool SimulatedDrawer::GetPortVal(std::uint16_t port, std::uint32_t* value, std::uint8_t width)
{
    const bool ok = m_inner.GetPortVal(port, value, width);
    if (!ok || !value)
        return ok;
    std::lock_guard lock(m_mutex);
    if (!m_wiring || m_wiring->statusPort < port || m_wiring->statusPort - port >= width || width > 4)
        return ok;
    // Status port 0x379 read from 0x378 with width 2 gives a shift of 8, so mask 0x10 becomes
    // 0x1000.
    const unsigned lane = 8u * static_cast<unsigned>(m_wiring->statusPort - port);
    const std::uint32_t bits = std::uint32_t{static_cast<std::uint8_t>(m_wiring->statusMask)} << lane;
    *value = openAt(m_clock()) ? (*value | bits) : (*value & ~bits);
    return ok;
}

void SimulatedDrawer::kick()
{
    std::lock_guard lock(m_mutex);
    startPulse(m_clock());
}

int SimulatedDrawer::pulseCount() const
{
    std::lock_guard lock(m_mutex);
    return m_pulses;
}

bool SimulatedDrawer::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return openAt(m_clock());
}

} // namespace kestrune
