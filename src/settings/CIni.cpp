#include "settings/CIni.h"

#include "model/NumberText.h"
#include "settings/PrivateProfile.h"
#include "settings/ini/Blanks.h"
#include "settings/ini/IniFile.h"

#include <functional>
#include <memory>
#include <vector>

namespace kestrune {
namespace {

constexpr std::uint32_t kFirstCapacity = 512;

// Buffers that proved too small double, so that a long value or a file of
// thousands of sections takes a handful of reads rather than one per 512
// characters.
std::uint32_t grown(std::uint32_t capacity)
{
    return capacity * 2;
}

// A run of zero-terminated strings closed by an empty one.
using StringRun = std::vector<char16_t>;

// Splits text at every "," into the output run; pieces are trimmed of blanks
// and empty ones dropped. Returns the characters written before the run's
// closing zero.
std::uint32_t SplitList(const QString& text, char16_t* output, std::uint32_t capacity)
{
    if (!output || capacity == 0)
        return 0;
    output[0] = 0;
    if (text.isEmpty())
        return 0;
    std::uint32_t count = 0;
    for (QString piece : text.split(QLatin1Char(','))) {
        CIni::TrimBlanks(piece);
        if (piece.isEmpty())
            continue;
        // Both callers size the output from the text, so every piece fits;
        // stop rather than overrun should that ever not hold.
        if (count + static_cast<std::uint32_t>(piece.size()) + 2 > capacity)
            break;
        std::copy(piece.utf16(), piece.utf16() + piece.size(), output + count);
        count += static_cast<std::uint32_t>(piece.size());
        output[count++] = 0;
    }
    output[count] = 0;
    return count;
}

// Calls fn with each string of the run until it yields false.
bool ForEachEntry(const char16_t* run, const std::function<bool(const QString&)>& fn)
{
    if (!run || !fn)
        return false;
    for (const char16_t* p = run; *p; ) {
        // Copied as it is: QString::fromUtf16 would take a leading U+FEFF or
        // U+FFFE for a byte-order mark, dropping it (and with it the place of
        // every later entry) or swapping the bytes of the rest.
        const QString entry = QStringView(p).toString();
        if (!fn(entry))
            return false;
        p += entry.size() + 1;
    }
    return true;
}

// The section names as a run, read with a buffer that grows until it holds them.
StringRun readSectionNames(const QString& path)
{
    std::uint32_t capacity = kFirstCapacity;
    StringRun buffer(capacity + 1);
    std::uint32_t n = GetPrivateProfileSectionNamesW(buffer.data(), capacity, path);
    while (n + 2 >= capacity) {
        capacity = grown(capacity);
        buffer.assign(capacity + 1, 0);
        n = GetPrivateProfileSectionNamesW(buffer.data(), capacity, path);
    }
    buffer.resize(n + 2);
    buffer[n] = 0;
    buffer[n + 1] = 0;
    return buffer;
}

bool equalFoldingAsciiLetters(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    const auto fold = [](char16_t c) -> char16_t {
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
    };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (fold(a[i].unicode()) != fold(b[i].unicode()))
            return false;
    }
    return true;
}

} // namespace

void CIni::SetFile(const QString& path)
{
    m_path = path;
}

QString CIni::ReadValue(const QString& section, const QString& key,
                        const std::optional<QString>& def) const
{
    if (section.isNull() || key.isNull())
        return def.value_or(QStringLiteral(""));
    const QString fallback = def.value_or(QStringLiteral(""));
    std::uint32_t capacity = kFirstCapacity;
    // Not zero-filled: the read writes what it returns, and this runs for every key of a load.
    auto buffer = std::make_unique_for_overwrite<char16_t[]>(capacity + 1);
    std::uint32_t n = GetPrivateProfileStringW(section, key, fallback, buffer.get(), capacity, m_path);
    while (n + 1 >= capacity) {  // may have been cut: read again with more room
        capacity = grown(capacity);
        buffer = std::make_unique_for_overwrite<char16_t[]>(capacity + 1);
        n = GetPrivateProfileStringW(section, key, fallback, buffer.get(), capacity, m_path);
    }
    return QStringView(buffer.get(), n).toString();  // no byte-order-mark handling: see ForEachEntry
}

bool CIni::ReadFlag(const QString& section, const QString& key) const
{
    const QString v = ReadValue(section, key).left(64);
    if (v.isEmpty())
        return false;
    if (equalFoldingAsciiLetters(v, QStringLiteral("true")) || equalFoldingAsciiLetters(v, QStringLiteral("yes")))
        return true;
    return flagNumber(v) != 0;
}

