#include "settings/ini/CodePage.h"

#include "settings/ini/Ascii.h"
#include "settings/ini/Windows1252.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <QtGlobal>

#include <array>

namespace kestrune::ini {

namespace {

struct KnownCodePage {
    int number;
    const char* name;     // as shown
    const char* icuName;  // for QStringDecoder / QStringEncoder (through ICU); null: own table
    const char* aliases;  // further names, normalised (see normalised()), space-separated
};

// The ANSI code pages of Windows, and GB18030. Windows-1252 uses its own
// table (Windows1252.h): it is the default and must not depend on ICU.
constexpr std::array<KnownCodePage, 15> kCodePages{{
    {874, "windows-874", "windows-874", ""},
    {932, "Shift-JIS", "windows-932", "shiftjis sjis mskanji"},
    {936, "GBK", "windows-936", "gbk gb2312"},
    {949, "windows-949", "windows-949", "uhc ksc56011987"},
    {950, "Big5", "windows-950", "big5"},
    {1250, "windows-1250", "windows-1250", ""},
    {1251, "windows-1251", "windows-1251", ""},
    {1252, "windows-1252", nullptr, ""},
    {1253, "windows-1253", "windows-1253", ""},
    {1254, "windows-1254", "windows-1254", ""},
    {1255, "windows-1255", "windows-1255", ""},
    {1256, "windows-1256", "windows-1256", ""},
    {1257, "windows-1257", "windows-1257", ""},
    {1258, "windows-1258", "windows-1258", ""},
    {54936, "GB18030", "GB18030", "gb18030"},
}};

const KnownCodePage& known(int number)
{
    for (const KnownCodePage& k : kCodePages) {
        if (k.number == number)
            return k;
    }
    return kCodePages[7];  // 1252; every CodePage holds a number of the table
}

// Lower case (ASCII only: no other letter may pass for one of a name), without
// "-", "_" and spaces: "Shift_JIS" and "shift-jis" are one name.
QString normalised(QStringView name)
{
    QString out;
    for (const QChar c : name) {
        if (c != u'-' && c != u'_' && c != u' ')
            out.append(asciiLower(c));
    }
    return out;
}

// Whether word is one of the space-separated words; never for an empty word.
bool listed(const char* words, const QString& word)
{
    return !word.isEmpty() && QString::fromLatin1(words).split(u' ', Qt::SkipEmptyParts).contains(word);
}

// The code page Windows gives the programs of a language, in some languages
// only for some territories.
struct LocaleCodePage {
    const char* languages;    // lower case, space-separated
    const char* territories;  // upper case, space-separated; empty: any
    int number;
};

constexpr std::array<LocaleCodePage, 8> kLocaleCodePages{{
    {"zh", "TW HK MO", 950},
    {"zh", "CN SG", 936},
    {"ja", "", 932},
    {"ko", "", 949},
    {"ru uk bg sr", "", 1251},
    {"pl cs hu", "", 1250},
    {"el", "", 1253},
    {"tr", "", 1254},
}};

std::optional<int> numberOf(const QString& name)
{
    for (const QStringView prefix : {u"", u"cp", u"windows", u"ms"}) {
        if (!name.startsWith(prefix))
            continue;
        const QStringView digits = QStringView(name).sliced(prefix.size());
        bool ok = false;
        const int n = digits.toInt(&ok);
        if (ok && !digits.isEmpty() && digits.front().isDigit())
            return n;
    }
    return std::nullopt;
}

bool available(const KnownCodePage& k)
{
    return !k.icuName || QStringDecoder(k.icuName).isValid();
}

} // namespace

std::optional<CodePage> CodePage::named(QStringView name, QString* why)
{
    const QString n = normalised(name);
    const KnownCodePage* found = nullptr;
    const std::optional<int> number = numberOf(n);
    for (const KnownCodePage& k : kCodePages) {
        if ((number && *number == k.number) || listed(k.aliases, n)) {
            found = &k;
            break;
        }
    }
    if (!found) {
        if (why)
            *why = QCoreApplication::translate("CodePage", "unknown code page \"%1\" (known: %2)")
                       .arg(name, knownNames());
        return std::nullopt;
    }
    if (!available(*found)) {
        if (why)
            *why = QCoreApplication::translate("CodePage",
                                               "code page %1 (%2) is not available: this build of Qt has no ICU")
                       .arg(found->number)
                       .arg(QLatin1StringView(found->name));
        return std::nullopt;
    }
    return CodePage(found->number);
}

CodePage CodePage::forLocale(QStringView locale)
{
    // language[_TERRITORY][.charset][@modifier]; "zh-TW" is read as well.
    qsizetype end = locale.size();
    for (const QChar stop : {u'.', u'@'}) {
        const qsizetype at = locale.indexOf(stop);
        if (at >= 0 && at < end)
            end = at;
    }
    const QStringView base = locale.first(end);
    qsizetype sep = base.indexOf(u'_');
    if (sep < 0)
        sep = base.indexOf(u'-');
    const QString language = base.first(sep < 0 ? base.size() : sep).toString().toLower();
    const QString territory = sep < 0 ? QString() : base.sliced(sep + 1).toString().toUpper();

    int number = 1252;
    for (const LocaleCodePage& l : kLocaleCodePages) {
        if (listed(l.languages, language) && (*l.territories == '\0' || listed(l.territories, territory))) {
            number = l.number;
            break;
        }
    }
    // A Qt without ICU converts none of these; such a build reads as 1252.
    return available(known(number)) ? CodePage(number) : CodePage();
}

QString CodePage::name() const
{
    return QString::fromLatin1(known(m_number).name);
}

QString CodePage::title() const
{
    const QString number = QString::number(m_number);
    const QString n = name();
    // Shown inside sentences, so the pattern is in the reader's language.
    return n.endsWith(number) ? n : QCoreApplication::translate("CodePage", "%1 (code page %2)").arg(n, number);
}

QString CodePage::decode(QByteArrayView bytes) const
{
    if (isAscii(bytes))  // the same in every code page here
        return QString::fromLatin1(bytes);
    const KnownCodePage& k = known(m_number);
    if (!k.icuName) {
        QString text;
        text.reserve(bytes.size());
        for (const char b : bytes)
            text.append(QChar(decodeWindows1252(static_cast<unsigned char>(b))));
        return text;
    }
    // A character cut short at the end would be held back for more bytes
    // and then dropped. A line feed after it (never part of a character)
    // makes the decoder show it as a replacement character; it is then
    // taken off again.
    QByteArray terminated(bytes.data(), bytes.size());
    terminated.append('\n');
    QStringDecoder decoder(k.icuName, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(terminated);
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

std::optional<QByteArray> CodePage::encode(QStringView text) const
{
    if (isAscii(text))
        return text.toLatin1();
    const KnownCodePage& k = known(m_number);
    if (!k.icuName) {
        QByteArray bytes;
        bytes.reserve(text.size());
        for (const QChar c : text) {
            const auto b = encodeWindows1252(c.unicode());
            if (!b)
                return std::nullopt;
            bytes.append(static_cast<char>(*b));
        }
        return bytes;
    }
    QStringEncoder encoder(k.icuName, QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    // ICU writes a substitute for a character it has not, and a "best fit"
    // lookalike for some: only bytes that read back as the text will do.
    if (encoder.hasError() || decode(bytes) != text)
        return std::nullopt;
    return bytes;
}

QString CodePage::knownNames()
{
    return QCoreApplication::translate("CodePage", "874, 932 or Shift-JIS, 936 or GBK, 949, 950 or Big5, 1250 to "
                                                   "1258, 54936 or GB18030; also as cpNNN or windows-NNN");
}

QString CodePageChoice::origin() const
{
    switch (source) {
    case CodePageSource::Option:
        return QCoreApplication::translate("CodePage", "from --codepage");
    case CodePageSource::Environment:
        return QCoreApplication::translate("CodePage", "from %1=%2").arg(QLatin1StringView(kCodePageVariable), from);
    case CodePageSource::Locale:
        return QCoreApplication::translate("CodePage", "from the locale %1").arg(from);
    case CodePageSource::Window:
        return QCoreApplication::translate("CodePage", "chosen in the window for this run");
    }
    return {};
}

std::optional<CodePageChoice> chooseCodePage(const std::optional<QString>& option,
                                             const QString& environment, const QString& locale,
                                             QString* error)
{
    QString why;
    if (option) {
        if (const auto page = CodePage::named(*option, &why))
            return CodePageChoice{*page, CodePageSource::Option, *option};
        if (error)
            *error = QStringLiteral("--codepage: ") + why;
        return std::nullopt;
    }
    if (!environment.isEmpty()) {
        if (const auto page = CodePage::named(environment, &why))
            return CodePageChoice{*page, CodePageSource::Environment, environment};
        if (error)
            *error = QLatin1StringView(kCodePageVariable) + QStringLiteral(": ") + why;
        return std::nullopt;
    }
    return CodePageChoice{CodePage::forLocale(locale), CodePageSource::Locale, locale};
}

QString localeFromEnvironment()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("C");
}

std::optional<CodePageChoice> chooseCodePage(const std::optional<QString>& option, QString* error)
{
    return chooseCodePage(option, qEnvironmentVariable(kCodePageVariable), localeFromEnvironment(),
                          error);
}

} // namespace kestrune::ini
