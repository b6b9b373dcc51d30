/*
 * Checks a settings file section by section and gathers what would make a model misread or
 * refused, as data that can be printed as lines or as JSON. Each section is looked at twice over:
 * as the stored text of its key lines, and as the model the normal load makes of it. The text
 * shows where a value reads as something other than it says; the model shows which ports, pulse
 * and printer keys the commands would refuse. All sections append to one list of findings, in file
 * order, and later checks look back into it to avoid telling a thing twice.
 */
#include "core/SettingsCheck.h"

#include "core/SettingsFileState.h"
#include "model/ModelFields.h"
#include "model/NumberText.h"
#include "model/PrinterSettings.h"
#include "model/PulseLimit.h"
#include "model/SystemPorts.h"
#include "settings/CIni.h"
#include "settings/ModelSettings.h"
#include "settings/ini/IniFile.h"
#include "settings/ini/IniLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <variant>

namespace kestrune {
namespace {

using Severity = SettingsFinding::Severity;

// The commands that refuse a model, named as the window's buttons are (the
// drawer buttons as one), so a reader finds them in their own language.
QString openCommand()
{
    return QCoreApplication::translate("SettingsCheck", "OPEN");
}

QString statusCommand()
{
    return QCoreApplication::translate("SettingsCheck", "GET STATUS");
}

QString hexText(std::uint32_t v)
{
    // The upper-casing covers the digits alone, so the prefix keeps its small x: 760 gives 0x2F8.
    return QStringLiteral("0x") + QString::number(v, 16).toUpper();
}

// Whether the value is a number with nothing else around it: a sign, for
// hexadecimal a 0x, then digits (of any count).
bool plainNumber(const QString& value, int base)
{
    // Anchored at both ends, so one stray character fails the match: 378h is not plain. A bare 0x
    // fails too, since a digit must follow the prefix. The length is left open because hexProblem
    // and checkDecimal report too many characters as a cause of its own.
    static const QRegularExpression hex(QStringLiteral("^[+-]?(0[xX])?[0-9A-Fa-f]+$"));
    static const QRegularExpression dec(QStringLiteral("^[+-]?[0-9]+$"));
    return (base == 16 ? hex : dec).match(value).hasMatch();
}

// One section's findings, gathered while its keys are looked at.
class SectionCheck {
public:
    // The model is read by section name, not from the section object, so the section must be the
    // first of its name; otherwise the key lines and the model would come from different sections.
    // The section and the list are held by reference and must outlive this object.
    SectionCheck(const ini::IniDocument::Section& section, const CIni& ini, bool allowSystemPorts,
                 QList<SettingsFinding>& out)
        : m_section(section), m_allowSystemPorts(allowSystemPorts), m_out(out),
          m_model(readModel(ini, section.name))
    {
    }

    // The printer check comes last because it asks alreadyTold whether the value checks have named
    // a key. The port and pulse checks work on the loaded model, so they also catch a key that is
    // missing from the file.
    void run()
    {
        checkKeyLines();
        for (const ModelField& field : modelFields()) {
            // An absent key has no text to judge, while a key with nothing after its equals sign
            // still goes on to checkValue.
            const std::optional<QString> value = storedValue(fieldKey(field));
            if (value && fieldIsRead(field, m_model))
                checkValue(field, *value);
        }
        checkPorts();
        if (!pulseWithinLimit(m_model.sleepMs)) {
            add(Severity::Error, QStringLiteral("sleep"),
                QCoreApplication::translate("SettingsCheck", "Sleep is over the limit of %1 ms: %2 refuses this model")
                    .arg(QString::number(kMaxPulseMs), openCommand()));
        }
        checkPrinterKeys();
    }

private:
    // The value the load reads for a key: the first line of that name.
    std::optional<QString> storedValue(const QString& key) const
    {
        for (const ini::IniLine& line : m_section.keys) {
            if (ini::sameName(line.name, key))
                return line.value;
        }
        return std::nullopt;
    }

