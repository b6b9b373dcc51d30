/*
 * Turns the reason port access could not start into a translated sentence for the user, or an
 * empty string when nothing failed.
 */
#include "ports/PortAccess.h"

#include <QCoreApplication>

namespace kestrune {

QString describe(PortStartFailure failure)
{
    switch (failure) {
    case PortStartFailure::None:
        return QString();
    case PortStartFailure::NoPrivilege:
        // Context and English text together are the translation key: rewording the text here loses
        // its translation until the catalogues follow.
        return QCoreApplication::translate(
            "PortAccess",
            "The program lacks the CAP_SYS_RAWIO capability needed for raw port access. "
            "Give the program the file capability (setcap cap_sys_rawio+ep) or install the "
            "package and join the 'kestrune' group; running as root is not needed.");
    case PortStartFailure::KernelLockdown:
        return QCoreApplication::translate(
            "PortAccess",
            "The kernel is in lockdown mode (often because of Secure Boot) and refuses raw port "
            "access. Disable lockdown, or Secure Boot, to use real ports.");
    case PortStartFailure::NoKernelSupport:
        return QCoreApplication::translate(
            "PortAccess",
            "This kernel has no support for port I/O from programs (ioperm/iopl). "
            "Use a kernel built with it.");
    case PortStartFailure::UnsupportedCpu:
        return QCoreApplication::translate(
            "PortAccess",
            "This machine is not an x86 PC: it has no I/O ports. Use --simulate to try the program.");
    // What LinuxPortAccess reports when startAccess runs without an earlier acquireIoPrivilege.
    case PortStartFailure::NotStarted:
        return QCoreApplication::translate("PortAccess", "Port access was not started.");
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the switch has no
    // default, so compilers can warn of an unhandled one.
    return QString();
}

} // namespace kestrune
