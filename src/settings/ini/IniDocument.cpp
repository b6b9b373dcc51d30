#include "settings/ini/IniDocument.h"

#include "settings/ini/Ascii.h"
#include "settings/ini/Blanks.h"
#include "settings/ini/CodePageGuess.h"
#include "settings/ini/IniNames.h"

#include <QCoreApplication>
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

// Why text cannot be written in the encoding: the first character that it
// cannot hold.
QString cannotEncode(const FileEncoding& encoding, const QString& text)
{
    QString what;
    for (qsizetype i = 0; i < text.size() && what.isEmpty(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size()
                                    && text[i + 1].isLowSurrogate()
                                ? 2
                                : 1;
        const QStringView c = QStringView(text).sliced(i, n);
        if (c.front().isSurrogate() && n == 1)
            what = QCoreApplication::translate("IniDocument", "an unpaired surrogate");
        else if (!encodeText(encoding, c))
            what = QCoreApplication::translate("IniDocument", "\"%1\" (U+%2)")
                       .arg(c.toString(),
                            QString::number(c.toUcs4().value(0), 16).toUpper().rightJustified(4, u'0'));
        i += n - 1;
    }
    if (what.isEmpty()) {
        return QCoreApplication::translate("IniDocument", "the text cannot be stored in the file's encoding, %1")
            .arg(encodingTitle(encoding));
    }
    return QCoreApplication::translate("IniDocument",
                                       "the text cannot be stored in the file's encoding, %1: it has no %2")
        .arg(encodingTitle(encoding), what);
}

} // namespace

IniDocument::IniDocument(const LegacyEncoding& legacy)
{
    m_encoding = detectEncoding({}, legacy).encoding;
    m_codePageChosen = legacy.chosen;
}