    // The key as the file writes it, so that a finding shows what the user will see in the file;
    // for a key the section lacks, the name passed in.
    QString spelling(const QString& key) const
    {
        for (const ini::IniLine& line : m_section.keys) {
            if (ini::sameName(line.name, key))
                return line.name;
        }
        return key;
    }

    // For findings about the value that counts: key and value are looked up again in the section,
    // so the value shown is the one on the first matching line. A key that is not in the file is
    // reported with an empty value.
    void add(Severity severity, const QString& key, const QString& message)
    {
        m_out.append({severity, m_section.name, spelling(key), storedValue(key).value_or(QString()), message});
    }

    // Whether a finding of this section names the key already.
    bool alreadyTold(const QString& key) const
    {
        // The list holds findings of earlier sections as well, so the section name has to match
        // along with the key.
        return std::any_of(m_out.cbegin(), m_out.cend(), [&](const SettingsFinding& f) {
            return f.section == m_section.name && ini::sameName(f.key, key);
        });
    }

    // Takes the value from the caller, for findings about one particular line. With openaddr=378
    // followed by openaddr=379, the finding on the second line must show 379, where add() would
    // look up 378.
    void addValue(Severity severity, const QString& key, const QString& value, const QString& message)
    {
        m_out.append({severity, m_section.name, key, value, message});
    }

    // The repeat test comes before the unknown-key test, so an unknown key is called unknown on
    // its first line and repeated on the later ones. Three lines with one key give two repeat
    // warnings.
    void checkKeyLines()
    {
        QStringList seen;
        for (const ini::IniLine& line : m_section.keys) {
            const bool again = std::any_of(seen.cbegin(), seen.cend(),
                                           [&](const QString& s) { return ini::sameName(s, line.name); });
            if (again) {
                addValue(Severity::Warning, line.name, line.value,
                         QCoreApplication::translate(
                             "SettingsCheck", "the key appears again in this section: only its first line is read"));
            } else if (!findModelField(line.name)) {
                addValue(Severity::Warning, line.name, line.value,
                         QCoreApplication::translate("SettingsCheck", "not a key of a model: it is never read"));
            }
            seen.append(line.name);
        }
    }

    void checkValue(const ModelField& field, const QString& value)
    {
        const QString& key = fieldKey(field);
        switch (field.form) {
        case FieldForm::Hex16:
            checkHex(key, value);
            break;
        case FieldForm::Decimal:
            checkDecimal(key, value);
            break;
        case FieldForm::Unsigned:
            if (needsNoPorts(m_model))
                checkUnsigned(field, value);
            break;
        case FieldForm::Flag:
            checkFlag(key, value);
            break;
        case FieldForm::HexList:
            checkList(key, value);
            break;
        case FieldForm::Text:
        case FieldForm::Choice:
        case FieldForm::HexBytes:
            break;  // printerKeyProblem
        }
    }

    // Why a hexadecimal value reads as something else than it says, or
    // nothing. itemOf: the list item it is, for the message.
    std::optional<std::pair<Severity, QString>> hexProblem(const QString& value) const
    {
        // Text the strict reader takes needs no further look. What is left is sorted by cause, and
        // the first test that fits wins, so a value gets one finding at most: no number at all,
        // stray characters, too long, negative, too large, and last a mere matter of form.
        if (value.isEmpty() || strictNumber(value, 16))
            return std::nullopt;
        const std::uint32_t read = settingNumber(value, 16);
        // The message shows the 16 bits that end up in use: 0x12345 is told as 0x2345.
        const QString reads = hexText(read & 0xFFFF);
        // Scans no more than the first 64 characters, the part that is read, so a digit further on
        // does not make the text a number.
        if (!scanHex(value.left(64)))
            return std::pair{Severity::Error,
                             QCoreApplication::translate("SettingsCheck", "not a hexadecimal number: it reads as 0")};
        if (!plainNumber(value, 16))
            return std::pair{Severity::Error, QCoreApplication::translate(
                                                  "SettingsCheck", "stray characters after the number: it reads as %1")
                                                  .arg(reads)};
        if (value.size() > 64)
            return std::pair{
                Severity::Error,
                QCoreApplication::translate("SettingsCheck", "only the first 64 characters are read: it reads as %1")
                    .arg(reads)};
        // Comes before the size test: read is unsigned, so a negative number can look like a very
        // large one and would be given the wrong cause.
        if (value.startsWith(u'-'))
            return std::pair{
                Severity::Error,
                QCoreApplication::translate("SettingsCheck", "a negative number: it reads as %1").arg(reads)};
        if (read > 0xFFFF)
            return std::pair{
                Severity::Error,
                QCoreApplication::translate("SettingsCheck", "more than 16 bits: only the low 16 bits are used, %1")
                    .arg(reads)};
        // The value works as meant, hence a warning: +378 and 00378 both stand for 0x378.
        return std::pair{Severity::Warning,
                         QCoreApplication::translate("SettingsCheck",
                                                     "reads as %1, but in a form the property dialog and kestrunectl "
                                                     "do not take (a sign or more than 4 digits)")
                             .arg(reads)};
    }

