#pragma once
// --trace for the real ports: passes every operation on to another back end
// and writes one trace line per access, in the simulated bus's format. (The
// simulated bus traces by itself.)

#include "drawer/PortAccess.h"

#include <chrono>

class QIODevice;

namespace kestrune::app {

class TracingPortAccess final : public PortAccess {
public:
    TracingPortAccess(PortAccess& inner, QIODevice& trace);

    bool InitializeWinIo() override { return m_inner.InitializeWinIo(); }
    bool ShutdownWinIo() override { return m_inner.ShutdownWinIo(); }
    bool SetPortVal(std::uint16_t port, std::uint32_t value, std::uint8_t width) override;
    bool GetPortVal(std::uint16_t port, std::uint32_t* value, std::uint8_t width) override;
    PortStartFailure startFailure() const override { return m_inner.startFailure(); }

private:
    void trace(bool write, std::uint16_t port, std::uint32_t value, std::uint8_t width);

    PortAccess& m_inner;
    QIODevice& m_trace;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace kestrune::app