IniDocument IniDocument::fromBytes(const QByteArray& bytes, const LegacyEncoding& legacy)
{
    IniDocument doc;
    const DetectedEncoding detected = detectEncoding(bytes, legacy);
    doc.m_encoding = detected.encoding;
    doc.m_byteOrderMark = detected.byteOrderMark;
    doc.m_codePageChosen = legacy.chosen;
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

std::optional<QString> IniDocument::sectionName(const QString& name) const
{
    const qsizetype header = findSection(name);
    if (header < 0)
        return std::nullopt;
    return m_lines[header].meaning.name;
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
    Line newHeader;
    if (!makeLine(keyLine, &newKey)
        || (header < 0 && !makeLine(u'[' + sectionName + u']', &newHeader))) {
        if (why)
            *why = cannotEncode(m_encoding, header < 0 ? sectionName + keyLine : keyLine);
        return false;
    }
    for (const Line* line : {&newKey, &newHeader}) {
        if (const QString refusal = guessedCodePageRefusal(*line); !refusal.isEmpty()) {
            if (why)
                *why = refusal;
            return false;
        }
    }
    // The existing key keeps its spelling in bytes too: a name read from
    // bytes that the code page does not define would be written back as
    // other bytes.
    if (existing >= 0 && !keepsKeySpelling(m_lines[existing])) {
        if (why)
            *why = QCoreApplication::translate("IniDocument",
                                               "the key name in the file holds bytes that are not text in %1")
                       .arg(encodingTitle(m_encoding));
        return false;
    }

    // A file reads in its code page because some bytes in it are not UTF-8
    // (or, in a code page the user chose, because it held ASCII only). Were
    // it UTF-8 after the edit, it would read as UTF-8 from then on, and its
    // other non-ASCII text (names of other models among it) would read
    // differently: such an edit is refused. Only lines with non-ASCII bytes,
    // old or new, can bring that about.
    const bool mayTurnUtf8 =
        m_encoding.kind == TextEncoding::CodePage
        && (!isAscii(newKey.content) || !isAscii(newHeader.content)
            || (existing >= 0 && !isAscii(m_lines[existing].content)));
    const QList<Line> before = mayTurnUtf8 ? m_lines : QList<Line>();
    if (!insertLines(header, existing, std::move(newKey), std::move(newHeader), why))
        return false;
    if (mayTurnUtf8) {
        const QByteArray bytes = toBytes();
        if (!isAscii(bytes) && detectEncoding(bytes).encoding.kind != TextEncoding::CodePage) {
            m_lines = before;
            indexSections();
            if (why)
                *why = QCoreApplication::translate("IniDocument", "the file would then read as UTF-8, no longer "
                                                                  "as %1, and other names in it would change")
                           .arg(encodingTitle(m_encoding));
            return false;
        }
    }
    return true;
}

QString IniDocument::guessedCodePageRefusal(const Line& line) const
{
    if (m_encoding.kind != TextEncoding::CodePage || m_codePageChosen || isAscii(line.content))
        return QString();
    const QString title = encodingTitle(m_encoding);
    const QString variable = QLatin1String(kCodePageVariable);
    if (const QString note = likelyCodePageNote(toBytes(), m_encoding); !note.isEmpty()) {
        return QCoreApplication::translate(
                   "IniDocument",
                   "the file is read as %1 only because of the locale, and text outside ASCII is not written in "
                   "a code page that was only guessed (%3). Give the file's code page with --codepage NAME (or the "
                   "environment variable %2=NAME), e.g. --codepage 950 for Big5; changes in ASCII still save")
            .arg(title, variable, note);
    }
    return QCoreApplication::translate(
               "IniDocument",
               "the file is read as %1 only because of the locale, and text outside ASCII is not written in a "
               "code page that was only guessed. Give the file's code page with --codepage NAME (or the "
               "environment variable %2=NAME), e.g. --codepage 950 for Big5; changes in ASCII still save")
        .arg(title, variable);
}

bool IniDocument::removeSection(const QString& section, QString* why)
{
    const qsizetype header = findSection(section);
    if (header < 0) {
        if (why)
            *why = QCoreApplication::translate("IniDocument", "there is no section [%1]").arg(section);
        return false;
    }
    const qsizetype end = sectionEnd(header);
    // A section that ran to the end of the file leaves the line before it
    // as the last one, with the line break it had.
    m_lines.remove(header, end - header);
    indexSections();
    return true;
}

bool IniDocument::renameSection(const QString& oldName, const QString& newName, QString* why, QString* taken)
{
    const auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    const qsizetype header = findSection(oldName);
    if (header < 0)
        return refuse(QCoreApplication::translate("IniDocument", "there is no section [%1]").arg(oldName));
    if (const QString problem = checkSectionName(newName); !problem.isEmpty())
        return refuse(problem);
    const QString name = stripLineBlanks(newName).toString();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const IniLine& m = m_lines[i].meaning;
        if (i != header && m.kind == IniLine::Kind::Section && sameName(m.name, name)) {
            if (taken)
                *taken = m.name;
            return refuse(QCoreApplication::translate("IniDocument", "there is already a section [%1]").arg(m.name));
        }
    }
    // The header's own text: blanks and "[", the old name up to the first
    // "]" (or the end of the line), then whatever follows, which goes back as
    // the bytes it was read from.
    const QByteArray& content = m_lines[header].content;
    const QString text = decodeText(m_encoding, content);
    const qsizetype open = text.indexOf(u'[');
    const qsizetype close = text.indexOf(u']', open + 1);
    const qsizetype nameEnd = close < 0 ? text.size() : close;
    const std::optional<QByteArray> head = encodeText(m_encoding, QStringView(text).first(open + 1));
    const std::optional<QByteArray> upToName = encodeText(m_encoding, QStringView(text).first(nameEnd));
    if (!head || !upToName || !content.startsWith(*upToName)) {
        return refuse(QCoreApplication::translate("IniDocument",
                                                  "the header of [%1] holds bytes that are not text in %2")
                          .arg(m_lines[header].meaning.name, encodingTitle(m_encoding)));
    }
    Line line;
    const QString renamed = text.first(open + 1) + name + text.sliced(nameEnd);
    if (!makeLine(renamed, &line))
        return refuse(cannotEncode(m_encoding, name));
    if (const QString refusal = guessedCodePageRefusal(line); !refusal.isEmpty())
        return refuse(refusal);
    line.content = *head + *encodeText(m_encoding, name) + content.sliced(upToName->size());
    line.ending = m_lines[header].ending;
    m_lines[header] = std::move(line);
    indexSections();
    return true;
}

QList<IniDocument::Section> IniDocument::sections() const
{
    QList<Section> all;
    for (const Line& line : m_lines) {
        if (line.meaning.kind == IniLine::Kind::Section)
            all.append({line.meaning.name, {}});
        else if (line.meaning.kind == IniLine::Kind::Key && !all.isEmpty())
            all.back().keys.append(line.meaning);
    }
    return all;
}

// Puts the new key line in place of the existing one, after the section's
// last key, or (with a new header) at the end of the file.
bool IniDocument::insertLines(qsizetype header, qsizetype existing, Line newKey, Line newHeader,
                              QString* why)
{
    if (existing >= 0) {
        newKey.ending = m_lines[existing].ending;
        m_lines[existing] = std::move(newKey);
        return true;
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
    if (m_encoding.kind == TextEncoding::Utf16Le && insertAt > 0
        && m_lines[insertAt - 1].content.size() % 2 != 0) {
        if (why)
            *why = QCoreApplication::translate("IniDocument", "the file ends in an incomplete UTF-16 character");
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

bool IniDocument::keepsKeySpelling(const Line& line) const
{
    // The bytes before the first "=" must be what the text read from them
    // encodes to (always so in UTF-8 and UTF-16LE, and for every byte of
    // Windows-1252).
    const QString text = decodeText(m_encoding, line.content);
    const std::optional<QByteArray> name = encodeText(m_encoding, text.first(text.indexOf(u'=') + 1));
    return name && line.content.startsWith(*name);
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
