#include "settings/ini/IniEncoding.h"

#include "settings/ini/Ascii.h"

#include <QStringDecoder>

namespace kestrune::ini {

namespace {

bool hasUnpairedSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return true;
    }
    return false;
}

char16_t unitAt(QByteArrayView body, qsizetype byteIndex)
{
    return static_cast<char16_t>(static_cast<unsigned char>(body[byteIndex])
                                 | (static_cast<unsigned char>(body[byteIndex + 1]) << 8));
}

} // namespace

DetectedEncoding detectEncoding(QByteArrayView bytes, const LegacyEncoding& legacy)
{
    if (bytes.startsWith("\xFF\xFE"))
        return {{TextEncoding::Utf16Le, {}}, QByteArray("\xFF\xFE", 2)};
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {{TextEncoding::Utf8, {}}, QByteArray("\xEF\xBB\xBF", 3)};
    if (legacy.chosen && isAscii(bytes))
        return {{TextEncoding::CodePage, legacy.codePage}, {}};
    // Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF,
    // no sequence cut short.
    if (bytes.isValidUtf8())
        return {{TextEncoding::Utf8, {}}, {}};
    return {{TextEncoding::CodePage, legacy.codePage}, {}};
}

QList<RawLine> splitLines(const FileEncoding& encoding, QByteArrayView body)
{
    // Width of a code unit; CR and LF are single units in every encoding
    // here (in a code page, bytes 0x0D and 0x0A are never part of a longer
    // character: they always end a line).
    const qsizetype w = encoding.kind == TextEncoding::Utf16Le ? 2 : 1;
    auto unit = [&](qsizetype at) -> char16_t {
        return w == 2 ? unitAt(body, at) : static_cast<unsigned char>(body[at]);
    };
    // In UTF-16LE an odd trailing byte is not a whole unit; it stays in the
    // last line's bytes untouched.
    const qsizetype whole = body.size() - body.size() % w;

    QList<RawLine> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < whole) {
        const char16_t u = unit(i);
        if (u != u'\r' && u != u'\n') {
            i += w;
            continue;
        }
        qsizetype end = i + w;
        if (u == u'\r' && end < whole && unit(end) == u'\n')
            end += w;
        lines.append({body.sliced(start, i - start).toByteArray(),
                      body.sliced(i, end - i).toByteArray()});
        start = i = end;
    }
    if (start < body.size())
        lines.append({body.sliced(start).toByteArray(), {}});
    return lines;
}

QString decodeText(const FileEncoding& encoding, QByteArrayView bytes)
{
    switch (encoding.kind) {
    case TextEncoding::Utf8: {
        // Exactly as the bytes say: QString::fromUtf8 would drop a U+FEFF at
        // the start of a line as if it were a byte-order mark, so a line
        // written as "\uFEFFk=v" would read back as the key "k".
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                         | QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
    case TextEncoding::Utf16Le: {
        QString text;
        text.reserve(bytes.size() / 2 + 1);
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            text.append(QChar(unitAt(bytes, i)));
        if (bytes.size() % 2 != 0)
            text.append(QChar::ReplacementCharacter);
        return text;
    }
    case TextEncoding::CodePage:
        return encoding.codePage.decode(bytes);
    }
    return {};
}

std::optional<QByteArray> encodeText(const FileEncoding& encoding, QStringView text)
{
    if (hasUnpairedSurrogate(text))
        return std::nullopt;
    switch (encoding.kind) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf16Le: {
        QByteArray bytes;
        bytes.reserve(text.size() * 2);
        for (const QChar c : text) {
            bytes.append(static_cast<char>(c.unicode() & 0xFF));
            bytes.append(static_cast<char>(c.unicode() >> 8));
        }
        return bytes;
    }
    case TextEncoding::CodePage:
        return encoding.codePage.encode(text);
    }
    return std::nullopt;
}

QString encodingTitle(const FileEncoding& encoding)
{
    switch (encoding.kind) {
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::Utf16Le:
        return QStringLiteral("UTF-16LE");
    case TextEncoding::CodePage:
        return encoding.codePage.title();
    }
    return {};
}

} // namespace kestrune::ini
