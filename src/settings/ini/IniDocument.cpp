#include "settings/ini/IniDocument.h"

#include "settings/ini/Blanks.h"
#include "settings/ini/IniNames.h"

#include <QVarLengthArray>


namespace kestrune::ini {

bool FoldedName::operator==(const FoldedName& other) const
{
    return sameName(name, other.name);
}

size_t qHash(const FoldedName& key, size_t seed) noexcept
{
    // Folds one code point at a time, as the case-insensitive comparison
    // does (names equal to it must hash equal: a surrogate pair folded unit
    // by unit would not, e.g. U+10400 and U+10428), into a buffer on the
    // stack for names of usual length.
    QVarLengthArray<char16_t, 128> folded;
    folded.reserve(key.name.size());
    const qsizetype n = key.name.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = key.name[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && key.name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(key.name[i], key.name[i + 1]);
            ++i;
        }
        const char32_t f = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(f)) {
            folded.append(QChar::highSurrogate(f));
            folded.append(QChar::lowSurrogate(f));
        } else {
            folded.append(static_cast<char16_t>(f));
        }
    }
    return qHash(QStringView(folded.data(), folded.size()), seed);
}

namespace {

bool isAscii(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

IniDocument IniDocument::fromBytes(const QByteArray& bytes)
{
    IniDocument doc;
    const DetectedEncoding detected = detectEncoding(bytes);
    doc.m_encoding = detected.encoding;
    doc.m_byteOrderMark = detected.byteOrderMark;
    const QByteArrayView body = QByteArrayView(bytes).sliced(detected.byteOrderMark.size());
    for (RawLine& raw : splitLines(doc.m_encoding, body)) {
        const IniLine meaning = parseIniLine(decodeText(doc.m_encoding, raw.content));
        doc.m_lines.append({std::move(raw.content), std::move(raw.ending), meaning});
    }
    doc.indexSections();
    return doc;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype line = findKey(header, key);
    if (line < 0)
        return std::nullopt;
    return m_lines[line].meaning.value;
}

QStringList IniDocument::sectionNames() const
{
    return m_sectionNames;
}

bool IniDocument::setValue(const QString& section, const QString& key, const QString& value,
                           QString* why)
{
    QString problem = checkSectionName(section);
    if (problem.isEmpty())
        problem = checkKeyName(key);
    if (problem.isEmpty())
        problem = checkValue(value);
    if (!problem.isEmpty()) {
        if (why)
            *why = problem;
        return false;
    }
    const QString sectionName = stripLineBlanks(section).toString();
    const QString keyName = stripLineBlanks(key).toString();

    const qsizetype header = findSection(sectionName);
    const qsizetype existing = header < 0 ? -1 : findKey(header, keyName);
    // An existing key keeps the spelling it has in the file.
    const QString keyLine =
        (existing >= 0 ? m_lines[existing].meaning.name : keyName) + u'=' + value;

    Line newKey;
    if (!makeLine(keyLine, &newKey)) {
        if (why)
            *why = QStringLiteral("the text cannot be stored in the file's encoding");
        return false;
    }

    if (existing >= 0) {
        newKey.ending = m_lines[existing].ending;
        // A file reads as Windows-1252 because some bytes in it are not
        // UTF-8. When the line replaced held the only such bytes, the file
        // would read as UTF-8 afterwards, and its other non-ASCII text (names
        // of other models among it) would read differently: refuse.
        if (m_encoding == TextEncoding::Windows1252 && !isAscii(m_lines[existing].content)) {
            const Line old = m_lines[existing];
            m_lines[existing] = newKey;
            const QByteArray bytes = toBytes();
            if (!isAscii(bytes) && detectEncoding(bytes).encoding != TextEncoding::Windows1252) {
                m_lines[existing] = old;
                if (why)
                    *why = QStringLiteral("the rest of the file would no longer read as Windows-1252");
                return false;
            }
            return true;
        }
        m_lines[existing] = newKey;
        return true;
    }

    Line newHeader;
    if (header < 0 && !makeLine(u'[' + sectionName + u']', &newHeader)) {
        if (why)
            *why = QStringLiteral("the text cannot be stored in the file's encoding");
        return false;
    }

    const QByteArray ending = newLineEnding();
    newKey.ending = ending;
    newHeader.ending = ending;

    // Where the new lines go, and the line they follow (which gets a line
    // break when it was the file's unterminated last line).
    qsizetype insertAt = m_lines.size();
    if (header >= 0) {
        insertAt = header + 1;
        for (qsizetype i = header + 1; i < sectionEnd(header); ++i) {
            if (m_lines[i].meaning.kind == IniLine::Kind::Key)
                insertAt = i + 1;
        }
    }
    // A UTF-16LE file can end in half a code unit (an odd last byte). It has
    // to stay the file's last byte: lines written after it would be read one
    // byte out of step, as garbage.
    if (m_encoding == TextEncoding::Utf16Le && insertAt > 0
        && m_lines[insertAt - 1].content.size() % 2 != 0) {
        if (why)
            *why = QStringLiteral("the file ends in an incomplete UTF-16 character");
        return false;
    }
    if (insertAt > 0 && m_lines[insertAt - 1].ending.isEmpty())
        m_lines[insertAt - 1].ending = ending;

    if (header >= 0) {
        m_lines.insert(insertAt, newKey);
        indexSections();  // the lines after the new one moved down
    } else {
        m_lines.append(newHeader);
        m_lines.append(newKey);
        m_sectionIndex.insert({newHeader.meaning.name}, m_lines.size() - 2);
        m_sectionNames.append(newHeader.meaning.name);
    }
    return true;
}

QByteArray IniDocument::toBytes() const
{
    QByteArray bytes = m_byteOrderMark;
    for (const Line& line : m_lines) {
        bytes.append(line.content);
        bytes.append(line.ending);
    }
    return bytes;
}

void IniDocument::indexSections()
{
    // Walked backwards, so the first header of a duplicated name is the one kept.
    m_sectionIndex.clear();
    m_sectionNames.clear();
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
        const IniLine& m = m_lines[i].meaning;
        if (m.kind == IniLine::Kind::Section) {
            m_sectionIndex.insert({m.name}, i);
            m_sectionNames.prepend(m.name);
        }
    }
}

qsizetype IniDocument::findSection(const QString& name) const
{
    const QStringView trimmed = stripLineBlanks(name);
    const FoldedName key{trimmed.size() == name.size() ? name : trimmed.toString()};
    return m_sectionIndex.value(key, -1);
}

qsizetype IniDocument::sectionEnd(qsizetype header) const
{
    for (qsizetype i = header + 1; i < m_lines.size(); ++i) {
        if (m_lines[i].meaning.kind == IniLine::Kind::Section)
            return i;
    }
    return m_lines.size();
}

qsizetype IniDocument::findKey(qsizetype header, const QString& key) const
{
    const QStringView wanted = stripLineBlanks(key);
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const IniLine& m = m_lines[i].meaning;
        if (m.kind == IniLine::Kind::Key && sameName(m.name, wanted))
            return i;
    }
    return -1;
}

// New lines follow the file's own style: the first line break it uses, LF
// when it has none (a new or one-line file).
QByteArray IniDocument::newLineEnding() const
{
    for (const Line& line : m_lines) {
        if (!line.ending.isEmpty())
            return line.ending;
    }
    return *encodeText(m_encoding, u"\n");
}

bool IniDocument::makeLine(const QString& text, Line* line) const
{
    const std::optional<QByteArray> bytes = encodeText(m_encoding, text);
    if (!bytes)
        return false;
    line->content = *bytes;
    line->ending.clear();
    line->meaning = parseIniLine(text);
    return true;
}

} // namespace kestrune::ini