int CIni::WriteValue(const QString& section, const QString& key, const QString& value)
{
    if (section.isNull() || key.isNull())
        return 0;
    m_lastError.clear();
    return WritePrivateProfileStringW(section, key, value, m_path, &m_lastError) ? 1 : 0;
}

int CIni::WriteValues(const QString& section, const KeyValues& keyValues)
{
    if (section.isNull())
        return 0;
    m_lastError.clear();
    const bool ok = ini::editIniFile(
        m_path,
        [&](ini::IniDocument& doc, QString* why) {
            for (const auto& [key, value] : keyValues) {
                if (!doc.setValue(section, key, value, why))
                    return false;
            }
            return true;
        },
        &m_lastError);
    return ok ? 1 : 0;
}

int CIni::RemoveSection(const QString& section)
{
    m_lastError.clear();
    const bool ok = ini::editIniFile(
        m_path, [&](ini::IniDocument& doc, QString* why) { return doc.removeSection(section, why); },
        &m_lastError);
    return ok ? 1 : 0;
}

CIni::SectionChange CIni::RenameSection(const QString& oldName, const QString& newName, QString* taken)
{
    m_lastError.clear();
    SectionChange found = SectionChange::Failed;
    const bool ok = ini::editIniFile(
        m_path,
        [&](ini::IniDocument& doc, QString* why) {
            if (!doc.sectionName(oldName)) {
                found = SectionChange::NoSuchSection;
                return false;
            }
            QString other;
            if (doc.renameSection(oldName, newName, why, &other))
                return true;
            if (!other.isEmpty()) {
                found = SectionChange::NameTaken;
                if (taken)
                    *taken = other;
            }
            return false;
        },
        &m_lastError);
    if (ok)
        return SectionChange::Done;
    if (found != SectionChange::Failed)
        m_lastError.clear();  // refused, not failed: the file is as it was
    return found;
}

CIni::SectionChange CIni::AddSection(const QString& section, const KeyValues& keyValues, QString* taken)
{
    m_lastError.clear();
    bool nameTaken = false;
    const bool ok = ini::editIniFile(
        m_path,
        [&](ini::IniDocument& doc, QString* why) {
            if (const std::optional<QString> existing = doc.sectionName(section)) {
                nameTaken = true;
                if (taken)
                    *taken = *existing;
                return false;
            }
            for (const auto& [key, value] : keyValues) {
                if (!doc.setValue(section, key, value, why))
                    return false;
            }
            return true;
        },
        &m_lastError);
    if (ok)
        return SectionChange::Done;
    if (nameTaken) {
        m_lastError.clear();
        return SectionChange::NameTaken;
    }
    return SectionChange::Failed;
}

QString CIni::flagText(bool flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

QString CIni::listText(const QStringList& list)
{
    return list.join(QLatin1Char(','));
}

int CIni::WriteFlag(const QString& section, const QString& key, bool flag)
{
    return WriteValue(section, key, flagText(flag));
}

void CIni::ReadList(const QString& section, const QString& key, QStringList& list) const
{
    list.clear();
    const QString raw = ReadValue(section, key);
    if (raw.isEmpty())
        return;
    // Measure, then fill a run of exactly the size needed.
    std::vector<char16_t> scratch(static_cast<std::size_t>(raw.size()) + 3);
    const std::uint32_t m = SplitList(raw, scratch.data(), static_cast<std::uint32_t>(raw.size()) + 2);
    if (m == 0)
        return;
    std::vector<char16_t> run(m + 3);
    SplitList(raw, run.data(), m + 2);
    ForEachEntry(run.data(), [&list](const QString& s) {
        list.append(s);
        return true;
    });
}

int CIni::WriteList(const QString& section, const QString& key, const QStringList* list)
{
    if (!list)
        return 0;
    return WriteValue(section, key, listText(*list));
}

void CIni::ListSections(QStringList& list) const
{
    list.clear();
    const StringRun run = readSectionNames(m_path);
    ForEachEntry(run.data(), [&list](const QString& s) {
        list.append(s);
        return true;
    });
}

bool CIni::HasSection(const QString& name) const
{
    if (name.isNull())
        return false;
    const StringRun run = readSectionNames(m_path);
    return !ForEachEntry(run.data(), [&name](const QString& s) {
        return !equalFoldingAsciiLetters(s, name);
    });
}

bool CIni::TrimBlanks(QString& s)
{
    const QStringView kept = ini::stripListItemBlanks(s);
    if (kept.size() == s.size())
        return false;
    s = kept.toString();
    return true;
}

} // namespace kestrune
