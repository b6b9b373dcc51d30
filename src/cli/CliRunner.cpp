#include "cli/CliRunner.h"

#include "cli/ModelFieldText.h"
#include "cli/PrinterScanText.h"
#include "cli/StreamMessages.h"
#include "core/KestruneCore.h"
#include "core/PortStack.h"
#include "model/PrinterSettings.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <memory>

namespace kestrune::cli {
namespace {

using Clock = std::chrono::steady_clock;

// Longer than any drawer is left open; beyond this a timeout means "never".
constexpr double kLongestTimeoutSeconds = 1e9;

// The port stack, the core over it, and the command.
class CliSession {
public:
    CliSession(const CliOptions& options, QIODevice& out, QIODevice& err)
        : m_options(options),
          m_out(out),
          m_messages(err),
          m_stack(options.simulate || options.simulatePorts, options.simulate)
    {
        if (SimulatedPortAccess* bus = m_stack.simulated()) {
            for (const InputByte& input : options.inputs)
                bus->setInputByte(input.port, input.value);
        }
        if (SimulatedPrinter* printer = m_stack.simulatedPrinter(); printer && options.printerAnswer)
            printer->setAnswer(*options.printerAnswer);
    }

    CliOutcome run()
    {
        if (m_options.trace) {
            const CommandResult traced = m_stack.traceTo(QFile::decodeName(m_options.trace->c_str()), &m_out);
            if (!traced)
                return refuse(traced);
        }
        // The scan needs no settings and no ports.
        if (m_options.command == Command::Scan)
            return report(scanPrinters(m_stack.printers(), m_options.probe, m_out, m_messages));
        m_core = std::make_unique<KestruneCore>(m_stack.ports(), m_wait, m_list);
        m_core->commands().setPrinterLinks(&m_stack.printers());
        const CommandResult loaded = m_core->LoadModels(settingsPath());
        if (!loaded) {
            // Without port access the receipt-printer models are still loaded;
            // say what is missing and go on with them.
            m_messages.show(loaded);
            if (m_list.count() == 0)
                return CliOutcome::Refused;
        }
        if (!selectModel())
            return CliOutcome::Refused;
        return runCommand();
    }

private:
    DrawerCommands& commands() { return m_core->commands(); }
    QString settingsPath() const { return QFile::decodeName(m_options.settings.c_str()); }

    CliOutcome refuse(const CommandResult& result)
    {
        m_messages.show(result);
        return CliOutcome::Refused;
    }

    // A result's message goes to standard output when the command did what
    // was asked (the status), else to standard error.
    CliOutcome report(const CommandResult& result)
    {
        if (!result.ok())
            return refuse(result);
        if (!result.message.isEmpty())
            writeLine(m_out, result.message);
        return CliOutcome::Done;
    }

    // --model: selected as a choice in the dialog's list selects it.
    bool selectModel()
    {
        if (!m_options.model)
            return true;
        const QString name = QString::fromStdString(*m_options.model);
        if (!m_list.selectText(name)) {
            m_messages.showMessage(QStringLiteral("No model named \"%1\" in %2.").arg(name, settingsPath()));
            return false;
        }
        commands().OnSelchangeModel();
        return true;
    }

    // The property dialog's OK: refused without a name or with printer
    // settings that cannot be used, else the fields stored.
    bool storeOnOk(DrawerModel& record, const PropertyFields& fields)
    {
        if (trimModelName(fields.name).isEmpty()) {
            m_messages.showMessage(QString::fromUtf16(kEnterModelName));
            return false;
        }
        DrawerModel stored = record;
        StoreFields(stored, fields);
        if (const QString problem = printerSettingsProblem(stored); !problem.isEmpty()) {
            m_messages.showMessage(problem);
            return false;
        }
        record = stored;
        return true;
    }

    CliOutcome runCommand()
    {
        switch (m_options.command) {
        case Command::List:
            for (const QString& name : m_list.items())
                writeLine(m_out, name);
            return CliOutcome::Done;
        case Command::Show:
            return show();
        case Command::Open:
            return report(m_options.drawer == 1 ? commands().OnOpenDrawer1() : commands().OnOpenDrawer2());
        case Command::Status:
            return report(commands().OnGetStatus());
        case Command::OpenPort:
            return report(commands().OnOpenPort());
        case Command::Add:
            return report(m_core->OnAddModel([this](DrawerModel& record) {
                return storeOnOk(record, addModeFields(m_options.name, m_options.fields));
            }));
        case Command::Set:
            return report(m_core->OnSetting([this](DrawerModel& record) {
                return storeOnOk(record, editModeFields(record, m_options.fields));
            }));
        case Command::WaitClose:
            return waitClose();
        case Command::Scan:
            break;  // run before the settings are loaded
        }
        return CliOutcome::Refused;
    }

    CliOutcome show()
    {
        CommandResult refusal;
        const DrawerModel* model = commands().selectedModel(refusal);
        if (!model)
            return refuse(refusal);
        for (const QString& line : showLines(*model))
            writeLine(m_out, line);
        return CliOutcome::Done;
    }

    CliOutcome waitClose()
    {
        CommandResult refusal;
        const DrawerModel* model = commands().selectedModel(refusal);
        if (!model)
            return refuse(refusal);
        const std::optional<double> timeout = m_options.timeoutSeconds;
        const bool bounded = timeout && *timeout < kLongestTimeoutSeconds;
        const Clock::time_point deadline =
            Clock::now() + (bounded ? std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(*timeout))
                                    : Clock::duration::zero());
        for (;;) {
            CommandResult failure;
            const std::optional<bool> open = commands().readStatus(*model, &failure);
            if (!open)
                return refuse(failure);
            if (!*open) {
                writeLine(m_out, QString::fromUtf16(kStatusClose));
                return CliOutcome::Done;
            }
            const Clock::time_point now = Clock::now();
            if (bounded && now >= deadline) {
                m_messages.showMessage(
                    QStringLiteral("The drawer did not close within %1 s.").arg(*timeout));
                return CliOutcome::TimedOut;
            }
            std::uint32_t pauseMs = m_options.intervalMs;
            if (bounded) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
                pauseMs = static_cast<std::uint32_t>(
                    std::min<std::chrono::milliseconds::rep>(pauseMs, left.count()));
            }
            m_wait.waitMs(pauseMs);
        }
    }

    const CliOptions& m_options;
    QIODevice& m_out;
    StreamMessages m_messages;
    PortStack m_stack;
    MonotonicWait m_wait;
    SortedModelList m_list;
    // Last, so it goes first: it stops port access while the ports still exist.
    std::unique_ptr<KestruneCore> m_core;
};

} // namespace

CliOutcome runCommandLine(const CliOptions& options, QIODevice& out, QIODevice& err)
{
    CliSession session(options, out, err);
    return session.run();
}

} // namespace kestrune::cli
