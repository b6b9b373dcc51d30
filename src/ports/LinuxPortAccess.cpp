#include "ports/LinuxPortAccess.h"

#include "ports/IoPrivilege.h"
#include "ports/LockFolder.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define KESTRUNE_HAVE_PORT_IO 1
#endif

#include <cerrno>

namespace kestrune {
namespace {

PortStartFailure g_outcome = PortStartFailure::NotStarted;

} // namespace

// ioperm() and iopl() grant the I/O permission to the calling thread, not to
// the process: the kernel keeps the port bitmap (and, since Linux 5.5, the
// emulated iopl level) per thread and copies it into every thread the thread
// creates afterwards (copy_thread shares the bitmap at clone), as it does for
// a fork child. A thread that already existed would not get it. main takes
// the permission before any thread exists, so every later thread -- the one
// the window runs a pulse on included -- may use in/out.
PortStartFailure acquireIoPrivilege()
{
    if (g_outcome != PortStartFailure::NotStarted)
        return g_outcome;
    // Root's commands make the missing lock folder for the port group now,
    // while the capabilities (CAP_CHOWN) are still held.
    makeMissingLockFolder();
#ifdef KESTRUNE_HAVE_PORT_IO
    if (ioperm(0, 65536, 1) == 0 || iopl(3) == 0) {
        g_outcome = PortStartFailure::None;
    } else if (errno == ENOSYS) {
        g_outcome = PortStartFailure::NoKernelSupport;
    } else {
        g_outcome = kernelLockedDown() ? PortStartFailure::KernelLockdown
                                       : PortStartFailure::NoPrivilege;
    }
#else
    g_outcome = PortStartFailure::UnsupportedCpu;
#endif
    return g_outcome;
}

PortStartFailure ioPrivilegeOutcome()
{
    return g_outcome;
}

bool LinuxPortAccess::startAccess()
{
    m_failure = ioPrivilegeOutcome();
    m_started = m_failure == PortStartFailure::None;
    return m_started;
}

bool LinuxPortAccess::stopAccess()
{
    // The permission bitmap goes with the process; nothing to undo here, and
    // re-raising privilege to clear it would need the capability we dropped.
    m_started = false;
    return true;
}

bool LinuxPortAccess::SetPortVal(std::uint16_t port, std::uint32_t value, std::uint8_t width)
{
#ifdef KESTRUNE_HAVE_PORT_IO
    if (!m_started || !withinPortSpace(port, width))
        return false;
    switch (width) {
    case 1: outb(static_cast<unsigned char>(value), port); return true;
    case 2: outw(static_cast<unsigned short>(value), port); return true;
    case 4: outl(value, port); return true;
    default: return false;
    }
#else
    (void)port; (void)value; (void)width;
    return false;
#endif
}

bool LinuxPortAccess::GetPortVal(std::uint16_t port, std::uint32_t* value, std::uint8_t width)
{
#ifdef KESTRUNE_HAVE_PORT_IO
    if (!m_started || !value || !withinPortSpace(port, width))
        return false;
    switch (width) {
    case 1: *value = inb(port); return true;
    case 2: *value = inw(port); return true;
    case 4: *value = inl(port); return true;
    default: return false;
    }
#else
    (void)port; (void)value; (void)width;
    return false;
#endif
}

} // namespace kestrune
