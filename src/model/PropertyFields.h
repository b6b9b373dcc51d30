#pragma once
// The property dialog's fields as text, and the rules by which they are shown
// from and stored into a model. The dialog and the command line both use
// these, so a value typed in either is read the same way. The fields are the
// rows of the model field table, keyed by their settings key.

#include "model/DrawerModel.h"
#include "model/ModelFields.h"

#include <QAnyStringView>
#include <QMap>
#include <QString>

namespace kestrune {

inline constexpr char16_t kEnterModelName[] = u"Plese enter model name!!";
// kEnterModelName in the user's language.
QString enterModelNameText();

struct PropertyFields {
    QString name;
    // By field key: an edit field's text, "1" or "0" for a check box. A key
    // that is absent reads as empty (a clear box).
    QMap<QString, QString> texts;

    QString& operator[](QAnyStringView key) { return texts[key.toString()]; }
    QString operator[](QAnyStringView key) const { return texts.value(key.toString()); }
    bool flag(QAnyStringView key) const { return (*this)[key] == QLatin1String("1"); }
    void setFlag(QAnyStringView key, bool on) { (*this)[key] = on ? QStringLiteral("1") : QStringLiteral("0"); }

    // Equal when the name and every field's text are (absent = empty, a clear
    // box = "0").
    bool operator==(const PropertyFields& other) const;
};

// The fields as edit mode shows them: lower-case hex, the pulse length as
// signed decimal (always whole), the GPIO list joined by "," when the model
// uses GPIO and the drawer-2 value otherwise (the other one empty).
PropertyFields FillFromModel(const DrawerModel& model);

// The model name with white space removed at both ends.
QString trimModelName(const QString& text);

// Why OK must not store these fields into record, and the key of the field
// to correct (empty for the name).
struct FieldRefusal {
    QString key;
    QString message;
    explicit operator bool() const { return !message.isEmpty(); }
};

// Why OK must not store these fields into record, or nothing: an empty name
// ("Plese enter model name!!"); a number field whose text is refused by
// typedValueRefusal (TypedValues.h), checked for every field that OK would
// store and whose text differs from what the record shows (so a value kept
// from the file is not taken for typing); or a Sleep -- typed, or kept from
// the record when the field is empty -- over kMaxPulseMs. Nothing is
// changed. System ports are the save's to refuse (KestruneCore), as only it
// knows whether they are allowed.
FieldRefusal entryRefusal(const DrawerModel& record, const PropertyFields& fields);
// The message of entryRefusal, or an empty string.
QString fieldsRefusal(const DrawerModel& record, const PropertyFields& fields);

// Stores the fields into model: name (trimmed; the caller has checked it is
// not empty, and the numbers with entryRefusal), the flags, the hex fields
// and the pulse length (an empty field leaves the model's value as it was), then the GPIO list when the
// box is ticked, the drawer-2 value when it is not. The printer fields are
// stored as typed (an empty choice is its first word, empty bytes the
// default bytes; speed and off-time without a number stay); a model that
// becomes a printer model with no number in the status mask gets mask 04.
// The caller then checks the result with printerSettingsProblem.
void StoreFields(DrawerModel& model, const PropertyFields& fields);

// Replaces model.gpioInit with the items of text between commas, as typed;
// the list ends at the first empty item.
void StoreGpioList(DrawerModel& model, const QString& text);

} // namespace kestrune