    void checkHex(const QString& key, const QString& value)
    {
        if (const auto p = hexProblem(value))
            add(p->first, key, p->second);
    }

    // Sorts the causes in the same order as hexProblem, so one value gets one finding at most. For
    // 100ms the stray characters are told; for +100, which is a plain number, just the sign.
    void checkDecimal(const QString& key, const QString& value)
    {
        if (value.isEmpty() || strictNumber(value, 10))
            return;  // the limit is checked on the model
        const QString reads = signedDecimal(settingNumber(value, 10));
        if (!scanDec(value.left(64)))
            add(Severity::Error, key,
                QCoreApplication::translate("SettingsCheck", "not a decimal number: it reads as 0"));
        else if (!plainNumber(value, 10))
            add(Severity::Error, key,
                QCoreApplication::translate("SettingsCheck", "stray characters after the number: it reads as %1")
                    .arg(reads));
        else if (value.size() > 64)
            add(Severity::Error, key,
                QCoreApplication::translate("SettingsCheck", "only the first 64 characters are read: it reads as %1")
                    .arg(reads));
        else if (!value.startsWith(u'-'))  // a negative one is over the limit
            add(Severity::Warning, key,
                QCoreApplication::translate(
                    "SettingsCheck",
                    "reads as %1, but in a form the property dialog and kestrunectl do not take (a sign)")
                    .arg(reads));
    }

    // Both bounds belong to the allowed range. Unlike the hexadecimal and decimal checks, this one
    // has no early way out for an empty value; the strict reader decides about it.
    void checkUnsigned(const ModelField& field, const QString& value)
    {
        const std::optional<std::uint64_t> v = strictNumber(value, 10);
        if (v && *v >= field.minValue && *v <= field.maxValue)
            return;
        // The looser read tells two outcomes apart for the message: some number is taken from the
        // text after all, or none is and the default applies.
        const std::optional<std::uint32_t> read = scanUnsigned(value);
        add(Severity::Error, fieldKey(field),
            QCoreApplication::translate("SettingsCheck", "not a number from %1 to %2: %3")
                .arg(field.minValue)
                .arg(field.maxValue)
                .arg(read ? QCoreApplication::translate("SettingsCheck", "it reads as %1").arg(*read)
                          : QCoreApplication::translate("SettingsCheck", "it is not read, the default is used")));
    }

    void checkFlag(const QString& key, const QString& value)
    {
        static const QRegularExpression words(QStringLiteral("^(true|yes|false|no)$"),
                                              QRegularExpression::CaseInsensitiveOption);
        // The words must match as a whole, in any case: Yes passes, while on is warned about
        // together with what flagNumber makes of it.
        if (value.isEmpty() || plainNumber(value, 10) || words.match(value).hasMatch())
            return;
        const bool on = flagNumber(value) != 0;
        add(Severity::Warning, key,
            QCoreApplication::translate("SettingsCheck", "neither a number nor true, yes, false or no: it reads as %1")
                .arg(on ? QCoreApplication::translate("SettingsCheck", "on")
                        : QCoreApplication::translate("SettingsCheck", "off")));
    }

