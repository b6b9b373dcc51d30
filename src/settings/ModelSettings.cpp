#include "settings/ModelSettings.h"

#include "settings/NumberText.h"

#include <array>

namespace kestrune {
namespace {

// One 16-bit hexadecimal key and the field it holds.
struct HexKey {
    const char16_t* key;
    std::uint16_t DrawerModel::*field;
};

// In the order a save writes them (before "sleep"); new keys of a section
// appear in the file in this order.
constexpr std::array<HexKey, 5> kHexKeys{{
    {u"openaddr", &DrawerModel::openAddr},
    {u"open1", &DrawerModel::open1Value},
    {u"close", &DrawerModel::closeValue},
    {u"status", &DrawerModel::statusAddr},
    {u"statusmask", &DrawerModel::statusMask},
}};

QString key(const char16_t* k)
{
    return QString::fromUtf16(k);
}

std::uint16_t readHex(const CIni& ini, const QString& section, const QString& k)
{
    return static_cast<std::uint16_t>(settingNumber(ini.ReadValue(section, k), 16));
}

} // namespace

DrawerModel readModel(const CIni& ini, const QString& name)
{
    DrawerModel m;
    m.name = name;
    m.useGpio = ini.ReadFlag(name, key(u"GPIO")) ? 1 : 0;
    for (const HexKey& h : kHexKeys)
        m.*(h.field) = readHex(ini, name, key(h.key));
    m.sleepMs = settingNumber(ini.ReadValue(name, key(u"sleep")), 10);
    const QString marker = QString::fromUtf16(kOpen2AbsentMarker);
    if (ini.ReadValue(name, key(u"open2"), marker) == marker)
        m.open2Value = m.open1Value;
    else
        m.open2Value = readHex(ini, name, key(u"open2"));
    if (m.useGpio != 0)
        ini.ReadList(name, key(u"initGPIO"), m.gpioInit);
    return m;
}

bool writeModel(CIni& ini, const DrawerModel& model)
{
    CIni::KeyValues keys{{key(u"GPIO"), CIni::flagText(model.useGpio != 0)}};
    for (const HexKey& h : kHexKeys)
        keys.append({key(h.key), hexUpper(model.*(h.field))});
    keys.append({key(u"sleep"), signedDecimal(model.sleepMs)});
    if (model.useGpio != 0)
        keys.append({key(u"initGPIO"), CIni::listText(model.gpioInit)});
    else
        keys.append({key(u"open2"), hexUpper(model.open2Value)});
    return ini.WriteValues(model.name, keys) != 0;
}

} // namespace kestrune
