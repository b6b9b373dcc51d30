#pragma once
// The receipt-printer command bytes a drawer model sends (ESC/POS):
//   kick   ESC p m t1 t2 = 1B 70 m t1 t2: m 0 drives connector pin 2
//          (drawer 1), m 1 pin 5 (drawer 2); on-time t1 x 2 ms, off-time
//          t2 x 2 ms, each 1..255
//   status DLE EOT 1 = 10 04 01: the printer answers one status byte at
//          once, even while busy. Bit 2 is the level of connector pin 3, the
//          drawer switch; bits 1 and 4 are always 1, bits 0 and 7 always 0.
// A model's kick1, kick2 and statusquery keys replace these bytes for
// printers that speak another dialect.

#include "model/DrawerModel.h"

#include <QByteArray>

#include <cstdint>

namespace kestrune::escpos {

inline constexpr std::uint8_t kStatusFixedMask = 0x93;  // bits 0, 1, 4, 7
inline constexpr std::uint8_t kStatusFixedBits = 0x12;  // of which 1 and 4 are set

// DLE EOT 1.
QByteArray defaultStatusQuery();

// A time in 2 ms units: ms / 2 rounded up, clamped to 1..255. A negative
// time (a pulse length that reads as signed) clamps to 1.
std::uint8_t pulseUnits(std::int64_t ms);

// ESC p for drawer 1 or 2 with the on-time sleepMs (read as signed, as the
// settings file shows it) and the off-time pulseOffMs.
QByteArray defaultKick(int drawer, std::uint32_t sleepMs, std::uint32_t pulseOffMs);

// Whether a byte can be an answer to DLE EOT 1 at all.
bool isStatusByte(std::uint8_t byte);

// Whether query is one of the real-time status requests (DLE EOT n), whose
// answers all have that fixed pattern; another dialect's answer may not.
bool isRealTimeStatusQuery(const QByteArray& query);

// The bytes a model sends to open drawer 1 or 2, and to ask for status: its
// own bytes where it has them, else the defaults. The model's byte keys
// must be valid (printerSettingsProblem is empty).
QByteArray kickBytes(const DrawerModel& model, int drawer);
QByteArray statusQueryBytes(const DrawerModel& model);

} // namespace kestrune::escpos
