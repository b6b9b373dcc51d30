/*
 * Converts between sets of modem lines and their names, and picks the lines a serial drawer uses
 * out of its model's keys. Text is matched without regard to case or surrounding spaces, and one
 * unknown name rejects the whole list. Nothing here keeps state or touches a port.
 */
#include "drawer/printer/ModemLines.h"

#include "model/SerialDrawerSettings.h"

#include <QStringList>

#include <array>
#include <cctype>
#include <string>

namespace kestrune {
namespace {

// Indexed by the value of ModemLine, so the order must stay that of the enum: Ri is 2 and gives
// "ri".
constexpr std::array kLineNames{"dtr", "rts", "ri", "dsr", "cts", "dcd"};

// Trims spaces only: " RI " becomes "ri", but a tab stays and makes the name unknown.
std::string lowerTrimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::string s(text);
    // tolower() is undefined for negative values, which a plain char above 127 can have; hence the
    // cast to unsigned char.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

const char* modemLineName(ModemLine line)
{
    return kLineNames[static_cast<std::size_t>(line)];
}

QString modemLinesText(ModemLineSet lines)
{
    QStringList names;
    for (std::size_t i = 0; i < kLineNames.size(); ++i) {
        // The set 5 (bits 0 and 2) gives "dtr,ri"; bits beyond the table are ignored.
        if (lines & lineBit(static_cast<ModemLine>(i)))
            names.append(QLatin1String(kLineNames[i]));
    }
    return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1Char(','));
}

std::optional<ModemLineSet> parseInputLines(std::string_view text)
{
    // "none" counts only as the whole text; in "ri,none" it is an unknown name.
    if (const std::string all = lowerTrimmed(text); all.empty() || all == "none")
        return ModemLineSet{0};
    ModemLineSet lines = 0;
    for (;;) {
        const auto comma = text.find(',');
        const std::string name = lowerTrimmed(text.substr(0, comma));
        bool known = false;
        for (const ModemLine line : {ModemLine::Ri, ModemLine::Dsr, ModemLine::Cts, ModemLine::Dcd}) {
            if (name == modemLineName(line)) {
                lines |= lineBit(line);
                known = true;
            }
        }
        // An empty name fails as well, so "ri," gives nullopt.
        if (!known)
            return std::nullopt;
        if (comma == std::string_view::npos)
            return lines;
        text.remove_prefix(comma + 1);
    }
}

SerialDrawerLines serialDrawerLinesOf(const DrawerModel& model)
{
    SerialDrawerLines lines;
    // Without a value from triggerOf(), Data applies: trigger stays empty and the drawer opens by
    // bytes.
    switch (triggerOf(model).value_or(SerialTrigger::Data)) {
    case SerialTrigger::Data: break;
    case SerialTrigger::Dtr: lines.trigger = ModemLine::Dtr; break;
    case SerialTrigger::Rts: lines.trigger = ModemLine::Rts; break;
    }
    switch (powerOf(model).value_or(PowerLine::None)) {
    case PowerLine::None: break;
    case PowerLine::Dtr: lines.power = ModemLine::Dtr; break;
    case PowerLine::Rts: lines.power = ModemLine::Rts; break;
    }
    switch (statusLineOf(model).value_or(StatusLine::None)) {
    case StatusLine::None: break;
    case StatusLine::Ri: lines.status = ModemLine::Ri; break;
    case StatusLine::Dsr: lines.status = ModemLine::Dsr; break;
    case StatusLine::Cts: lines.status = ModemLine::Cts; break;
    case StatusLine::Dcd: lines.status = ModemLine::Dcd; break;
    }
    return lines;
}

} // namespace kestrune
