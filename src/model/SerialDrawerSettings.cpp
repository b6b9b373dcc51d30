/*
 * Turns the words in a model's serial keys into enumerators and finds the first key that makes the
 * settings unusable. The three readers look their text up in the header's word tables.
 * serialKeyProblem repeats those lookups as checks, first the words and the warm-up for every
 * model, then the device and the clash of lines for a serial one. Its last check relies on the
 * first ones having passed, so the order must stay.
 */
#include "model/SerialDrawerSettings.h"

#include "model/PrinterSettings.h"
#include "model/WordChoice.h"

#include <QCoreApplication>
#include <QStringList>

namespace kestrune {
namespace {

template <std::size_t N>
std::optional<SerialKeyProblem> wordProblem(const char* key, const std::array<const char*, N>& words,
                                            const QString& text)
{
    // Only whether a choice exists matters here, so int stands in for the three enumerations.
    // Empty text passes, because choiceOf reads it as the default word.
    if (choiceOf<int>(words, text))
        return std::nullopt;
    return SerialKeyProblem{key, QCoreApplication::translate("SerialDrawerSettings", "%1 \"%2\" is not one of %3.")
                                     .arg(QLatin1String(key), text, wordList(words))};
}

} // namespace

std::optional<SerialTrigger> triggerOf(const DrawerModel& model)
{
    return choiceOf<SerialTrigger>(kTriggerWords, model.trigger);
}

std::optional<PowerLine> powerOf(const DrawerModel& model)
{
    return choiceOf<PowerLine>(kPowerWords, model.power);
}

std::optional<StatusLine> statusLineOf(const DrawerModel& model)
{
    return choiceOf<StatusLine>(kStatusLineWords, model.statusLine);
}

std::optional<SerialKeyProblem> serialKeyProblem(const DrawerModel& model)
{
    if (auto p = wordProblem("trigger", kTriggerWords, model.trigger))
        return p;
    if (auto p = wordProblem("power", kPowerWords, model.power))
        return p;
    if (auto p = wordProblem("statusline", kStatusLineWords, model.statusLine))
        return p;
    if (model.warmupMs > kMaxWarmupMs) {
        return SerialKeyProblem{"warmup", QCoreApplication::translate("SerialDrawerSettings",
                                                                      "warmup %1 ms is longer than %2 ms.")
                                              .arg(QString::number(model.warmupMs), QString::number(kMaxWarmupMs))};
    }
    // A model on another connection stops here: its device text is not judged, though a wrong word
    // or warm-up above has already refused it.
    if (connectionOf(model) != Connection::Serial)
        return std::nullopt;
    if (model.device.trimmed().isEmpty()) {
        return SerialKeyProblem{"device", QCoreApplication::translate("SerialDrawerSettings",
                                                                      "A serial drawer needs a device: a serial port "
                                                                      "such as /dev/ttyS0, /dev/ttyUSB0 or "
                                                                      "/dev/ttyACM0.")};
    }
    const std::optional<PrinterAddress> address = parsePrinterAddress(model.device);
    if (!address || address->kind != PrinterAddress::Kind::Device) {
        return SerialKeyProblem{"device", QCoreApplication::translate("SerialDrawerSettings",
                                                                      "device \"%1\" is not a serial port path "
                                                                      "(/dev/...).")
                                              .arg(model.device)};
    }
    // Both dereferences need the word checks above, which return on an unknown word. The numbers
    // can be compared because DTR is 1 and RTS is 2 in both enumerations; 0 is left out because it
    // means Data in one and None in the other. So trigger "rts" with power " RTS " gives 2 and 2
    // and is refused, while "dtr" with "rts" gives 1 and 2 and passes.
    const int trigger = static_cast<int>(*triggerOf(model));
    if (trigger != 0 && trigger == static_cast<int>(*powerOf(model))) {
        return SerialKeyProblem{"power", QCoreApplication::translate("SerialDrawerSettings",
                                                                     "power %1 is also the trigger line: a line held "
                                                                     "up for power cannot be pulsed.")
                                             .arg(model.power.trimmed())};
    }
    return std::nullopt;
}

} // namespace kestrune
