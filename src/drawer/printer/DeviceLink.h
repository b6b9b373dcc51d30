#pragma once
// A printer on a character device that is not a tty: a USB printer
// (/dev/usb/lp*), which the kernel's printer driver makes a plain byte pipe
// both ways. Nothing to set up; FdLink's deadlines do the rest.

#include "drawer/printer/FdLink.h"

namespace kestrune {

class DeviceLink final : public FdLink {
public:
    DeviceLink(int fd, QString device) : FdLink(fd, std::move(device)) {}
};

} // namespace kestrune