    // The list is pairs of port and value. For 10,20,,30 the empty piece is skipped with a warning
    // and three items remain; that is odd, so 30 is reported as a port without a value. An empty
    // or blank list gives no items and no finding.
    void checkList(const QString& key, const QString& value)
    {
        const QStringList pieces = value.split(u',');
        QStringList items;
        bool emptyItems = false;
        for (const QString& piece : pieces) {
            const QString item = piece.trimmed();
            if (item.isEmpty()) {
                emptyItems = true;
                continue;
            }
            if (const auto p = hexProblem(item)) {
                // The item number counts the items that are not empty, since the current one is
                // appended further down: in 10,,3z the faulty item is number 2. Item and reason
                // are filled in by one call, so a percent sign in the file's text is not taken for
                // a placeholder.
                add(p->first, key,
                    QCoreApplication::translate("SettingsCheck", "item %1 \"%2\": %3")
                        .arg(items.size() + 1)
                        .arg(item, p->second));
            }
            items.append(item);
        }
        if (emptyItems && !value.trimmed().isEmpty())
            add(Severity::Warning, key,
                QCoreApplication::translate("SettingsCheck", "empty items between commas are skipped"));
        // An odd count means at least one item, so back() is valid here.
        if (items.size() % 2 != 0) {
            add(Severity::Error, key,
                QCoreApplication::translate(
                    "SettingsCheck", "an odd number of items: the last port, %1, has no value and is never written")
                    .arg(items.back()));
        }
    }

    // Every printer key that cannot work: the rule names the first; with
    // that key at its default the next one shows.
    void checkPrinterKeys()
    {
        // Works on a copy, because faulty keys are set back to their defaults on the way. With two
        // faulty keys, the first round tells the first and resets it, the second round tells the
        // second, and the third finds nothing and ends the loop.
        DrawerModel probe = m_model;
        QStringList named;
        while (const auto p = printerKeyProblem(probe)) {
            // A key that comes up again was not cured by its default; stopping here keeps the loop
            // from running forever and the finding from being added twice.
            const QString key = QLatin1String(p->key);
            if (named.contains(key))
                break;
            named.append(key);
            // A value that is no number at all has been told already; what
            // it reads as is no speed either, but that says nothing new.
            if (!alreadyTold(key))
                add(Severity::Error, key, p->message);
            const ModelField* field = findModelField(key);
            if (!field)
                break;
            // The fields have different types, so the member pointer is a variant; the visitor
            // copies that one member from a default-made model.
            std::visit([&probe](auto member) { probe.*member = DrawerModel{}.*member; }, field->member);
        }
    }

    void checkPorts()
    {
        // A model on a receipt printer is not reached through ports, so its port values are not
        // judged.
        if (usesPrinter(m_model))
            return;
        if (m_model.openAddr == 0) {
            add(Severity::Error, QStringLiteral("openaddr"),
                QCoreApplication::translate(
                    "SettingsCheck", "the open port is 0 (or missing): the model is not set up, %1 refuses it")
                    .arg(openCommand()));
        } else {
            portFinding(QStringLiteral("openaddr"), m_model.openAddr, PortRole::OpenPort, openCommand());
        }
        // A bad status port is tied to the status command alone, whereas the open port and the
        // GPIO ports are tied to opening. The command named in each finding tells the user what
        // will stop working.
        portFinding(QStringLiteral("status"), m_model.statusAddr, PortRole::StatusPort, statusCommand());
        if (m_model.useGpio != 0) {
            // One finding for each faulty port, all under the same key, as the whole set-up list
            // is stored in one value.
            for (const std::uint16_t port : gpioSetupPorts(m_model.gpioInit))
                portFinding(QStringLiteral("initGPIO"), port, PortRole::GpioPort, openCommand());
        }
    }

