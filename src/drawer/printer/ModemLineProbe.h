#pragma once
// The probe of a serial drawer's port: its modem lines read once, and what
// they say in a few words. The property dialog's Probe button asks it for a
// serial model. It writes nothing: no byte is sent, no line raised (DTR and
// RTS, which the kernel raises when a tty opens, are dropped at once, and not
// raised at all on a port kept at speed B0, whose speed the probe keeps); it
// blocks for the open's deadline at most, or until the endpoint's wait is
// ended (run it off a window's thread).

#include "drawer/printer/PrinterLink.h"

#include <QString>

namespace kestrune {

// "lines high: dtr,rts,ri; the drawer switch (ri) reads open",
// "lines high: none; no drawer switch set up (statusline none)" or
// "no modem lines: <why>". endpoint: the model's (endpointOf); its power
// line is never raised here. statusInvert: the model's.
QString modemLinesAnswer(PrinterLinkFactory& links, const PrinterEndpoint& endpoint, bool statusInvert);

} // namespace kestrune
