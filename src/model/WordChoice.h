#pragma once
// Keys whose value is one of a few words (connection=, flow=, trigger=,
// power=, statusline=): the words are listed in their enumeration's order,
// so a word's index is its enumerator.

#include "model/AsciiText.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <optional>

namespace kestrune {

// The index of text among words (any ASCII case, blanks around ignored), or -1.
template <std::size_t N>
int wordIndex(const std::array<const char*, N>& words, const QString& text)
{
    const QString t = text.trimmed();
    for (std::size_t i = 0; i < N; ++i) {
        if (equalsIgnoringAsciiCase(t, QLatin1String(words[i])))
            return static_cast<int>(i);
    }
    return -1;
}

// The words as a message lists them: "a, b, c".
template <std::size_t N>
QString wordList(const std::array<const char*, N>& words)
{
    QStringList list;
    for (const char* w : words)
        list.append(QLatin1String(w));
    return list.join(QStringLiteral(", "));
}

// The choice a key's text names: the enumerator at the word's index, the
// first, default, one for empty text; nullopt for a word that is none of them.
template <typename Choice, std::size_t N>
std::optional<Choice> choiceOf(const std::array<const char*, N>& words, const QString& text)
{
    if (text.trimmed().isEmpty())
        return Choice{};
    const int i = wordIndex(words, text);
    return i < 0 ? std::nullopt : std::optional<Choice>(static_cast<Choice>(i));
}

} // namespace kestrune
