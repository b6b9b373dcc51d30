// The GPIO list splitters: the property dialog's (StoreGpioList: items with
// the blanks around them removed, the list ends at the first empty item), the
// settings file's (CIni::ReadList on a value in a real file: pieces between commas, trimmed,
// empty ones dropped), and the set-up writes made from a list
// (gpioSetupWrites: pairs by the "%x" rule, low 16 bits, an odd last entry
// ignored), each compared with a reference model.
//
// Input: one mode byte (bit 0: the text is raw UTF-16 units; else UTF-8),
// then the text of the GPIO field.

#include "FuzzSupport.h"

#include "drawer/DrawerCommands.h"
#include "settings/CIni.h"
#include "model/PropertyFields.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;
using namespace kestrune::fuzz;

namespace {

QStringList dialogItems(const QString& text)
{
    QStringList items;
    for (const QString& piece : text.split(u',')) {
        const QString item = piece.trimmed();
        if (item.isEmpty())
            break;
        items.append(item);
    }
    return items;
}

QString fileTrimmed(const QString& piece)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    qsizetype b = 0;
    qsizetype e = piece.size();
    while (b < e && blank(piece[b]))
        ++b;
    while (e > b && blank(piece[e - 1]))
        --e;
    return piece.mid(b, e - b);
}

QStringList fileItems(const QString& value)
{
    QStringList items;
    for (const QString& piece : value.split(u',')) {
        const QString t = fileTrimmed(piece);
        if (!t.isEmpty())
            items.append(t);
    }
    return items;
}

std::vector<PortWrite> setupWrites(const QStringList& entries)
{
    std::vector<PortWrite> writes;
    const auto hex = [](const QString& e) {
        return static_cast<std::uint16_t>(ref::dialogScan(e, 16).value_or(0));
    };
    for (qsizetype k = 0; k + 1 < entries.size(); k += 2)
        writes.push_back({hex(entries[k]), hex(entries[k + 1])});
    return writes;
}

const QString& settingsPath()
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("cashdrawer.ini"));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<QString> input = textInput(data, size);
    if (!input)
        return 0;
    const QString& text = *input;

    // The dialog's field.
    DrawerModel model;
    model.gpioInit = QStringList{QStringLiteral("stale")};
    StoreGpioList(model, text);
    FUZZ_CHECK(model.gpioInit == dialogItems(text), shown(text) + u" -> "_s + model.gpioInit.join(u'|'));
    FUZZ_CHECK(gpioSetupWrites(model.gpioInit) == setupWrites(model.gpioInit), shown(text));

    // The same text as the initGPIO value of a model in the settings file. A
    // line break would end the value and a zero character ends a string of
    // the list run, so both are left out; the value is whatever the file's
    // UTF-8 bytes then decode to.
    QString valueText = text;
    valueText.remove(u'\r').remove(u'\n').remove(QChar(0));
    const QByteArray valueBytes = valueText.toUtf8();
    const QString value = exactUtf8(valueBytes);
    {
        QFile file(settingsPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            failed("cannot write the settings file");
        file.write("; written by fuzz_gpio_list\n[Model]\nGPIO=1\ninitGPIO=" + valueBytes + "\nsleep=200\n");
    }
    CIni ini;
    ini.SetFile(settingsPath());
    QStringList list{QStringLiteral("stale")};
    ini.ReadList(QStringLiteral("Model"), QStringLiteral("initGPIO"), list);
    const QStringList expected = fileItems(readBackValue(value));
    FUZZ_CHECK(list == expected, shown(value) + u" -> "_s + list.join(u'|') + u" vs "_s + expected.join(u'|'));
    FUZZ_CHECK(gpioSetupWrites(list) == setupWrites(list), shown(value));
    FUZZ_CHECK(ini.ReadValue(QStringLiteral("Model"), QStringLiteral("sleep")) == QStringLiteral("200"),
               shown(value));
    return 0;
}
