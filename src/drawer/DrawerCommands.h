#pragma once
// The drawer commands of the main window, without the window: the lookup of
// the selected model, the pulse that opens drawer 1 or 2, the status test
// and the fixed Super I/O set-up sequence. Every write is 16 bits wide,
// every read 8 bits. A model on a receipt printer (or with a
// connection word that is not "ports") never reaches the ports: its drawer
// and status commands go to PrinterDrawer.

#include "drawer/PortBusTurn.h"
#include "drawer/printer/PrinterDrawer.h"
#include "model/CommandResult.h"
#include "model/DrawerModel.h"
#include "model/ModelList.h"
#include "ports/PortAccess.h"
#include "ports/Wait.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace kestrune {

inline constexpr std::uint8_t kWriteWidth = 2;
inline constexpr std::uint8_t kReadWidth = 1;

// Messages of the commands, in English; the commands give them in the
// user's language (statusText, noModelSelectedText).
inline constexpr char16_t kStatusOpen[] = u"Status: Open";
inline constexpr char16_t kStatusClose[] = u"Status: Close";
inline constexpr char16_t kNoModelSelected[] =
    u"No model is selected. Choose a model in the list (or add one with Add Model) first.";

// "Status: Open" or "Status: Close" in the user's language.
QString statusText(bool open);
// kNoModelSelected in the user's language.
QString noModelSelectedText();

// A command taken apart for a caller that runs it on another thread (the
// window, so that it keeps answering during a pulse): the lookup of the
// selected model reads the model list and so happens when the command is
// prepared, on the caller's thread; run() works on a copy of the model and
// touches only the ports and the wait.
struct PreparedCommand {
    CommandResult refusal;               // when run is empty: why nothing runs
    std::function<CommandResult()> run;  // empty: refused
    std::uint32_t pulseMs = 0;           // how long run() waits on the timer in all (a serial
                                         // drawer's warm-up and line pulse included)
    bool waitsForDevice = false;         // run() waits for a receipt printer (within its deadlines)
    QString stopEffect;                  // what a Stop does to the drawer now, e.g. "Stop drops
                                         // the RTS line at once."; empty: its close value is written
    QString what;                        // e.g. Opening drawer 1 of "Alpha"
    bool opensDrawer = false;            // OPEN CASHDRAWER1 or 2 (not Open Port, not status)
    int drawer = 0;                      // which one it opens, 1 or 2
    // For a command that does not wait (pulseMs 0, no device): runs it at
    // once without waiting for the port bus, or gives nullopt, having done
    // nothing, while another command holds the bus; run() then waits for it
    // where waiting does no harm. Empty: run() never waits for the bus.
    std::function<std::optional<CommandResult>()> runIfBusFree;

    bool runnable() const { return static_cast<bool>(run); }
};

class DrawerCommands {
public:
    DrawerCommands(ModelTable& table, ModelList& list, PortAccess& ports, Wait& wait);

    // Index in the names list (and so in the table) of the selected model:
    // 0 when the names list is empty, the list's length when no entry equals
    // the selected text. The first equal entry wins; case counts.
    int selectedIndex() const;

    // The slot of the selected model, or nullptr when the selection
    // designates no loaded model (empty list, no selection, unknown name).
    DrawerModel* selectedModel() const;

    // Pulse drawer 1 or 2 of the selected model (on a receipt printer: send
    // its kick bytes); refused without one, and for a model whose pulse is
    // longer than kMaxPulseMs, one not set up (open port 0) and one that
    // names a system port (then nothing is written, not even the GPIO
    // set-up).
    CommandResult OnOpenDrawer1();
    CommandResult OnOpenDrawer2();
    // Done with "Status: Open" or "Status: Close"; failed when the status
    // port (or the printer's status byte) cannot be read; refused without a
    // selected model and for a status port that is a system port.
    CommandResult OnGetStatus();
    CommandResult OnOpenPort();

    // The commands above, prepared to run elsewhere. drawer is 1 or 2.
    PreparedCommand prepareOpenDrawer(int drawer);
    PreparedCommand prepareGetStatus();
    PreparedCommand prepareOpenPort();

    // The selected model, or the refusal to show when there is none.
    const DrawerModel* selectedModel(CommandResult& refusal) const;
    // The message for a status port that could not be read.
    static CommandResult statusUnreadable(const DrawerModel& model);
    // Opens drawer 1 or 2 of the given model: the port pulse, or the kick
    // bytes of a printer model. Refused over kMaxPulseMs, failed when the
    // printer was not reached; failed and stopped() when a stop cut the
    // pulse short (the close value is out all the same: see PulseStopped).
    CommandResult openDrawer(const DrawerModel& model, int drawer);

