// A write of an arbitrary key and value into an arbitrary file
// (IniDocument::setValue, the step every save makes under the file lock).
//
// Input: one mode byte (bit 0: names and value are raw UTF-16 units rather
// than UTF-8; bits 1 to 3: the legacy code page, see legacyEncodingNumber),
// three length bytes (section, key, value, in bytes), those three fields,
// then the file's bytes.
//
// When the write is refused, the document is unchanged. When it is accepted:
// the key reads back as the value (trimmed and unquoted, as the reading rules
// say), every other key of every section reads as before, and the same holds
// for the bytes written and parsed again. A new section is appended: the old
// bytes stay in front.

#include "FuzzSupport.h"

#include "settings/ini/Blanks.h"
#include "settings/ini/IniDocument.h"

#include <algorithm>

using namespace kestrune;
using namespace kestrune::fuzz;
using ini::IniDocument;

namespace {

struct Request {
    QString section;
    QString key;
    QString value;
    QByteArray file;
    ini::LegacyEncoding legacy;
};

std::optional<Request> split(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return std::nullopt;
    const bool raw = data[0] & 1;
    std::size_t at = 4;
    QByteArray field[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t n = std::min<std::size_t>(data[1 + i], size - at);
        field[i] = QByteArray(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(n));
        at += n;
    }
    return Request{textFromBytes(field[0], raw), textFromBytes(field[1], raw),
                   textFromBytes(field[2], raw),
                   QByteArray(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(size - at)),
                   legacyEncodingNumber((data[0] >> 1) & 7)};
}

bool sameTrimmedName(const QString& a, const QString& b)
{
    return ini::sameName(ini::stripLineBlanks(a), ini::stripLineBlanks(b));
}

// Every (section, key) pair named in the file, except the one written, reads
// the same in both documents.
void checkOthersUnchanged(const IniDocument& before, const IniDocument& after, const NamesInFile& names,
                          const Request& r, const char* stage)
{
    int checked = 0;
    for (const QString& s : names.sections) {
        for (const QString& k : names.keys) {
            if (sameTrimmedName(s, r.section) && sameTrimmedName(k, r.key))
                continue;
            if (++checked > 4096)
                return;
            FUZZ_CHECK(before.value(s, k) == after.value(s, k),
                       QString::fromLatin1(stage) + u": "_s + shown(s) + u'/' + shown(k) + u" was "_s
                           + shown(before.value(s, k)) + u", now "_s + shown(after.value(s, k)));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<Request> request = split(data, size);
    if (!request)
        return 0;
    const Request& r = *request;

    const IniDocument before = IniDocument::fromBytes(r.file, r.legacy);
    IniDocument after = before;
    QString why;
    const bool accepted = after.setValue(r.section, r.key, r.value, &why);
    const QByteArray written = after.toBytes();

    if (!accepted) {
        FUZZ_CHECK(!why.isEmpty(), QStringLiteral("a refusal without a reason"));
        FUZZ_CHECK(written == r.file, QStringLiteral("a refused write changed the document: ") + why);
        return 0;
    }

    const QString expected = readBackValue(r.value);
    NamesInFile names = namesInFile(r.file, 64, r.legacy);
    names.sections.append(r.section);
    names.keys.append(r.key);

    FUZZ_CHECK(after.value(r.section, r.key) == expected,
               shown(r.section) + u'/' + shown(r.key) + u" reads "_s + shown(after.value(r.section, r.key))
                   + u", wrote "_s + shown(r.value));
    checkOthersUnchanged(before, after, names, r, "in memory");

    // The file as the next reader sees it.
    const IniDocument reread = IniDocument::fromBytes(written, r.legacy);
    // A UTF-16 file stays one. A file in a code page stays in it (it is never
    // left reading as UTF-8), unless it holds ASCII only: that reads the same
    // in both.
    FUZZ_CHECK((reread.encoding() == ini::TextEncoding::Utf16Le)
                   == (before.encoding() == ini::TextEncoding::Utf16Le),
               QStringLiteral("the write changed the file's encoding"));
    FUZZ_CHECK(before.encoding() != ini::TextEncoding::CodePage
                   || reread.fileEncoding() == before.fileEncoding()
                   || std::all_of(written.begin(), written.end(),
                                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }),
               QStringLiteral("a file in a code page turned into UTF-8"));
    FUZZ_CHECK(reread.value(r.section, r.key) == expected,
               QStringLiteral("after a reparse ") + shown(r.section) + u'/' + shown(r.key) + u" reads "_s
                   + shown(reread.value(r.section, r.key)) + u", wrote "_s + shown(r.value));
    checkOthersUnchanged(before, reread, names, r, "reparsed");
    FUZZ_CHECK(reread.sectionNames() == after.sectionNames(),
               reread.sectionNames().join(u'|') + u" vs "_s + after.sectionNames().join(u'|'));

    const qsizetype added = after.sectionNames().size() - before.sectionNames().size();
    FUZZ_CHECK(added == 0 || added == 1, QString::number(added));
    if (added == 1) {
        // A new section goes at the end: the old bytes stay in front, with at
        // most a line break added after an unterminated last line.
        FUZZ_CHECK(written.startsWith(r.file), QStringLiteral("a new section moved old bytes"));
        FUZZ_CHECK(after.sectionNames().last() == ini::stripLineBlanks(r.section).toString(),
                   after.sectionNames().last());
    }
    return 0;
}
