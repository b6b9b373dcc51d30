/*
 * Tests a file's raw bytes against candidate code pages by converting them to text and back.
 * likelyCodePageNote words the result of likelierCodePages, which narrows that of
 * fittingCodePages, which runs fits on each page eastAsianCodePages could obtain. Nothing is
 * cached between calls.
 */
#include "settings/ini/CodePageGuess.h"

#include "settings/ini/Ascii.h"

#include <QCoreApplication>
#include <QStringList>

namespace kestrune::ini {
namespace {

// Whether every character of the bytes in this code page is defined and
// goes back to the same bytes.
bool fits(const CodePage& codePage, QByteArrayView bytes)
{
    const QString text = codePage.decode(bytes);
    if (text.contains(QChar::ReplacementCharacter) || text.contains(QChar(0x1A)))
        return false;
    // Two byte sequences can decode to one character, and encode returns only one of them, so the
    // bytes are compared too.
    const std::optional<QByteArray> back = codePage.encode(text);
    return back && *back == bytes;
}

} // namespace

QList<CodePage> eastAsianCodePages()
{
    QList<CodePage> pages;
    for (const char16_t* name : {u"950", u"936", u"932", u"949"}) {
        // Left out when this build of Qt cannot convert it.
        if (const std::optional<CodePage> page = CodePage::named(QStringView(name)))
            pages.append(*page);
    }
    return pages;
}

QList<CodePage> fittingCodePages(QByteArrayView fileBytes)
{
    QList<CodePage> fitting;
    // ASCII reads the same in every candidate, so without this test all of them would fit.
    if (isAscii(fileBytes) || detectEncoding(fileBytes).encoding.kind != TextEncoding::CodePage)
        return fitting;
    for (const CodePage& page : eastAsianCodePages()) {
        if (fits(page, fileBytes))
            fitting.append(page);
    }
    return fitting;
}

QList<CodePage> likelierCodePages(QByteArrayView fileBytes, const FileEncoding& read)
{
    if (read.kind != TextEncoding::CodePage)
        return {};
    const QList<CodePage> fitting = fittingCodePages(fileBytes);
    // One match is enough: bytes that fit 950 and 936 give an empty list when read as 936, but
    // both pages when read as 1252.
    return fitting.contains(read.codePage) ? QList<CodePage>() : fitting;
}

QString likelyCodePageNote(QByteArrayView fileBytes, const FileEncoding& read)
{
    const QList<CodePage> likelier = likelierCodePages(fileBytes, read);
    if (likelier.isEmpty())
        return QString();
    QStringList titles;
    for (const CodePage& page : likelier)
        titles.append(page.title());
    // The list has at least one title here, as takeLast requires; titles A, B and C become "A, B
    // or C".
    const QString last = titles.takeLast();
    const QString all =
        titles.isEmpty()
            ? last
            : QCoreApplication::translate("CodePageGuess", "%1 or %2").arg(titles.join(QStringLiteral(", ")), last);
    return QCoreApplication::translate("CodePageGuess",
                                       "its bytes outside ASCII read cleanly as %1, but were read as %2")
        .arg(all, encodingTitle(read));
}

} // namespace kestrune::ini
