/*
 * Turns a model into the text of the dialog's fields and stores edited text back into a model. Hex
 * and decimal values go through the NumberText helpers in both directions. The GPIO flag picks
 * either the GPIO list or the drawer-2 value, and the one not picked keeps what the model held.
 */
#include "settings/PropertyFields.h"

#include "settings/NumberText.h"

namespace kestrune {
namespace {

void storeHex(std::uint16_t& field, const QString& text)
{
    if (const auto v = scanHex(text))
        field = static_cast<std::uint16_t>(*v);
}

} // namespace

PropertyFields FillFromModel(const DrawerModel& model)
{
    PropertyFields f;
    f.gpio = model.useGpio != 0;
    if (model.useGpio != 0)
        f.gpioInit = model.gpioInit.join(QLatin1Char(','));
    else
        f.open2 = hexLower(model.open2Value);
    f.openAddr = hexLower(model.openAddr);
    f.statusAddr = hexLower(model.statusAddr);
    f.statusMask = hexLower(model.statusMask);
    f.open1 = hexLower(model.open1Value);
    f.close = hexLower(model.closeValue);
    f.sleep = signedDecimal(model.sleepMs);
    f.name = model.name;
    return f;
}

QString trimModelName(const QString& text)
{
    return text.trimmed();
}

void StoreFields(DrawerModel& model, const PropertyFields& fields)
{
    model.name = trimModelName(fields.name);
    // Set before the branch below, which must follow the new flag and not the model's old one.
    model.useGpio = fields.gpio ? 1 : 0;
    storeHex(model.open1Value, fields.open1);
    storeHex(model.openAddr, fields.openAddr);
    storeHex(model.statusAddr, fields.statusAddr);
    storeHex(model.statusMask, fields.statusMask);
    storeHex(model.closeValue, fields.close);
    if (const auto v = scanDec(fields.sleep))
        model.sleepMs = *v;
    if (model.useGpio != 0)
        StoreGpioList(model, fields.gpioInit);
    else
        storeHex(model.open2Value, fields.open2);
}

void StoreGpioList(DrawerModel& model, const QString& text)
{
    // The added comma closes the last item, so each pass finds one: "1,2" gives "1" and "2",
    // "1,,2" gives only "1", and empty text leaves the list empty.
    QString t = text + QLatin1Char(',');
    model.gpioInit.clear();
    while (!t.isEmpty()) {
        const qsizetype comma = t.indexOf(QLatin1Char(','));
        if (comma == 0)
            break;  // an empty item ends the list
        model.gpioInit.append(t.left(comma));
        t = t.mid(comma + 1);
    }
}

} // namespace kestrune
