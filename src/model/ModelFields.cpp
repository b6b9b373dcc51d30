#include "model/ModelFields.h"

#include "model/NumberText.h"

#include <array>
#include <cstring>

namespace kestrune {
namespace {

constexpr std::array kFields{
    ModelField{"GPIO", &DrawerModel::useGpio, FieldForm::Flag},
    ModelField{"openaddr", &DrawerModel::openAddr, FieldForm::Hex16},
    ModelField{"open1", &DrawerModel::open1Value, FieldForm::Hex16},
    ModelField{"close", &DrawerModel::closeValue, FieldForm::Hex16},
    ModelField{"status", &DrawerModel::statusAddr, FieldForm::Hex16},
    ModelField{"statusmask", &DrawerModel::statusMask, FieldForm::Hex16},
    ModelField{"sleep", &DrawerModel::sleepMs, FieldForm::Decimal},
    ModelField{"open2", &DrawerModel::open2Value, FieldForm::Hex16, FieldUse::WithoutGpio, "open1"},
    ModelField{"initGPIO", &DrawerModel::gpioInit, FieldForm::HexList, FieldUse::WithGpio},
};

template <typename T>
T& member(const ModelField& field, DrawerModel& model)
{
    return model.*std::get<T DrawerModel::*>(field.member);
}

template <typename T>
const T& member(const ModelField& field, const DrawerModel& model)
{
    return model.*std::get<T DrawerModel::*>(field.member);
}

// The items of text between commas, as typed; the list ends at the first
// empty item.
QStringList typedList(const QString& text)
{
    QStringList items;
    for (const QString& item : text.split(QLatin1Char(','))) {
        if (item.isEmpty())
            break;
        items.append(item);
    }
    return items;
}

} // namespace

std::span<const ModelField> modelFields()
{
    return kFields;
}

const ModelField* findModelField(QAnyStringView key)
{
    for (const ModelField& f : kFields) {
        if (QAnyStringView::compare(QLatin1String(f.key), key, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

const QString& fieldKey(const ModelField& field)
{
    // Made once: a load asks for every key of every model.
    static const auto keys = [] {
        std::array<QString, kFields.size()> k;
        for (std::size_t i = 0; i < kFields.size(); ++i)
            k[i] = QLatin1String(kFields[i].key);
        return k;
    }();
    return keys[static_cast<std::size_t>(&field - kFields.data())];
}

const ModelField& fallbackField(const ModelField& field)
{
    for (const ModelField& f : kFields) {
        if (std::strcmp(f.key, field.fallbackKey) == 0)
            return f;
    }
    return field;
}

bool fieldApplies(const ModelField& field, const DrawerModel& model)
{
    switch (field.use) {
    case FieldUse::Always: return true;
    case FieldUse::WithGpio: return model.useGpio != 0;
    case FieldUse::WithoutGpio: return model.useGpio == 0;
    }
    return true;
}

bool fieldIsRead(const ModelField& field, const DrawerModel& model)
{
    return field.use != FieldUse::WithGpio || model.useGpio != 0;
}

QString savedText(const ModelField& field, const DrawerModel& model)
{
    switch (field.form) {
    case FieldForm::Flag: return flagValue(field, model) ? QStringLiteral("1") : QStringLiteral("0");
    case FieldForm::Hex16: return hexUpper(member<std::uint16_t>(field, model));
    case FieldForm::Decimal: return signedDecimal(member<std::uint32_t>(field, model));
    case FieldForm::HexList: return listValue(field, model).join(QLatin1Char(','));
    }
    return {};
}

QString shownText(const ModelField& field, const DrawerModel& model)
{
    if (field.form == FieldForm::Hex16)
        return hexLower(member<std::uint16_t>(field, model));
    return savedText(field, model);
}

void storeShownText(const ModelField& field, DrawerModel& model, const QString& text)
{
    switch (field.form) {
    case FieldForm::Flag:
        setFlagValue(field, model, text == QLatin1String("1"));
        break;
    case FieldForm::Hex16:
        if (const auto v = scanHex(text))
            member<std::uint16_t>(field, model) = static_cast<std::uint16_t>(*v);
        break;
    case FieldForm::Decimal:
        if (const auto v = scanDec(text))
            member<std::uint32_t>(field, model) = *v;
        break;
    case FieldForm::HexList:
        listValue(field, model) = typedList(text);
        break;
    }
}

void storeNumberSetting(const ModelField& field, DrawerModel& model, QStringView value)
{
    if (field.form == FieldForm::Hex16)
        member<std::uint16_t>(field, model) = static_cast<std::uint16_t>(settingNumber(value, 16));
    else if (field.form == FieldForm::Decimal)
        member<std::uint32_t>(field, model) = settingNumber(value, 10);
}

bool flagValue(const ModelField& field, const DrawerModel& model)
{
    return member<std::int32_t>(field, model) != 0;
}

void setFlagValue(const ModelField& field, DrawerModel& model, bool on)
{
    member<std::int32_t>(field, model) = on ? 1 : 0;
}

const QStringList& listValue(const ModelField& field, const DrawerModel& model)
{
    return member<QStringList>(field, model);
}

QStringList& listValue(const ModelField& field, DrawerModel& model)
{
    return member<QStringList>(field, model);
}

void copyFieldValue(DrawerModel& model, const ModelField& to, const ModelField& from)
{
    std::visit(
        [&](auto target) {
            using Member = decltype(target);
            if (const auto* source = std::get_if<Member>(&from.member))
                model.*target = model.**source;
        },
        to.member);
}

} // namespace kestrune
