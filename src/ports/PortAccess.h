#pragma once
// The port-access layer: the four operations every hardware access goes
// through. Two back ends implement it: LinuxPortAccess (real x86 ports) and
// SimulatedPortAccess (no hardware; used by tests, benchmarks and --simulate).

#include "ports/PortBusLock.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace kestrune {

// Why port access could not be started, so the user can be told what to do.
enum class PortStartFailure {
    None,
    NoPrivilege,      // CAP_SYS_RAWIO missing
    KernelLockdown,   // the kernel refuses raw port I/O while locked down
    NoKernelSupport,  // kernel built without port I/O (ioperm/iopl)
    UnsupportedCpu,   // not an x86 machine
    NotStarted,       // start was never attempted
};

// A sentence on the failure and what to do about it.
QString describe(PortStartFailure failure);

// Whether an access of width bytes at port stays within the 64K I/O ports.
// One past FFFF (a 16-bit access to FFFF) has its permission bit outside
// the kernel's I/O bitmap: the CPU faults and the process dies, whatever
// privilege it holds. Every back end refuses such an access.
constexpr bool withinPortSpace(std::uint16_t port, std::uint8_t width)
{
    return std::uint32_t{port} + width <= 0x10000u;
}

class PortAccess {
public:
    virtual ~PortAccess() = default;

    // True when ports can be written and read from now on.
    virtual bool startAccess() = 0;
    virtual bool stopAccess() = 0;
    // width is 1, 2 or 4 bytes. False, with nothing written, for an access
    // beyond port FFFF (withinPortSpace).
    virtual bool SetPortVal(std::uint16_t port, std::uint32_t value, std::uint8_t width) = 0;
    // SetPortVal, with justWritten called the moment the value is out, before
    // any other work of the layers above the back end (a trace line, a
    // monitor): a pulse reads its clock there, so that such work cannot
    // lengthen a pulse timed from its open write. Layers that wrap another
    // pass it down.
    virtual bool SetPortValThen(std::uint16_t port, std::uint32_t value, std::uint8_t width,
                                const std::function<void()>& justWritten)
    {
        const bool ok = SetPortVal(port, value, width);
        justWritten();
        return ok;
    }
    // *value receives the value read, zero-extended to 32 bits.
    virtual bool GetPortVal(std::uint16_t port, std::uint32_t* value, std::uint8_t width) = 0;

    // After a failed startAccess: why it failed.
    virtual PortStartFailure startFailure() const = 0;

    // The lock of the bus these operations reach (see PortBusLock): every
    // port transaction holds it. A back end owns the lock of its bus;
    // layers that wrap another give the wrapped layer's.
    virtual PortBusLock& busLock() { return m_busLock; }

private:
    PortBusLock m_busLock;
};

} // namespace kestrune
