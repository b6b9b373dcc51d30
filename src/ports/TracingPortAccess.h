#pragma once
// A port-access layer that writes every access to a trace, in the simulated
// bus's trace format, and passes it on to the real layer beneath. --trace
// uses it over either back end, so a trace of real ports reads the same as
// one of the simulated bus.

#include "ports/PortAccess.h"
#include "ports/TraceSink.h"

namespace kestrune {

class TracingPortAccess final : public PortAccess {
public:
    // Neither is owned. Times in the trace are the sink's.
    TracingPortAccess(PortAccess& inner, TraceSink& trace);

    bool InitializeWinIo() override { return m_inner.InitializeWinIo(); }
    bool ShutdownWinIo() override { return m_inner.ShutdownWinIo(); }
    bool SetPortVal(std::uint16_t port, std::uint32_t value, std::uint8_t width) override;
    bool GetPortVal(std::uint16_t port, std::uint32_t* value, std::uint8_t width) override;
    PortStartFailure startFailure() const override { return m_inner.startFailure(); }

private:
    PortAccess& m_inner;
    TraceSink& m_trace;
};

} // namespace kestrune
