#pragma once
// A port model and simulated-drawer behaviours that the drawer checks are
// tried with, in the core's tests and the dialog's alike.

#include "model/DrawerModel.h"
#include "ports/SimulatedDrawer.h"

namespace kestrune::testing {

// "Till": pulses 0x378 (drawer 1 with 0x01, drawer 2 with 0x02, closed with
// 0x00) and reads bit 0x40 of 0x379 (by default) as open.
inline DrawerModel tillModel(std::uint32_t sleepMs = 0, std::uint16_t mask = 0x40)
{
    DrawerModel m;
    m.name = QStringLiteral("Till");
    m.openAddr = 0x378;
    m.open1Value = 0x01;
    m.open2Value = 0x02;
    m.closeValue = 0x00;
    m.sleepMs = sleepMs;
    m.statusAddr = 0x379;
    m.statusMask = mask;
    return m;
}

inline DrawerBehaviour drawerBehaviour(std::uint32_t openMs, std::uint32_t closeAfterMs, bool neverOpen = false,
                                       bool neverClose = false)
{
    DrawerBehaviour b;
    b.openMs = openMs;
    b.closeAfterMs = closeAfterMs;
    b.neverOpen = neverOpen;
    b.neverClose = neverClose;
    return b;
}

} // namespace kestrune::testing
