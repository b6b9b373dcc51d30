/*
 * Holds the shared options as one constant table and hands it out whole or row by row. Its texts
 * are untranslated source strings, so a caller has to translate them in the shared context before
 * showing them. The span and the references point into static storage and stay valid for the whole
 * run.
 */
#include "core/SharedOptions.h"

#include <QtGlobal>

#include <array>

namespace kestrune {
namespace {

// Row order is help order, and a row that leaves out the last value gets simulates = false. A new
// option needs an enumerator, a row and a larger array size.
constexpr std::array<SharedOptionText, 6> kSharedOptions{{
    {SharedOption::Simulate, "simulate", nullptr,
     QT_TRANSLATE_NOOP("SharedOptions", "Use a simulated port bus and simulated receipt printers."), true},
    {SharedOption::SimulatePorts, "simulate-ports", nullptr,
     QT_TRANSLATE_NOOP("SharedOptions", "Use a simulated port bus, but the real receipt printers."), true},
    {SharedOption::SimulateDrawer, "simulate-drawer", "ITEMS",
     QT_TRANSLATE_NOOP("SharedOptions",
                       "Put a drawer on the simulated bus, on the ports of the model in use: after each pulse its "
                       "status reads open, later closed again. ITEMS, separated by commas (defaults in brackets): "
                       "open-ms=MS from the pulse to reading open (80), close-after=MS from reading open to reading "
                       "closed (2000), fail-every=N every Nth pulse leaves it shut (none), never-open, never-close. "
                       "Needs --simulate or --simulate-ports."),
     true},
    {SharedOption::Trace, "trace", "FILE",
     QT_TRANSLATE_NOOP("SharedOptions", "Write every port access and all printer traffic to FILE.")},
    {SharedOption::Settings, "settings", "FILE",
     QT_TRANSLATE_NOOP("SharedOptions", "Read and write the drawer models in FILE.")},
    {SharedOption::CodePage, "codepage", "NAME",
     QT_TRANSLATE_NOOP("SharedOptions",
                       "The code page of a settings file that is neither UTF-16 with byte-order mark nor UTF-8: 950 "
                       "or Big5, 936 or GBK, 932 or Shift-JIS, 949, 1250 to 1258, ... (default: $KESTRUNE_CODEPAGE, "
                       "else the locale's). A new settings file is written in it too.")},
}};

} // namespace

const char* withOwnSentence() { return QT_TRANSLATE_NOOP("SharedOptions", "%1 %2"); }

std::span<const SharedOptionText> sharedOptions() { return kSharedOptions; }

const SharedOptionText& sharedOption(SharedOption option)
{
    // Matches on the option field, so rows need not follow the enumerators' order.
    for (const SharedOptionText& text : kSharedOptions) {
        if (text.option == option)
            return text;
    }
    // Reaching this is undefined behaviour, so every enumerator must have a row.
    Q_UNREACHABLE();
}

} // namespace kestrune
