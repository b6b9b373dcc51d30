/*
 * Keeps a port bus in memory: a valid access is stamped by the clock, appended to the records and
 * then handed to the observer, and reads build their value from the input bytes. The mutex covers
 * the inputs and the records and is taken in each small step, so record and inputByte must be
 * called without it.
 */
#include "ports/SimulatedPortAccess.h"


namespace kestrune {

SimulatedPortAccess::SimulatedPortAccess(Clock clock) : m_clock(orSteadyClockFromNow(std::move(clock))) {}

bool SimulatedPortAccess::startAccess()
{
    // Counted before the outcome is known, so a refused start counts too.
    ++m_starts;
    return m_failure == PortStartFailure::None;
}

bool SimulatedPortAccess::stopAccess()
{
    ++m_stops;
    return true;
}

bool SimulatedPortAccess::SetPortVal(std::uint16_t port, std::uint32_t value, std::uint8_t width)
{
    // As the real back end: the CPU would fault on it.
    if (!withinPortSpace(port, width))
        return false;
    record({PortAccessRecord::Kind::Write, port, value, width, m_clock()});
    return true;
}

bool SimulatedPortAccess::GetPortVal(std::uint16_t port, std::uint32_t* value, std::uint8_t width)
{
    if (!value || !withinPortSpace(port, width))
        return false;
    // A floating bus reads all ones in every byte lane.
    std::uint32_t v = inputByte(port);
    // With 0x12 set at 0x378 and nothing at 0x379, width 2 gives 0xFF12; stopping at four lanes
    // keeps the shift below 32.
    for (std::uint8_t lane = 1; lane < width && lane < 4; ++lane)
        v |= std::uint32_t{inputByte(static_cast<std::uint16_t>(port + lane))} << (8 * lane);
    *value = v;
    record({PortAccessRecord::Kind::Read, port, v, width, m_clock()});
    return true;
}

void SimulatedPortAccess::setInputByte(std::uint16_t port, std::uint8_t value)
{
    std::lock_guard lock(m_mutex);
    m_inputs[port] = value;
}

std::uint8_t SimulatedPortAccess::inputByte(std::uint16_t port) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_inputs.find(port);
    return it == m_inputs.end() ? std::uint8_t{0xFF} : it->second;
}

void SimulatedPortAccess::setObserver(std::function<void(const PortAccessRecord&)> observer)
{
    m_observer = std::move(observer);
}

std::vector<PortAccessRecord> SimulatedPortAccess::records() const
{
    std::lock_guard lock(m_mutex);
    return m_records;
}

void SimulatedPortAccess::clearRecords()
{
    std::lock_guard lock(m_mutex);
    m_records.clear();
}

void SimulatedPortAccess::record(const PortAccessRecord& r)
{
    {
        std::lock_guard lock(m_mutex);
        m_records.push_back(r);
    }
    // Called outside the lock, so an observer may call records or clearRecords without a deadlock.
    if (m_observer)
        m_observer(r);
}

} // namespace kestrune
