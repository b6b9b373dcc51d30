#pragma once
// The status test's rule, for a port read and a printer's status byte alike:
// the drawer reads open when every bit of the status mask is set, and the
// answer is swapped for a model with statusinvert (a switch that reads the
// other way).

#include "model/DrawerModel.h"

#include <cstdint>

namespace kestrune {

inline bool statusReadsOpen(std::uint32_t value, const DrawerModel& model)
{
    const bool maskSet = (value & model.statusMask) == model.statusMask;
    return maskSet != (model.statusInvert != 0);
}

} // namespace kestrune
