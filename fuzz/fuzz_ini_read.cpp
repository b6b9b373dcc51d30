// The INI reader on arbitrary bytes: no crash, no hang, no sanitizer report;
// the bytes go back exactly as read; a second parse of them reads the same;
// and for files of ASCII bytes every value and section name is what the
// reference model of the Windows reading rules finds. The same bytes read in
// multi-byte code pages (Big5, Shift-JIS, GB18030) go back exactly too, and
// hold the same lines: a second byte never ends a line.

#include "FuzzSupport.h"

#include "settings/ini/IniDocument.h"

#include <set>

using namespace kestrune;
using namespace kestrune::fuzz;
using ini::IniDocument;

namespace {

bool isAscii(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

QString q(const std::string& s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// A name as someone else might spell it: other case, blanks around it.
QString respelled(const std::string& name)
{
    QString s = q(name);
    for (qsizetype i = 0; i < s.size(); i += 2)
        s[i] = s[i].isUpper() ? s[i].toLower() : s[i].toUpper();
    return QStringLiteral(" \t") + s + QStringLiteral("\v ");
}

void compareWithReference(const QByteArray& bytes, const IniDocument& doc)
{
    const std::vector<ref::Section> sections = ref::parse(bytes);

    QStringList names;
    for (const ref::Section& s : sections)
        names.append(q(s.name));
    FUZZ_CHECK(doc.sectionNames() == names, doc.sectionNames().join(u'|') + u" vs "_s + names.join(u'|'));

    // Every (section, key) pair that occurs, plus a key that does not; bounded
    // so that a file of many sections and keys stays quick.
    std::set<std::string> keyNames{"openaddr"};
    for (const ref::Section& s : sections) {
        for (const ref::Key& k : s.keys) {
            if (keyNames.size() < 64)
                keyNames.insert(k.name);
        }
    }
    std::size_t checked = 0;
    for (const ref::Section& s : sections) {
        for (const std::string& k : keyNames) {
            if (++checked > 4096)
                return;
            const std::optional<std::string> expected = ref::value(sections, s.name, k);
            const std::optional<QString> want =
                expected ? std::optional<QString>(q(*expected)) : std::nullopt;
            const std::optional<QString> got = doc.value(q(s.name), q(k));
            FUZZ_CHECK(got == want, q(s.name) + u'/' + q(k) + u": "_s + shown(got) + u" vs "_s + shown(want));
            FUZZ_CHECK(doc.value(respelled(s.name), respelled(k)) == got, q(s.name) + u'/' + q(k));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const IniDocument doc = IniDocument::fromBytes(bytes);

    // Nothing is lost or changed by reading.
    FUZZ_CHECK(doc.toBytes() == bytes, QString());

    // Lookups of every section name and of odd names do not crash and are
    // stable across a second parse of the written bytes.
    const IniDocument again = IniDocument::fromBytes(doc.toBytes());
    const QStringList names = doc.sectionNames();
    FUZZ_CHECK(again.sectionNames() == names, QString());
    FUZZ_CHECK(again.encoding() == doc.encoding(), QString());
    int lookups = 0;
    for (const QString& name : names) {
        if (++lookups > 256)
            break;
        for (const QString& key : {QStringLiteral("openaddr"), QStringLiteral("GPIO"), QString(), name})
            FUZZ_CHECK(doc.value(name, key) == again.value(name, key), name + u'/' + key);
    }
    (void)doc.value(QString(), QString());

    // Names equal without regard to case find the same (first) section,
    // whatever characters they hold.
    const NamesInFile inFile = namesInFile(bytes, 48);
    for (qsizetype i = 0; i < inFile.sections.size(); ++i) {
        for (qsizetype j = i + 1; j < inFile.sections.size(); ++j) {
            if (!ini::sameName(inFile.sections[i], inFile.sections[j]))
                continue;
            for (const QString& key : inFile.keys)
                FUZZ_CHECK(doc.value(inFile.sections[i], key) == doc.value(inFile.sections[j], key),
                           shown(inFile.sections[i]) + u" / "_s + shown(inFile.sections[j]) + u'/' + shown(key));
        }
    }

    if (isAscii(bytes))
        compareWithReference(bytes, doc);

    for (const unsigned cp : {1u, 3u, 6u}) {
        const ini::LegacyEncoding legacy = legacyEncodingNumber(cp);
        const IniDocument other = IniDocument::fromBytes(bytes, legacy);
        FUZZ_CHECK(other.toBytes() == bytes, legacy.codePage.name());
        FUZZ_CHECK(IniDocument::fromBytes(other.toBytes(), legacy).sectionNames() == other.sectionNames(),
                   legacy.codePage.name());
        // Whatever the code page, a file of another encoding reads the same,
        // and ASCII reads the same in every code page.
        if (doc.encoding() != ini::TextEncoding::CodePage || isAscii(bytes))
            FUZZ_CHECK(other.sectionNames() == names, legacy.codePage.name());
        else
            FUZZ_CHECK(other.sectionNames().size() == names.size(), legacy.codePage.name());
    }
    return 0;
}