    // The pulse itself, for a given model and open value: GPIO set-up
    // writes, open value, wait, close value, all in one turn on the port
    // bus (see PortBusTurn). The close value is due sleepMs
    // after the open write returned, however late the wait begins, and is
    // written on every path once the open value was (an exception, a stop
    // signal).
    // Returns false when the wait was cut short (a stop signal, a cancel of
    // the wait), and when the model's pulse is over kMaxPulseMs or its ports
    // are refused (see OnOpenDrawer1), and when the port bus could not be
    // had (then *notRun, when given, says why): then nothing is written at all.
    bool pulse(const DrawerModel& model, std::uint16_t openValue, CommandResult* notRun = nullptr);

    // The status test, of the status port or of a receipt printer: nullopt
    // when nothing could be read, with *failure (when given) saying why. A
    // port read waits for the port bus as a pulse does.
    std::optional<bool> readStatus(const DrawerModel& model, CommandResult* failure = nullptr);
    // The same for a thread that must not block (the window's): a port model
    // is not read at all while another command holds the port bus (then
    // busy is set). A printer model is read as readStatus reads it.
    std::optional<bool> readStatusNow(const DrawerModel& model, bool& busy, CommandResult* failure = nullptr);

    // Told on the pulsing thread when a port pulse begins (before its first
    // write, GPIO set-up included) and when it has ended (after its close
    // value), so a view of the trace can tell a pulse from the pause between
    // two. Set it before any pulse runs.
    using PulseListener = std::function<void(bool begins)>;
    void setPulseListener(PulseListener listener) { m_pulseListener = std::move(listener); }

    // Told, on the command's thread, when a command has to wait for another
    // one (on the port bus, or for a printer device another program holds):
    // once a wait, with the sentence to show. Set it before any command runs.
    void setWaitListener(const BusWaitListener& listener)
    {
        m_waitListener = listener;
        m_printer.setWaitListener(listener);
    }

    // Lifts the refusal of system ports (model/SystemPorts) for the
    // commands; off by default. An open port of 0 is refused all the same.
    void setAllowSystemPorts(bool allow) { m_allowSystemPorts = allow; }

    // Where receipt-printer models are reached (real, simulated, traced);
    // without it they are refused. Not owned.
    void setPrinterLinks(PrinterLinkFactory* links) { m_printer.setLinks(links); }
    PrinterLinkFactory* printerLinks() const { return m_printer.links(); }

private:
    // Why the model's pulse (or status test) must not touch the ports:
    // a refusal, or done when it may.
    CommandResult portRefusal(const DrawerModel& model, bool pulse) const;
    CommandResult openRefusal(const DrawerModel& model) const;
    static CommandResult runNow(const PreparedCommand& command);
    std::optional<bool> readPortStatus(const DrawerModel& model, BusWait how, CommandResult* failure, bool* busy);
    std::optional<PortBusHold> takeBus(BusWait how, CommandResult* refusal, bool* busy = nullptr);
    // How a port pulse ended: run whole; stopped (a stop signal or a cancel
    // cut its wait short, heldFor after the open write; the close value was
    // written all the same); or not run at all (nothing written).
    struct PulseEnd {
        enum class Kind { Whole, Stopped, NotRun };
        Kind kind = Kind::NotRun;
        std::chrono::milliseconds heldFor{0};
    };
    PulseEnd pulseWith(const DrawerModel& model, std::uint16_t openValue, BusWait how, CommandResult* notRun,
                       bool* busy);
    // What opening drawer 1 or 2 by a pulse that ended so reports; notRun:
    // why it did not run.
    static CommandResult pulseResult(const PulseEnd& end, int drawer, const CommandResult& notRun);

    ModelTable& m_table;
    ModelList& m_list;
    PortAccess& m_ports;
    Wait& m_wait;
    PrinterDrawer m_printer;
    PulseListener m_pulseListener;
    BusWaitListener m_waitListener;

    bool m_allowSystemPorts = false;
};

// The GPIO set-up writes of a model as (port, value) pairs, parsed from its
// text entries: entries 2k and 2k+1 by the "%x" rule (0 when an entry holds no
// number), low 16 bits; an odd last entry is ignored.
struct PortWrite {
    std::uint16_t port;
    std::uint16_t value;
    bool operator==(const PortWrite&) const = default;
};
std::vector<PortWrite> gpioSetupWrites(const QStringList& entries);

} // namespace kestrune
