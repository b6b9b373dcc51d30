#include "cli/ModelFieldText.h"

#include "settings/NumberText.h"

#include <QLatin1String>

#include <functional>

namespace kestrune::cli {
namespace {

struct ShownKey {
    const char* key;
    std::function<QString(const DrawerModel&)> value;
};

// The keys and forms of a save (GPIO as 1/0, %X, signed %d, the list joined).
const ShownKey kShownKeys[] = {
    {"GPIO", [](const DrawerModel& m) { return QString::number(m.useGpio != 0 ? 1 : 0); }},
    {"openaddr", [](const DrawerModel& m) { return hexUpper(m.openAddr); }},
    {"open1", [](const DrawerModel& m) { return hexUpper(m.open1Value); }},
    {"close", [](const DrawerModel& m) { return hexUpper(m.closeValue); }},
    {"status", [](const DrawerModel& m) { return hexUpper(m.statusAddr); }},
    {"statusmask", [](const DrawerModel& m) { return hexUpper(m.statusMask); }},
    {"sleep", [](const DrawerModel& m) { return signedDecimal(m.sleepMs); }},
    {"open2", [](const DrawerModel& m) { return hexUpper(m.open2Value); }},
    {"initGPIO", [](const DrawerModel& m) { return m.gpioInit.join(QLatin1Char(',')); }},
};

QString* textField(PropertyFields& f, Field field)
{
    switch (field) {
    case Field::Gpio: return nullptr;
    case Field::OpenAddr: return &f.openAddr;
    case Field::Status: return &f.statusAddr;
    case Field::StatusMask: return &f.statusMask;
    case Field::Sleep: return &f.sleep;
    case Field::Open1: return &f.open1;
    case Field::Open2: return &f.open2;
    case Field::Close: return &f.close;
    case Field::InitGpio: return &f.gpioInit;
    }
    return nullptr;
}

void typeInto(PropertyFields& f, const std::vector<FieldText>& texts)
{
    for (const FieldText& t : texts) {
        if (t.field == Field::Gpio)
            f.gpio = t.text == "1";
        else
            *textField(f, t.field) = QString::fromStdString(t.text);
    }
}

} // namespace

QStringList showLines(const DrawerModel& model)
{
    QStringList lines;
    for (const ShownKey& k : kShownKeys)
        lines.append(QLatin1String(k.key) + QLatin1Char('=') + k.value(model));
    return lines;
}

PropertyFields addModeFields(const std::string& name, const std::vector<FieldText>& texts)
{
    PropertyFields f;
    f.name = QString::fromStdString(name);
    typeInto(f, texts);
    return f;
}

PropertyFields editModeFields(const DrawerModel& model, const std::vector<FieldText>& texts)
{
    PropertyFields f = FillFromModel(model);
    typeInto(f, texts);
    return f;
}

} // namespace kestrune::cli
