#include "model/PropertyFields.h"

#include "model/NumberText.h"
#include "model/PrinterSettings.h"
#include "model/PulseLimit.h"
#include "model/TypedValues.h"

#include <QCoreApplication>

namespace kestrune {
namespace {

// The text a field compares by: a clear check box may be absent or "0", a
// choice at its first word absent or that word.
QString comparable(const ModelField& field, const PropertyFields& f)
{
    const QString text = f[fieldKey(field)];
    if (field.form == FieldForm::Flag)
        return f.flag(fieldKey(field)) ? QStringLiteral("1") : QStringLiteral("0");
    if (field.form == FieldForm::Choice && text.isEmpty())
        return defaultChoice(field);
    return text;
}

} // namespace

bool PropertyFields::operator==(const PropertyFields& other) const
{
    if (name != other.name)
        return false;
    for (const ModelField& field : modelFields()) {
        if (comparable(field, *this) != comparable(field, other))
            return false;
    }
    return true;
}

PropertyFields FillFromModel(const DrawerModel& model)
{
    PropertyFields f;
    f.name = model.name;
    for (const ModelField& field : modelFields())
        f[fieldKey(field)] = fieldApplies(field, model) ? shownText(field, model) : QString();
    return f;
}

QString trimModelName(const QString& text)
{
    return text.trimmed();
}

QString enterModelNameText()
{
    return QCoreApplication::translate("PropertyFields", "Plese enter model name!!");
}

FieldRefusal entryRefusal(const DrawerModel& record, const PropertyFields& fields)
{
    if (trimModelName(fields.name).isEmpty())
        return {QString(), enterModelNameText()};
    // Which fields OK stores depends on the flags typed, as in StoreFields.
    DrawerModel flagged = record;
    for (const ModelField& field : modelFields()) {
        if (field.form == FieldForm::Flag)
            setFlagValue(field, flagged, fields.flag(fieldKey(field)));
    }
    const PropertyFields shown = FillFromModel(record);
    for (const ModelField& field : modelFields()) {
        const QString& key = fieldKey(field);
        const bool stored = field.use == FieldUse::Optional || fieldApplies(field, flagged);
        if (!stored || fields[key] == shown[key])
            continue;
        if (const QString refusal = typedValueRefusal(field, fields[key]); !refusal.isEmpty())
            return {key, refusal};
    }
    DrawerModel stored = record;
    StoreFields(stored, fields);
    if (!pulseWithinLimit(stored.sleepMs))
        return {QStringLiteral("sleep"), sleepOutOfRangeText(stored.sleepMs)};
    return {};
}

QString fieldsRefusal(const DrawerModel& record, const PropertyFields& fields)
{
    return entryRefusal(record, fields).message;
}

void StoreFields(DrawerModel& model, const PropertyFields& fields)
{
    const bool wasPrinter = isPrinterModel(model);
    model.name = trimModelName(fields.name);
    // Flags first: they decide which of the other fields apply.
    for (const ModelField& field : modelFields()) {
        if (field.form == FieldForm::Flag)
            storeShownText(field, model, fields.flag(fieldKey(field)) ? QStringLiteral("1") : QString());
    }
    // The optional fields are always stored: whether they apply depends on
    // the connection, which is one of them. The port-only fields of a
    // printer or serial model are stored too (empty ones keep their values): a save
    // leaves them out, and a switch back to ports finds them.
    for (const ModelField& field : modelFields()) {
        if (field.form != FieldForm::Flag && (field.use == FieldUse::Optional || fieldUseApplies(field, model)))
            storeShownText(field, model, fields[fieldKey(field)]);
    }
    // A model that becomes a printer model with the status mask left
    // without a number takes the printer's mask, not the old model's.
    if (!wasPrinter && isPrinterModel(model)) {
        for (const ModelField& field : modelFields()) {
            if (field.printerDefault && !scanHex(fields[fieldKey(field)]))
                storeNumberSetting(field, model, QString::fromLatin1(field.printerDefault));
        }
    }
}

void StoreGpioList(DrawerModel& model, const QString& text)
{
    storeShownText(*findModelField(u"initGPIO"), model, text);
}

} // namespace kestrune
