#pragma once
// The real printer transports: tcp:HOST:PORT connects over the network; a
// device path is opened and becomes a SerialLink when it is a tty (serial
// ports, USB serial adapters) or a DeviceLink otherwise (USB printers).
//
// A device is one command's at a time, from before it is opened until its
// link has closed: the command takes the device's lock file in the lock
// folder (DeviceLockFile, named for the device, not the path), then opens
// the device and locks it (flock) as well, against other programs that
// lock it so. An open that finds either held waits for it, bounded by
// kDeviceWaitLimit and apart from the open's own deadline, says once for
// whom it waits (the holder's process, from /proc/locks), then fails with
// EBUSY naming the holder.
//
// The wait is on the wait given at construction (tests: a fake clock), else
// on the endpoint's (the command's: its Stop and Cancel end it), else on a
// MonotonicWait of the open's own (a stop signal ends it).

#include "drawer/printer/PrinterDrawer.h"
#include "drawer/printer/PrinterLink.h"
#include "model/PulseLimit.h"
#include "model/SerialDrawerSettings.h"
#include "ports/Wait.h"

#include <chrono>

namespace kestrune {

// The longest a command holds a device: a serial drawer with a power line
// holds its port through the warm-up and the pulse, each at its limit, and
// the open, the steps around them and the close take a command's time at
// most. (A printer command holds its device kPrinterCommandTime at most.)
inline constexpr std::chrono::milliseconds kLongestDeviceHold =
    std::chrono::milliseconds(kMaxWarmupMs) + std::chrono::milliseconds(kMaxPulseMs) + kPrinterCommandTime;
// A command waits for a held device that long, with room for a loaded
// machine. A watch of a drawer keeps its device between reads only while
// nobody waits for it (PrinterWatch), so it delays another command by one
// read at most.
inline constexpr std::chrono::milliseconds kDeviceWaitLimit = kLongestDeviceHold + std::chrono::milliseconds(2000);

class SystemPrinterLinks final : public PrinterLinkFactory {
public:
    // deviceWait: the wait for a device another program holds; not owned.
    explicit SystemPrinterLinks(Wait* deviceWait = nullptr) : m_deviceWait(deviceWait) {}

    LinkStatus open(const PrinterEndpoint& endpoint, Deadline deadline,
                    std::unique_ptr<PrinterLink>& link) override;

private:
    Wait* m_deviceWait;
};

} // namespace kestrune