    // Two kinds of fault in a fixed order: a port that cannot be written is an error whatever the
    // settings, and returns before the system port rule is asked. So a port with both faults is
    // reported once, by the stricter rule.
    void portFinding(const QString& key, std::uint16_t port, PortRole role, const QString& command)
    {
        // No switch lifts a port that a write cannot reach.
        if (const std::optional<QString> fault = unwritablePortProblem(port, role)) {
            add(Severity::Error, key,
                QCoreApplication::translate("SettingsCheck", "%1: %2 refuses this model").arg(*fault, command));
            return;
        }
        const std::optional<QString> problem = systemPortProblem(port, role);
        if (!problem)
            return;
        // The same port weighs less when system ports are allowed: as a warning it does not count
        // in errorCount(), so clean() can still be true.
        if (m_allowSystemPorts)
            add(Severity::Warning, key,
                QCoreApplication::translate("SettingsCheck", "%1: used only because system ports are allowed")
                    .arg(*problem));
        else
            add(Severity::Error, key,
                QCoreApplication::translate("SettingsCheck", "%1: %2 refuses this model").arg(*problem, command));
    }

    const ini::IniDocument::Section& m_section;
    bool m_allowSystemPorts;
    // The report's own list, shared by the checks of all sections.
    QList<SettingsFinding>& m_out;
    // The section as the normal load reads it, unchanged during the checks; checkPrinterKeys
    // alters a copy.
    DrawerModel m_model;
};

// A file that cannot be checked at all: why, or empty.
QString unreadable(const QString& path)
{
    const SettingsFileState state = settingsFileState(path);
    switch (state.kind) {
    case SettingsFileState::Kind::Missing:
        return QCoreApplication::translate("SettingsCheck", "there is no such file");
    case SettingsFileState::Kind::Unreadable:
        return QCoreApplication::translate("SettingsCheck", "it cannot be read: %1").arg(state.reason);
    case SettingsFileState::Kind::Readable:
        break;
    }
    return QString();
}

// one, many: the texts for 1 and for any other count, each with %1.
QString counted(int n, const char* one, const char* many)
{
    // The texts reach translate() as variables, which the translation tools cannot collect, so
    // callers mark the literals with QT_TRANSLATE_NOOP in this same context. Zero takes the
    // plural: 0 errors.
    return QCoreApplication::translate("SettingsCheck", n == 1 ? one : many).arg(n);
}

// For scripts: the same in every language.
QString severityName(Severity s)
{
    return s == Severity::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

// A finding as a person reads it, after the indent.
QString findingLine(const SettingsFinding& f)
{
    const bool error = f.severity == Severity::Error;
    // Findings about a whole section or the whole file have no key, and would otherwise print a
    // lone equals sign.
    if (f.key.isEmpty()) {
        return (error ? QCoreApplication::translate("SettingsCheck", "error: %1")
                      : QCoreApplication::translate("SettingsCheck", "warning: %1"))
            .arg(f.message);
    }
    // All three texts go in with one call: a value from the file that holds %3 is printed as it
    // stands instead of being replaced by the message.
    return (error ? QCoreApplication::translate("SettingsCheck", "error: %1=%2: %3")
                  : QCoreApplication::translate("SettingsCheck", "warning: %1=%2: %3"))
        .arg(f.key, f.value, f.message);
}

} // namespace

bool SettingsCheckReport::clean() const
{
    // Warnings do not count, so a file with warnings alone is clean.
    return errorCount() == 0;
}

int SettingsCheckReport::errorCount() const
{
    return static_cast<int>(std::count_if(findings.cbegin(), findings.cend(),
                                          [](const SettingsFinding& f) { return f.severity == Severity::Error; }));
}

int SettingsCheckReport::warningCount() const
{
    // Whatever is not an error counts as a warning, so the two counts add up to the number of
    // findings.
    return static_cast<int>(findings.size()) - errorCount();
}

QStringList SettingsCheckReport::textLines() const
{
    QStringList lines;
    // Holds no name at first, so the first finding that has a section gets a heading.
    std::optional<QString> section;
    for (const SettingsFinding& f : findings) {
        // A heading is written when the name changes, which relies on the findings standing in
        // section order. The comparison is exact: a later section [a] gets its own heading after
        // [A], although it counts as the same name elsewhere.
        if (!f.section.isEmpty() && section != f.section) {
            lines.append(QStringLiteral("[%1]").arg(f.section));
            section = f.section;
        }
        const QString indent = f.section.isEmpty() ? QString() : QStringLiteral("  ");
        lines.append(indent + findingLine(f));
    }
    // The closing line is written even without findings, for example with 2 models, 0 errors, 0
    // warnings after the path.
    lines.append(QCoreApplication::translate("SettingsCheck", "%1: %2, %3, %4")
                     .arg(path,
                          counted(sectionCount, QT_TRANSLATE_NOOP("SettingsCheck", "%1 model"),
                                  QT_TRANSLATE_NOOP("SettingsCheck", "%1 models")),
                          counted(errorCount(), QT_TRANSLATE_NOOP("SettingsCheck", "%1 error"),
                                  QT_TRANSLATE_NOOP("SettingsCheck", "%1 errors")),
                          counted(warningCount(), QT_TRANSLATE_NOOP("SettingsCheck", "%1 warning"),
                                  QT_TRANSLATE_NOOP("SettingsCheck", "%1 warnings"))));
    return lines;
}

QJsonObject SettingsCheckReport::toJson() const
{
    QJsonArray list;
    for (const SettingsFinding& f : findings) {
        // Each entry has the same five keys; those that do not apply hold empty strings. The
        // severity is a fixed word, while the message follows the program's language.
        list.append(QJsonObject{{QStringLiteral("section"), f.section},
                                {QStringLiteral("key"), f.key},
                                {QStringLiteral("value"), f.value},
                                {QStringLiteral("severity"), severityName(f.severity)},
                                {QStringLiteral("message"), f.message}});
    }
    return {{QStringLiteral("file"), path},          {QStringLiteral("clean"), clean()},
            {QStringLiteral("models"), sectionCount}, {QStringLiteral("errors"), errorCount()},
            {QStringLiteral("warnings"), warningCount()}, {QStringLiteral("findings"), list}};
}

SettingsCheckReport checkSettingsFile(const QString& path, bool allowSystemPorts)
{
    SettingsCheckReport report;
    // The report shows the full path, so its reader need not know the working directory; the file
    // itself is opened by the path as given.
    report.path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (const QString why = unreadable(path); !why.isEmpty()) {
        // A file that cannot be read gives this one finding, with no section and no key, and a
        // model count of 0. Being an error, it also makes clean() false.
        report.findings.append({Severity::Error, {}, {}, {}, why});
        return report;
    }
    // One consistent view of the file: the document and every key read.
    const ini::ReadSnapshot snapshot;
    // Held until the end of the function, because each SectionCheck refers to a section inside the
    // document.
    const std::shared_ptr<const ini::IniDocument> doc = ini::readIniFile(path);
    CIni ini;
    ini.SetFile(path);
    QStringList earlier;
    for (const ini::IniDocument::Section& section : doc->sections()) {
        // Counted before the test for repeated names, so [A], [B] and a second [A] make 3 models.
        ++report.sectionCount;
        const auto first = std::find_if(earlier.cbegin(), earlier.cend(),
                                        [&](const QString& name) { return ini::sameName(name, section.name); });
        if (first != earlier.cend()) {
            report.findings.append(
                {Severity::Error, section.name, {}, {},
                 QCoreApplication::translate("SettingsCheck",
                                             "an earlier section has this name, as [%1]: every reader takes "
                                             "the first, so this section's keys are never read")
                     .arg(*first)});
            // The keys of a repeated section are not checked: a load by name would return the
            // first section's model, and the findings would be about the wrong values.
            continue;
        }
        earlier.append(section.name);
        // Lives for this statement alone; what it finds stays in the report's list.
        SectionCheck(section, ini, allowSystemPorts, report.findings).run();
    }
    return report;
}

} // namespace kestrune
