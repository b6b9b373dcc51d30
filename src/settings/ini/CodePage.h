#pragma once
// The legacy ("ANSI") code pages in which Windows stores a settings file that
// has no UTF-16 byte-order mark, and which of them Kestrune uses for such a
// file: the --codepage option, else the KESTRUNE_CODEPAGE environment
// variable, else the one Windows uses for the user's locale.
//
// Every code page here keeps ASCII as it is and never uses the bytes of CR
// and LF inside a character (the second byte of a two-byte character is 0x40
// or more; GB18030's four-byte characters use 0x30 to 0x39 in their second
// and fourth bytes), so a file splits into lines at its CR and LF bytes. The
// second byte can be "[", "\" or "]", or a letter: the INI rules are applied
// to the decoded text of a line, never to its bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace kestrune::ini {

class CodePage {
public:
    // Windows-1252, the code page of Western-European Windows.
    CodePage() = default;

    // The code page with this name, without regard to case, "-", "_" and
    // spaces: its number ("950"), "cp950", "windows-950", "ms950", or a usual
    // name ("Big5", "GBK", "Shift-JIS", ...). Nothing when there is no such
    // code page, or when this build of Qt cannot convert it; *why (when
    // given) then says which and lists the names known.
    static std::optional<CodePage> named(QStringView name, QString* why = nullptr);

    // The code page Windows uses for programs in a locale ("zh_TW.UTF-8",
    // "ru_RU", "C", ...): Big5 for Chinese of Taiwan and Hong Kong, GBK for
    // Chinese of China and Singapore, Shift-JIS for Japanese, 949 for Korean,
    // 1251 for Russian, Ukrainian, Bulgarian and Serbian, 1250 for Polish,
    // Czech and Hungarian, 1253 for Greek, 1254 for Turkish, else 1252.
    static CodePage forLocale(QStringView locale);

    int number() const { return m_number; }
    // "Big5", "GBK", "Shift-JIS", "windows-1251", ...
    QString name() const;
    // "Big5 (code page 950)"
    QString title() const;

    // The text of the bytes. A byte sequence the code page does not define
    // becomes U+FFFD (or the substitute character U+001A); nothing is lost
    // silently, a sequence cut at the end included.
    QString decode(QByteArrayView bytes) const;
    // The bytes of the text, or nothing when the code page cannot hold every
    // character of it exactly (no "best fit" lookalikes).
    std::optional<QByteArray> encode(QStringView text) const;

    bool operator==(const CodePage&) const = default;

    // The names --codepage takes, for messages and --help.
    static QString knownNames();

private:
    explicit CodePage(int number) : m_number(number) {}
    int m_number = 1252;
};

// Where the code page of a run came from.
enum class CodePageSource {
    Option,      // --codepage
    Environment, // KESTRUNE_CODEPAGE
    Locale,      // LC_ALL, LC_CTYPE or LANG
    Window,      // chosen in the main window, for the rest of the run
};

inline constexpr char kCodePageVariable[] = "KESTRUNE_CODEPAGE";

struct CodePageChoice {
    CodePage codePage;
    CodePageSource source = CodePageSource::Locale;
    QString from;  // the name given, or the locale it was derived from

    // Chosen by the user (option or environment), not guessed from the
    // locale: new files, and files of ASCII only, are then written in it too.
    bool chosen() const { return source != CodePageSource::Locale; }
    // "from --codepage", "from KESTRUNE_CODEPAGE=950", "from the locale zh_TW.UTF-8",
    // "chosen in the window for this run"
    QString origin() const;
    bool operator==(const CodePageChoice&) const = default;
};

// The choice in its order: the option (when given), else the variable
// (empty: not set), else the locale. A name that is not a known code page is
// an error (the option's or the variable's): nothing, with *error saying so.
std::optional<CodePageChoice> chooseCodePage(const std::optional<QString>& option,
                                             const QString& environment, const QString& locale,
                                             QString* error);

// The locale that decides the character set: LC_ALL, else LC_CTYPE, else
// LANG, the first one set and not empty; "C" when none is.
QString localeFromEnvironment();

// chooseCodePage with KESTRUNE_CODEPAGE and the locale of this process's environment.
std::optional<CodePageChoice> chooseCodePage(const std::optional<QString>& option, QString* error);

} // namespace kestrune::ini
