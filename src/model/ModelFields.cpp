/*
 * Holds the table of model fields and the generic code that reads, writes and compares a
 * DrawerModel through it. A row's form selects the text conversion and its member pointer says
 * where the value lives, so the load and store functions need no code per field. Choice words and
 * byte text from the dialog are normalised on the way in, whereas those from the settings file are
 * kept as written. A row's use and kinds, tested against the model's GPIO flag and connection,
 * decide whether the field applies. The table is constant; the setters change only the model
 * passed to them.
 */
#include "model/ModelFields.h"

#include "model/AsciiText.h"
#include "model/ByteText.h"
#include "model/NumberText.h"
#include "model/PrinterSettings.h"
#include "model/PulseLimit.h"
#include "model/SerialDrawerSettings.h"

#include <QCoreApplication>

#include <array>
#include <cstring>

namespace kestrune {
namespace {

// A row's form and member type must agree, because the code asks the variant for the type the form
// implies: Flag a std::int32_t, Hex16 a std::uint16_t, Decimal and Unsigned a std::uint32_t,
// HexList a QStringList, the rest a QString. A mismatch still compiles and throws
// std::bad_variant_access when the field is used. A row that names no kinds serves every kind, and
// one that names no use applies whatever the GPIO flag says.
constexpr std::array kFields{
    ModelField{.key = "GPIO", .member = &DrawerModel::useGpio, .form = FieldForm::Flag, .kinds = kPortsKind,
               .title = QT_TRANSLATE_NOOP("ModelFields", "GPIO")},
    ModelField{.key = "openaddr", .member = &DrawerModel::openAddr, .form = FieldForm::Hex16,
               .kinds = kPortsKind, .title = QT_TRANSLATE_NOOP("ModelFields", "Open Address")},
    ModelField{.key = "open1", .member = &DrawerModel::open1Value, .form = FieldForm::Hex16,
               .kinds = kPortsKind, .title = QT_TRANSLATE_NOOP("ModelFields", "CashDrawer1 Value")},
    ModelField{.key = "close", .member = &DrawerModel::closeValue, .form = FieldForm::Hex16,
               .kinds = kPortsKind, .title = QT_TRANSLATE_NOOP("ModelFields", "Close Value")},
    ModelField{.key = "status", .member = &DrawerModel::statusAddr, .form = FieldForm::Hex16,
               .kinds = kPortsKind, .title = QT_TRANSLATE_NOOP("ModelFields", "Status Address")},
    // The mask and the pulse length serve printer models too (the status
    // byte's drawer bit, the default kick's on-time).
    ModelField{.key = "statusmask", .member = &DrawerModel::statusMask, .form = FieldForm::Hex16,
               .printerDefault = "4", .kinds = kPortsKind | kPrinterKind, .title = QT_TRANSLATE_NOOP("ModelFields", "Status Mask")},
    ModelField{.key = "sleep", .member = &DrawerModel::sleepMs, .form = FieldForm::Decimal,
               .title = QT_TRANSLATE_NOOP("ModelFields", "Sleep"), .maxValue = kMaxPulseMs},
    ModelField{.key = "open2", .member = &DrawerModel::open2Value, .form = FieldForm::Hex16,
               .use = FieldUse::WithoutGpio, .fallbackKey = "open1", .kinds = kPortsKind,
               .title = QT_TRANSLATE_NOOP("ModelFields", "CashDrawer2 Value")},
    ModelField{.key = "initGPIO", .member = &DrawerModel::gpioInit, .form = FieldForm::HexList,
               .use = FieldUse::WithGpio, .kinds = kPortsKind,
               .title = QT_TRANSLATE_NOOP("ModelFields", "GPIO initial.")},
    // Receipt-printer and serial drawers; none of these keys is needed for a
    // port model.
    ModelField{.key = "connection", .member = &DrawerModel::connection, .form = FieldForm::Choice,
               .use = FieldUse::Optional, .choices = kConnectionWords,
               .title = QT_TRANSLATE_NOOP("ModelFields", "Connection")},
    ModelField{.key = "device", .member = &DrawerModel::device, .form = FieldForm::Text,
               .use = FieldUse::Optional, .title = QT_TRANSLATE_NOOP("ModelFields", "Device")},
    // 4000000 baud is the fastest speed a Linux serial port can be set to;
    // the speeds between are those of kSerialSpeeds (the printer key check).
    ModelField{.key = "baud", .member = &DrawerModel::baud, .form = FieldForm::Unsigned,
               .use = FieldUse::Optional, .title = QT_TRANSLATE_NOOP("ModelFields", "Speed"),
               .minValue = 1, .maxValue = 4000000},
    ModelField{.key = "flow", .member = &DrawerModel::flow, .form = FieldForm::Choice,
               .use = FieldUse::Optional, .choices = kFlowWords,
               .kinds = kPortsKind | kPrinterKind, .title = QT_TRANSLATE_NOOP("ModelFields", "Flow control")},
    ModelField{.key = "pulseoff", .member = &DrawerModel::pulseOffMs, .form = FieldForm::Unsigned,
               .use = FieldUse::Optional, .kinds = kPortsKind | kPrinterKind, .title = QT_TRANSLATE_NOOP("ModelFields", "Pulse off"),
               .maxValue = kMaxPulseMs},
    ModelField{.key = "kick1", .member = &DrawerModel::kick1, .form = FieldForm::HexBytes,
               .use = FieldUse::Optional, .title = QT_TRANSLATE_NOOP("ModelFields", "Kick 1 bytes")},
    ModelField{.key = "kick2", .member = &DrawerModel::kick2, .form = FieldForm::HexBytes,
               .use = FieldUse::Optional, .title = QT_TRANSLATE_NOOP("ModelFields", "Kick 2 bytes")},
    ModelField{.key = "statusquery", .member = &DrawerModel::statusQuery, .form = FieldForm::HexBytes,
               .use = FieldUse::Optional, .kinds = kPortsKind | kPrinterKind, .title = QT_TRANSLATE_NOOP("ModelFields", "Status query")},
    // Swaps the status answer of any model, port or printer.
    ModelField{.key = "statusinvert", .member = &DrawerModel::statusInvert, .form = FieldForm::Flag,
               .use = FieldUse::Optional, .title = QT_TRANSLATE_NOOP("ModelFields", "Invert status")},
    // Serial drawers: what opens the drawer, the line that powers its
    // interface and the line its switch reads on.
    ModelField{.key = "trigger", .member = &DrawerModel::trigger, .form = FieldForm::Choice,
               .use = FieldUse::Optional, .choices = kTriggerWords, .kinds = kPortsKind | kSerialKind,
               .title = QT_TRANSLATE_NOOP("ModelFields", "Trigger")},
    ModelField{.key = "power", .member = &DrawerModel::power, .form = FieldForm::Choice,
               .use = FieldUse::Optional, .choices = kPowerWords, .kinds = kPortsKind | kSerialKind,
               .title = QT_TRANSLATE_NOOP("ModelFields", "Power line")},
    ModelField{.key = "warmup", .member = &DrawerModel::warmupMs, .form = FieldForm::Unsigned,
               .use = FieldUse::Optional, .kinds = kPortsKind | kSerialKind,
               .title = QT_TRANSLATE_NOOP("ModelFields", "Warm-up (ms)"), .maxValue = kMaxWarmupMs},
    ModelField{.key = "statusline", .member = &DrawerModel::statusLine, .form = FieldForm::Choice,
               .use = FieldUse::Optional, .choices = kStatusLineWords, .kinds = kPortsKind | kSerialKind,
               .title = QT_TRANSLATE_NOOP("ModelFields", "Status line")},
};

// The reference points into model, so assigning to it changes the field itself, and it lives no
// longer than the model. Callers choose T from the row's form.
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

// The items of text between commas, blanks around them removed; the list
// ends at the first empty item.
QStringList typedList(const QString& text)
{
    QStringList items;
    // Splitting an empty text yields one empty item, so a cleared input gives an empty list; "3F8,
    // 1,,5" gives 3F8 and 1.
    for (const QString& item : text.split(QLatin1Char(','))) {
        const QString trimmed = item.trimmed();
        if (trimmed.isEmpty())
            break;
        items.append(trimmed);
    }
    return items;
}

// A model with every field at its default, to tell which printer keys a
// model has changed.
const DrawerModel& defaultModel()
{
    // Built on first use and then shared, as fieldUseApplies needs it for each optional field of a
    // port model.
    static const DrawerModel model;
    return model;
}

// The word of a choice field that text names (any case), or text as typed
// when it names none: the settings check then says what is wrong with it.
QString choiceWord(const ModelField& field, const QString& text)
{
    const QString t = text.trimmed();
    // A cleared choice is stored as the default word, not as empty text.
    if (t.isEmpty())
        return defaultChoice(field);
    for (const char* word : field.choices) {
        // Returns the row's spelling, not the typed one: where the row has "dtr", a typed "DTR" is
        // stored as "dtr".
        if (equalsIgnoringAsciiCase(t, QLatin1String(word)))
            return QLatin1String(word);
    }
    return t;
}

// Byte text in its one form ("1B 70 00"), or as typed when it is not bytes.
QString bytesText(const QString& text)
{
    // The test below is on the optional, not on the bytes: empty text parses to zero bytes and
    // comes back empty, "1b,70,0" becomes "1B 70 00", and "1B7" stays as typed.
    const std::optional<QByteArray> bytes = parseHexBytes(text);
    return bytes ? hexBytesText(*bytes) : text.trimmed();
}

} // namespace

std::span<const ModelField> modelFields()
{
    return kFields;
}

// The pointer leads into the table itself, so it stays valid for the whole run and can be handed
// to fieldKey.
const ModelField* findModelField(QAnyStringView key)
{
    for (const ModelField& f : kFields) {
        if (QAnyStringView::compare(QLatin1String(f.key), key, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

QString fieldTitle(const ModelField& field)
{
    // The context must be the one given to QT_TRANSLATE_NOOP in the table; when no translation is
    // found, translate returns the English title.
    return QCoreApplication::translate("ModelFields", field.title);
}

const QString& fieldKey(const ModelField& field)
{
    // Made once: a load asks for every key of every model.
    static const auto keys = [] {
        // Filled in table order, so that entry i is the key of row i.
        std::array<QString, kFields.size()> k;
        for (std::size_t i = 0; i < kFields.size(); ++i)
            k[i] = QLatin1String(kFields[i].key);
        return k;
    }();
    // The index comes from the row's address: the row of "close" lies 3 past the start and gives
    // keys[3]. A copied ModelField lies outside the table, and the subtraction would have no
    // meaning.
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

// Gives exactly one bit, which the mask test in servesKind relies on. Printer is tested first, and
// ports is what remains when neither test holds.
std::uint8_t kindOf(const DrawerModel& model)
{
    if (isPrinterModel(model))
        return kPrinterKind;
    return isSerialModel(model) ? kSerialKind : kPortsKind;
}

bool portsOnly(const ModelField& field)
{
    // An equality, not a bit test: "flow" has kinds 1 | 2 = 3, which includes ports but is not
    // ports alone.
    return field.kinds == kPortsKind;
}

bool servesKind(const ModelField& field, const DrawerModel& model)
{
    // For "flow", 3 & 2 = 2 accepts a printer model and 3 & 4 = 0 rules out a serial one.
    return (field.kinds & kindOf(model)) != 0;
}

// Both tests are needed: for a serial model fieldUseApplies alone would accept "flow", an optional
// key that serves only the other two kinds.
bool fieldApplies(const ModelField& field, const DrawerModel& model)
{
    return servesKind(field, model) && fieldUseApplies(field, model);
}

bool fieldUseApplies(const ModelField& field, const DrawerModel& model)
{
    switch (field.use) {
    case FieldUse::Always: return true;
    case FieldUse::WithGpio: return model.useGpio != 0;
    case FieldUse::WithoutGpio: return model.useGpio == 0;
    case FieldUse::Optional:
        // Comparing texts covers every form with one test. In a port model, a baud of 9600 equals
        // the default and does not apply, while 19200 does. The comparison is case-sensitive, so a
        // choice read from the file as "None" differs from "none" and counts as changed.
        return kindOf(model) != kPortsKind || savedText(field, model) != savedText(field, defaultModel());
    }
    // Reached only for a value outside the enumeration.
    return true;
}

// Wider than fieldUseApplies: only initGPIO, the one WithGpio row, is ever held back. The answer
// rests on the flag in model, so useGpio has to be set before this is asked.
bool fieldIsRead(const ModelField& field, const DrawerModel& model)
{
    return field.use != FieldUse::WithGpio || model.useGpio != 0;
}

QString defaultChoice(const ModelField& field)
{
    // A row without words gives an empty string; calling front() on an empty span would be
    // undefined.
    return field.choices.empty() ? QString() : QLatin1String(field.choices.front());
}

// fieldUseApplies compares these texts as well, so two values that give the same text here count
// as equal there.
QString savedText(const ModelField& field, const DrawerModel& model)
{
    switch (field.form) {
    // Any non-zero flag is written as "1", so a stored 5 does not survive as 5.
    case FieldForm::Flag: return flagValue(field, model) ? QStringLiteral("1") : QStringLiteral("0");
    case FieldForm::Hex16: return hexUpper(member<std::uint16_t>(field, model));
    // Decimal and Unsigned share a 32-bit member; the form alone decides whether a set top bit
    // shows as a minus sign.
    case FieldForm::Decimal: return signedDecimal(member<std::uint32_t>(field, model));
    // The items 3F8 and 1 give "3F8,1"; an empty list gives empty text.
    case FieldForm::HexList: return listValue(field, model).join(QLatin1Char(','));
    case FieldForm::Unsigned: return unsignedDecimal(member<std::uint32_t>(field, model));
    case FieldForm::Text:
    case FieldForm::Choice:
    case FieldForm::HexBytes: return member<QString>(field, model);
    }
    return {};
}

QString shownText(const ModelField& field, const DrawerModel& model)
{
    // Hex16 is the one form that differs from the saved text: 0x3F8 shows as "3f8" and is saved as
    // "3F8".
    if (field.form == FieldForm::Hex16)
        return hexLower(member<std::uint16_t>(field, model));
    return savedText(field, model);
}

// The caller gets no sign that a number was not taken, and the row's minValue and maxValue play no
// part here.
void storeShownText(const ModelField& field, DrawerModel& model, const QString& text)
{
    switch (field.form) {
    case FieldForm::Flag:
        // The match is exact: "0", empty text and " 1" all turn the flag off.
        setFlagValue(field, model, text == QLatin1String("1"));
        break;
    case FieldForm::Hex16:
        // The cast keeps the low 16 bits of what was scanned, so 0x123F8 would be stored as
        // 0x23F8.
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
    case FieldForm::Unsigned:
        if (const auto v = scanUnsigned(text))
            member<std::uint32_t>(field, model) = *v;
        break;
    case FieldForm::Text:
        member<QString>(field, model) = text.trimmed();
        break;
    case FieldForm::Choice:
        member<QString>(field, model) = choiceWord(field, text);
        break;
    case FieldForm::HexBytes:
        member<QString>(field, model) = bytesText(text);
        break;
    }
}

// Hex16 and Decimal are assigned whatever settingNumber returns, so the old value is always
// replaced; that is the difference from storeShownText, which keeps it when the scan finds no
// number. Unsigned behaves alike in both.
void storeNumberSetting(const ModelField& field, DrawerModel& model, QStringView value)
{
    switch (field.form) {
    case FieldForm::Hex16:
        member<std::uint16_t>(field, model) = static_cast<std::uint16_t>(settingNumber(value, 16));
        break;
    case FieldForm::Decimal:
        member<std::uint32_t>(field, model) = settingNumber(value, 10);
        break;
    case FieldForm::Unsigned:
        if (const auto v = scanUnsigned(value))
            member<std::uint32_t>(field, model) = *v;
        break;
    case FieldForm::Text:
    case FieldForm::Choice:
    case FieldForm::HexBytes:
        // As written: a save writes it back unchanged, and the settings
        // check names what is wrong with it.
        member<QString>(field, model) = value.toString();
        break;
    // Nothing is stored for these forms; setFlagValue and the mutable listValue are the ways to
    // set them.
    case FieldForm::Flag:
    case FieldForm::HexList:
        break;
    }
}

// For Flag rows alone: the other rows hold another member type, and std::get would throw.
bool flagValue(const ModelField& field, const DrawerModel& model)
{
    return member<std::int32_t>(field, model) != 0;
}

void setFlagValue(const ModelField& field, DrawerModel& model, bool on)
{
    // Turning on a flag that held another non-zero value changes it to 1, which DrawerModel's
    // equality then sees as a difference.
    member<std::int32_t>(field, model) = on ? 1 : 0;
}

// Refers to the list inside model, so the result must not outlive the model.
const QStringList& listValue(const ModelField& field, const DrawerModel& model)
{
    return member<QStringList>(field, model);
}

// Changes made through this reference go straight into the model; storeShownText uses it to
// replace a whole list.
QStringList& listValue(const ModelField& field, DrawerModel& model)
{
    return member<QStringList>(field, model);
}

// std::visit supplies the concrete member pointer type of `to`, and get_if checks that `from`
// holds the same one; with different types nothing is copied. For open2 falling back to open1 both
// are std::uint16_t, so open2Value takes the value of open1Value.
void copyFieldValue(DrawerModel& model, const ModelField& to, const ModelField& from)
{
    std::visit(
        [&](auto target) {
            using Member = decltype(target);
            // get_if returns a pointer to the stored member pointer, hence the two stars below:
            // one reaches the member pointer, the other applies it to model.
            if (const auto* source = std::get_if<Member>(&from.member))
                model.*target = model.**source;
        },
        to.member);
}

} // namespace kestrune
