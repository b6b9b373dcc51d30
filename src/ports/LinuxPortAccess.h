#pragma once
// Real x86 I/O ports. Needs acquireIoPrivilege() to have succeeded early in
// main; startAccess only reports that outcome, since by the time it runs
// every capability has been dropped.

#include "ports/PortAccess.h"

namespace kestrune {

class LinuxPortAccess final : public PortAccess {
public:
    bool startAccess() override;
    bool stopAccess() override;
    bool SetPortVal(std::uint16_t port, std::uint32_t value, std::uint8_t width) override;
    bool GetPortVal(std::uint16_t port, std::uint32_t* value, std::uint8_t width) override;
    PortStartFailure startFailure() const override { return m_failure; }

private:
    bool m_started = false;
    PortStartFailure m_failure = PortStartFailure::NotStarted;
};

} // namespace kestrune
