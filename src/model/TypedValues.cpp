/*
 * Judges text typed into a model field and answers with a sentence saying why it is refused, or
 * with an empty string when it is accepted. typedValueRefusal chooses the rule by the field's
 * form; the helpers parse strictly and share refusal for the common wording. No value is returned
 * or stored, so a caller has to convert accepted text itself.
 */
#include "model/TypedValues.h"

#include "model/NumberText.h"
#include "model/PulseLimit.h"

#include <QCoreApplication>

namespace kestrune {
namespace {

// The text is quoted as typed, blanks included. All four parts go in through one arg call, so a
// "%4" typed by the user stays as it is.
QString refusal(const ModelField& field, const QString& text, const QString& allowed)
{
    return QCoreApplication::translate("TypedValues", "%1 (%2): \"%3\" is not allowed; %4.")
        .arg(fieldTitle(field), fieldKey(field), text, allowed);
}

QString hexAllowed()
{
    return QCoreApplication::translate("TypedValues", "type 1 to 4 hexadecimal digits (0 to FFFF), with or without 0x");
}

QString decimalAllowed(const ModelField& field)
{
    return QCoreApplication::translate("TypedValues", "type digits only, a number from %1 to %2")
        .arg(field.minValue)
        .arg(field.maxValue);
}

// The pulse length: a whole number out of range, a minus sign included, is
// refused as the pulse limit says it, in the signed form the file and the
// dialog show ("Sleep must be from 0 to 10000 ms; -5 is not.").
QString pulseRefusal(const ModelField& field, const QString& text)
{
    const QStringView t = QStringView(text).trimmed();
    const bool negative = t.startsWith(u'-');
    const std::optional<std::uint64_t> v = strictNumber(negative ? t.sliced(1) : t, 10);
    // Text that is no whole number, a size beyond 32 bits and "-0" get the general wording, since
    // the pulse sentence takes a 32-bit value.
    if (!v || *v > 0xFFFFFFFFu || (negative && *v == 0))
        return refusal(field, text, decimalAllowed(field));
    if (!negative && *v >= field.minValue && *v <= field.maxValue)
        return QString();
    // scanDec gets the text with its sign. For "-5", the strict parse above saw 5, the minus ruled
    // out acceptance, and the message is built from -5 in its unsigned 32-bit form.
    return sleepOutOfRangeText(*scanDec(t));
}

QString listRefusal(const ModelField& field, const QString& text)
{
    const QString allowed = QCoreApplication::translate("TypedValues",
                                                        "type port,value pairs of hexadecimal numbers of 1 to 4 "
                                                        "digits each, such as 2E,87,2E,87");
    // The split keeps empty items, so "2E,,87" fails at its second item.
    const QStringList items = text.split(u',');
    for (const QString& item : items) {
        if (!strictNumber(item, 16)) {
            const QString what = item.trimmed().isEmpty()
                                     ? QCoreApplication::translate("TypedValues", "an empty item")
                                     : QCoreApplication::translate("TypedValues", "\"%1\"").arg(item.trimmed());
            return refusal(field, text,
                           QCoreApplication::translate("TypedValues",
                                                       "%1 is not a hexadecimal number of 1 to 4 digits; %2")
                               .arg(what, allowed));
        }
    }
    // Counted only after every item has passed: "2E,87," is reported for its empty third item, and
    // "2E,87,2E" for the missing value.
    if (items.size() % 2 != 0)
        return refusal(field, text,
                       QCoreApplication::translate("TypedValues", "the last port has no value; %1").arg(allowed));
    return QString();
}

} // namespace

QString typedValueRefusal(const ModelField& field, const QString& text)
{
    if (text.trimmed().isEmpty())
        return QString();
    switch (field.form) {
    case FieldForm::Hex16:
        return strictNumber(text, 16) ? QString() : refusal(field, text, hexAllowed());
    // Every field of this form gets the pulse wording, which speaks of Sleep; other decimal fields
    // need the Unsigned form.
    case FieldForm::Decimal:
        return pulseRefusal(field, text);
    case FieldForm::Unsigned: {
        const std::optional<std::uint64_t> v = strictNumber(text, 10);
        if (v && *v >= field.minValue && *v <= field.maxValue)
            return QString();
        return refusal(field, text, decimalAllowed(field));
    }
    case FieldForm::HexList:
        return listRefusal(field, text);
    // These forms are not judged here, and the empty result counts as accepted.
    case FieldForm::Flag:
    case FieldForm::Text:
    case FieldForm::Choice:
    case FieldForm::HexBytes:
        break;
    }
    return QString();
}

} // namespace kestrune
