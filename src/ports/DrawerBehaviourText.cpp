/*
 * Parses the comma-separated value of --simulate-drawer into a DrawerBehaviour, stopping at the
 * first item it cannot use. The first overload reports an error as an untranslated sentence plus
 * the item at fault; the second calls it and turns that pair into one translated string. Items may
 * come in any order, and a repeated one overwrites the earlier value.
 */
#include "ports/DrawerBehaviourText.h"

#include <QCoreApplication>
#include <QString>

#include <charconv>

namespace kestrune {
namespace {

// A whole decimal number of at least min; nothing else in the text.
std::optional<std::uint32_t> wholeNumber(std::string_view text, std::uint32_t min)
{
    std::uint32_t v = 0;
    // from_chars skips no blanks and accepts no sign for an unsigned type. The test of end refuses
    // "12ms", where parsing stops at the "m", and ec catches a number too large for 32 bits, such
    // as 4294967296.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || v < min)
        return std::nullopt;
    return v;
}

} // namespace

std::optional<DrawerBehaviour> parseDrawerBehaviour(std::string_view text, DrawerBehaviourError& error)
{
    // Items that are not named keep the defaults of DrawerBehaviour.
    DrawerBehaviour b;
    // A sentence (QT_TRANSLATE_NOOP) whose %1 is the item at fault.
    const auto bad = [&](std::string_view item, const char* sentence) {
        // The item is copied into a string because the view points into the caller's text, which
        // may be gone when the error is shown.
        error = DrawerBehaviourError{sentence, std::string(item)};
        return std::nullopt;
    };
    if (text.empty()) {
        error = DrawerBehaviourError{QT_TRANSLATE_NOOP("DrawerBehaviourText",
                                                       "--simulate-drawer takes ITEM[,ITEM]... of open-ms=MS, "
                                                       "close-after=MS, fail-every=N, never-open, never-close"),
                                     std::nullopt};
        return std::nullopt;
    }
    // The step runs before the test, so after the last item from wraps to 0 but is not used. In
    // "open-ms=5,never-close" the first comma is at 9, the second item starts at 10, and the
    // search then gives npos and ends the loop. A trailing comma puts from at the end of the text,
    // where substr yields the empty item refused below.
    for (std::size_t from = 0, comma = 0; comma != std::string_view::npos; from = comma + 1) {
        comma = text.find(',', from);
        const std::string_view item = text.substr(from, comma == std::string_view::npos ? comma : comma - from);
        const auto eq = item.find('=');
        const std::string_view key = item.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
        // Kept apart from value, which is empty for both "never-open" and "never-open="; only the
        // second is refused for having a value.
        const bool hasValue = eq != std::string_view::npos;
        if (item.empty()) {
            error = DrawerBehaviourError{QT_TRANSLATE_NOOP("DrawerBehaviourText", "--simulate-drawer: an empty item "
                                                                                  "(two commas, or one at an end)"),
                                         std::nullopt};
            return std::nullopt;
        }
        if (key == "never-open" || key == "never-close") {
            if (hasValue)
                return bad(item, QT_TRANSLATE_NOOP("DrawerBehaviourText", "--simulate-drawer: %1 takes no value"));
            (key == "never-open" ? b.neverOpen : b.neverClose) = true;
        } else if (key == "open-ms" || key == "close-after") {
            // A missing "=" leaves value empty, which wholeNumber refuses, so a bare "open-ms"
            // gets the same message as "open-ms=x".
            const auto ms = wholeNumber(value, 0);
            if (!ms)
                return bad(item, QT_TRANSLATE_NOOP("DrawerBehaviourText",
                                                   "--simulate-drawer: %1 needs whole milliseconds, 0 or more"));
            (key == "open-ms" ? b.openMs : b.closeAfterMs) = *ms;
        } else if (key == "fail-every") {
            // The minimum of 1 refuses "fail-every=0".
            const auto n = wholeNumber(value, 1);
            if (!n)
                return bad(item, QT_TRANSLATE_NOOP("DrawerBehaviourText",
                                                   "--simulate-drawer: %1 needs a number of pulses, 1 or more"));
            b.failEvery = *n;
        } else {
            return bad(item, QT_TRANSLATE_NOOP("DrawerBehaviourText",
                                               "--simulate-drawer: %1 is not one of open-ms=MS, close-after=MS, "
                                               "fail-every=N, never-open, never-close"));
        }
    }
    return b;
}

std::optional<DrawerBehaviour> parseDrawerBehaviour(std::string_view text, std::string& error)
{
    DrawerBehaviourError why;
    const std::optional<DrawerBehaviour> behaviour = parseDrawerBehaviour(text, why);
    // error is written only on failure; after a success it still holds whatever the caller had in
    // it.
    if (!behaviour) {
        // The context must match the one in the QT_TRANSLATE_NOOP marks above, or the sentence
        // stays in English.
        QString sentence = QCoreApplication::translate(kDrawerBehaviourTextContext, why.sentence);
        // The errors for an empty text and an empty item carry no item, and their sentences have
        // no %1 to fill.
        if (why.item)
            sentence = sentence.arg(QString::fromStdString(*why.item));
        error = sentence.toStdString();
    }
    return behaviour;
}

} // namespace kestrune
