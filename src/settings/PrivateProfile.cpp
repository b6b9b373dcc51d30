#include "settings/PrivateProfile.h"

#include "settings/ini/IniFile.h"

#include <algorithm>

namespace kestrune {

namespace {

// Only U+0020 goes: a default ending in a tab keeps it, as on Windows.
QString withoutTrailingSpaces(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

} // namespace

std::uint32_t GetPrivateProfileStringW(const QString& section, const QString& key,
                                       const QString& def, char16_t* buffer,
                                       std::uint32_t capacity, const QString& path)
{
    if (!buffer || capacity == 0)
        return 0;
    const std::optional<QString> found = ini::readIniFile(path)->value(section, key);
    const QString text = found ? *found : withoutTrailingSpaces(def);
    const auto count = static_cast<std::uint32_t>(
        std::min<qsizetype>(text.size(), static_cast<qsizetype>(capacity) - 1));
    std::copy_n(text.utf16(), count, buffer);
    buffer[count] = 0;
    return count;
}

// The run holds each name followed by a zero, then one more zero. When it
// does not fit, the buffer gets the first capacity - 2 characters of the run
// (so the last name in it is usually cut short) followed by two zeros, which
// end that last name and close the run; the result is then capacity - 2.
// A run that fills the buffer exactly, closing zero included, counts as cut
// as well, as on Windows: "section1", "section2" and "section3" (27
// characters and the closing zero) in a buffer of 28 give 26, not 27; the
// buffer then holds the whole run all the same.
// With capacity 2 that is just the two zeros; capacity 1 holds only the
// closing zero and returns 0; capacity 0 writes nothing.
//
// A section with an empty name ("[]") is left out: its empty string would
// read as the end of the run and hide every section after it. So is a name
// holding a NUL character: it would read as several names, or end the run.
std::uint32_t GetPrivateProfileSectionNamesW(char16_t* buffer, std::uint32_t capacity,
                                             const QString& path)
{
    if (!buffer || capacity == 0)
        return 0;
    const QStringList names = ini::readIniFile(path)->sectionNames();
    const auto listed = [](const QString& name) { return !name.isEmpty() && !name.contains(QChar(0)); };
    std::uint64_t length = 0;  // of the whole run, without its closing zero
    for (const QString& name : names) {
        if (listed(name))
            length += static_cast<std::uint64_t>(name.size()) + 1;
    }
    const bool fits = length + 1 < capacity;
    if (!fits && capacity < 2) {
        buffer[0] = 0;
        return 0;
    }
    const std::uint64_t kept = fits ? length : capacity - 2;
    std::uint64_t at = 0;
    for (const QString& name : names) {
        if (!listed(name) || at >= kept)
            continue;
        const auto n = std::min<std::uint64_t>(static_cast<std::uint64_t>(name.size()), kept - at);
        std::copy_n(name.utf16(), n, buffer + at);
        at += n;
        if (at < kept)
            buffer[at++] = 0;
    }
    buffer[kept] = 0;
    if (!fits)
        buffer[kept + 1] = 0;
    return static_cast<std::uint32_t>(kept);
}

bool WritePrivateProfileStringW(const QString& section, const QString& key, const QString& value,
                                const QString& path, QString* error)
{
    return ini::writeIniValue(path, section, key, value, error);
}

} // namespace kestrune
