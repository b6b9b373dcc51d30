#pragma once
// The models the crash and concurrency tests save: every field of a model is
// derived from one version number, so a model read back either is wholly one
// version or shows which fields disagree.

#include "model/DrawerModel.h"
#include "model/NumberText.h"
#include "model/PropertyFields.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kestrune::stress {

// Version v of a model, as the property dialog's fields would enter it.
// Odd versions use GPIO (and write initGPIO), even ones do not (and write
// open2), so the set of keys a save writes changes from one version to the
// next.
inline PropertyFields fieldsForVersion(const QString& name, std::uint32_t v)
{
    PropertyFields f;
    f.name = name;
    f.setFlag(u"GPIO", v % 2 == 1);
    // Ports from 0x1000 up: clear of the system ports, which a save refuses.
    f[u"openaddr"] = hexLower(static_cast<std::uint16_t>(0x1000 + (v & 0x7FFF)));
    f[u"open1"] = hexLower(static_cast<std::uint16_t>(v * 7 + 1));
    f[u"close"] = hexLower(static_cast<std::uint16_t>(v * 13 + 2));
    f[u"status"] = hexLower(static_cast<std::uint16_t>(0x1000 + ((v * 31 + 3) & 0x7FFF)));
    f[u"statusmask"] = hexLower(static_cast<std::uint16_t>(v * 5 + 4));
    f[u"sleep"] = QString::number(v);
    if (f.flag(u"GPIO"))
        f[u"initGPIO"] = QStringLiteral("2E,%1,2F,%2").arg(v & 0xFF, 0, 16).arg((v >> 8) & 0xFF, 0, 16);
    else
        f[u"open2"] = hexLower(static_cast<std::uint16_t>(v * 11 + 5));
    return f;
}

// The version a loaded model is wholly at, or nullopt (with what disagrees in
// *why) when its fields come from different versions. The pulse length is
// the version; open2 of a GPIO model and initGPIO of another are not read
// from the file, so they are not compared.
inline std::optional<std::uint32_t> versionOf(const DrawerModel& m, QString* why)
{
    const std::uint32_t v = m.sleepMs;
    DrawerModel expected;
    StoreFields(expected, fieldsForVersion(m.name, v));
    DrawerModel got = m;
    if (got.useGpio != 0)
        got.open2Value = expected.open2Value = 0;
    else
        got.gpioInit = expected.gpioInit = {};
    if (got == expected && v != 0)
        return v;
    if (why) {
        *why = QStringLiteral("%1: sleep %2, GPIO %3, openaddr %4, open1 %5, close %6, status %7, mask %8, open2 %9, initGPIO %10")
                   .arg(m.name)
                   .arg(m.sleepMs)
                   .arg(m.useGpio)
                   .arg(m.openAddr, 0, 16)
                   .arg(m.open1Value, 0, 16)
                   .arg(m.closeValue, 0, 16)
                   .arg(m.statusAddr, 0, 16)
                   .arg(m.statusMask, 0, 16)
                   .arg(m.open2Value, 0, 16)
                   .arg(m.gpioInit.join(u','));
    }
    return std::nullopt;
}

} // namespace kestrune::stress
