#pragma once
// The one table of a model's fields. Each row says which member of
// DrawerModel a field is, its key in the settings file (also kestrunectl's
// field name, in any case), the form its text takes, and when it applies.
// Loading, saving, the property dialog and kestrunectl all walk this table,
// so a new field is a new row here (and a control in the property dialog).

#include "model/DrawerModel.h"

#include <QString>
#include <QAnyStringView>
#include <QStringView>

#include <cstdint>
#include <span>
#include <variant>

namespace kestrune {

// How a field reads and shows as text.
enum class FieldForm {
    Flag,     // a check box; "1"/"0" in the file
    Hex16,    // 16 bits: "%X" in the file, "%x" in the dialog, "%x" scan
    Decimal,  // 32 bits shown as signed "%d", "%d" scan
    HexList,  // hex text items joined by "," (the GPIO set-up writes)
    Unsigned, // 32 bits shown as unsigned "%u"; a minus sign is no number
    Text,     // plain text, blanks around it removed (a device)
    Choice,   // one of the row's words, in any case; empty: the first word
    HexBytes, // hexadecimal bytes separated by blanks or commas; empty: the default bytes
};

// The connection kinds a field serves, as bits of ModelField::kinds.
enum FieldKinds : std::uint8_t {
    kPortsKind = 1,    // connection=ports (and a word that is none of the kinds)
    kPrinterKind = 2,  // connection=printer
    kSerialKind = 4,   // connection=serial
    kEveryKind = kPortsKind | kPrinterKind | kSerialKind,
};

// Which models a field belongs to, by their GPIO flag.
enum class FieldUse {
    Always,
    WithGpio,     // read, written and shown only for a GPIO model
    WithoutGpio,  // written and shown only without GPIO, but read for every
                  // model: a GPIO model's second drawer still opens with it
    Optional,     // a key of the printer and serial kinds: read when present
                  // (absent: the default), written and shown for a model of
                  // a kind it serves, and for a port model only when it is
                  // not the default. A model without these keys is saved
                  // exactly as before them.
};

using FieldMember = std::variant<std::int32_t DrawerModel::*, std::uint16_t DrawerModel::*,
                                 std::uint32_t DrawerModel::*, QStringList DrawerModel::*,
                                 QString DrawerModel::*>;

struct ModelField {
    const char* key;     // the settings key
    FieldMember member;
    FieldForm form;
    FieldUse use = FieldUse::Always;
    // A key absent from the file takes the value of this field instead (the
    // second drawer opens with the first drawer's value); nullptr: none.
    const char* fallbackKey = nullptr;
    // Choice fields: the words, the default first.
    std::span<const char* const> choices = {};
    // A key absent from the file of a printer model reads as this text
    // (the status mask); nullptr: as for any other model.
    const char* printerDefault = nullptr;
    // The kinds of model that use it: a printer or serial model neither
    // shows nor writes a field of another kind, and kestrunectl refuses one
    // typed for it.
    std::uint8_t kinds = kEveryKind;
    // What the property dialog calls the field, for messages; in English
    // (fieldTitle gives it in the user's language).
    const char* title = "";
    // Decimal and unsigned fields: the values a person may type.
    std::uint32_t minValue = 0;
    std::uint32_t maxValue = 0xFFFFFFFF;
};

// Every field, in the order a save writes them and `show` lists them.
std::span<const ModelField> modelFields();

// The row of a key (ASCII letters in any case), or nullptr.
const ModelField* findModelField(QAnyStringView key);

// The field's key as text (a row of the table, not a copy of one).
const QString& fieldKey(const ModelField& field);

// The field's title in the user's language.
QString fieldTitle(const ModelField& field);

// The row named by field.fallbackKey (the field itself when it has none).
const ModelField& fallbackField(const ModelField& field);

// The kind bit (kPortsKind, ...) of the model's connection.
std::uint8_t kindOf(const DrawerModel& model);
// Whether only a port model uses the field.
bool portsOnly(const ModelField& field);
// Whether the field serves the model's kind.
bool servesKind(const ModelField& field, const DrawerModel& model);

// Whether a save writes the field for this model and the dialog shows it:
// fieldUseApplies, and the field serves the model's kind.
bool fieldApplies(const ModelField& field, const DrawerModel& model);
// The field's use (its GPIO rule; an optional key: a model of a kind it
// serves, or not the default) without regard to the model's kind.
bool fieldUseApplies(const ModelField& field, const DrawerModel& model);
// Whether the start-up load reads the field for this model.
bool fieldIsRead(const ModelField& field, const DrawerModel& model);

// The field's value in the form a save writes it: "1"/"0", "%X", signed "%d",
// the list joined by ",".
QString savedText(const ModelField& field, const DrawerModel& model);

// The field's value as the property dialog shows it: as savedText, but hex
// in lower case.
QString shownText(const ModelField& field, const DrawerModel& model);

// Stores text typed into the property dialog: a flag is on for "1"; hex and
// decimal text without a number leaves the value as it was; a list is
// replaced by its items up to the first empty one.
void storeShownText(const ModelField& field, DrawerModel& model, const QString& text);

// Stores a value read from the settings file, by the file's number rules;
// text, choice and byte fields take the value as it stands, an unsigned
// field without a number keeps its value. (Flags and lists are read by
// CIni's own rules.)
void storeNumberSetting(const ModelField& field, DrawerModel& model, QStringView value);

// The first word of a choice field, the one an empty text stands for.
QString defaultChoice(const ModelField& field);

// The flag's value (Flag fields only) and setting it.
bool flagValue(const ModelField& field, const DrawerModel& model);
void setFlagValue(const ModelField& field, DrawerModel& model, bool on);

// The list field's items, and replacing them.
const QStringList& listValue(const ModelField& field, const DrawerModel& model);
QStringList& listValue(const ModelField& field, DrawerModel& model);

// Gives field `to` the value of field `from` of the same model (both of one
// member type; the fallback of an absent key).
void copyFieldValue(DrawerModel& model, const ModelField& to, const ModelField& from);

} // namespace kestrune
