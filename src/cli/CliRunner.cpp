#include "cli/CliRunner.h"

#include "cli/CliSettings.h"
#include "cli/ModelFieldText.h"
#include "cli/StreamMessages.h"
#include "drawer/TracingPortAccess.h"
#include "drawer/LinuxPortAccess.h"
#include "drawer/SimulatedPortAccess.h"
#include "settings/KestruneCore.h"
#include "settings/NumberText.h"
#include "settings/ini/IniFile.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <memory>

namespace kestrune::cli {
namespace {

using Clock = std::chrono::steady_clock;

// Longer than any drawer is left open; beyond this a timeout means "never".
constexpr double kLongestTimeoutSeconds = 1e9;

std::unique_ptr<PortAccess> makeBackEnd(const CliOptions& options)
{
    if (!options.simulate)
        return std::make_unique<LinuxPortAccess>();
    auto bus = std::make_unique<SimulatedPortAccess>();
    for (const InputByte& input : options.inputs)
        bus->setInputByte(input.port, input.value);
    return bus;
}

// The back end, the optional trace over it, and the core over both.
class CliSession {
public:
    CliSession(const CliOptions& options, QIODevice& out, QIODevice& err)
        : m_options(options), m_out(out), m_messages(err), m_backEnd(makeBackEnd(options))
    {
    }

    CliOutcome run()
    {
        QString why;
        const std::optional<ini::CodePageChoice> codePage = codePageChoice(m_options, &why);
        if (!codePage) {
            m_messages.showMessage(QStringLiteral("kestrunectl: ") + why,
                                   QStringLiteral("Try 'kestrunectl --help'."));
            return CliOutcome::UsageError;
        }
        ini::setLegacyEncoding({codePage->codePage, codePage->chosen()});
        if (m_options.showEncoding) {  // needs no port access
            writeLine(m_out, describeSettingsFile(m_location, *codePage));
            return CliOutcome::Done;
        }
        if (!openTrace())
            return CliOutcome::Refused;
        m_core = std::make_unique<KestruneCore>(ports(), m_wait, m_list, m_messages);
        if (!m_core->LoadModels(m_location.path))
            return CliOutcome::Refused;  // "IO initialize fail" was shown
        if (!selectModel())
            return CliOutcome::Refused;
        return runCommand();
    }

private:
    PortAccess& ports() { return m_tracing ? *m_tracing : *m_backEnd; }
    DrawerCommands& commands() { return m_core->commands(); }

    bool openTrace()
    {
        if (!m_options.trace)
            return true;
        QIODevice* device = &m_out;
        if (*m_options.trace != "-") {
            m_traceFile.setFileName(QFile::decodeName(m_options.trace->c_str()));
            if (!m_traceFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                m_messages.showMessage(QStringLiteral("Cannot write the trace to %1: %2")
                                           .arg(m_traceFile.fileName(), m_traceFile.errorString()));
                return false;
            }
            device = &m_traceFile;
        }
        m_tracing = std::make_unique<TracingPortAccess>(*m_backEnd, *device);
        return true;
    }

    // --model: selected as a choice in the dialog's list selects it.
    bool selectModel()
    {
        if (!m_options.model)
            return true;
        const QString name = QString::fromStdString(*m_options.model);
        if (!m_list.selectText(name)) {
            m_messages.showMessage(QStringLiteral("No model named \"%1\" in %2.").arg(name, m_location.path));
            return false;
        }
        commands().OnSelchangeModel();
        return true;
    }

    // The selected model, or nullptr after the core's no-model message.
    const DrawerModel* selectedOrSay()
    {
        const DrawerModel* model = commands().selectedModel();
        if (!model)
            m_messages.showMessage(QString::fromUtf16(kNoModelSelected));
        return model;
    }

    // Runs a core handler: it says something only when it refuses.
    CliOutcome viaHandler(void (DrawerCommands::*handler)())
    {
        const int before = m_messages.count();
        (commands().*handler)();
        return m_messages.count() == before ? CliOutcome::Done : CliOutcome::Refused;
    }

    static CliOutcome saved(bool written) { return written ? CliOutcome::Done : CliOutcome::Refused; }

    // The property dialog's OK: refused without a name, else the fields stored.
    bool storeOnOk(DrawerModel& record, const PropertyFields& fields)
    {
        if (trimModelName(fields.name).isEmpty()) {
            m_messages.showMessage(QString::fromUtf16(kEnterModelName));
            return false;
        }
        StoreFields(record, fields);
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
            return viaHandler(m_options.drawer == 1 ? &DrawerCommands::OnOpenDrawer1
                                                    : &DrawerCommands::OnOpenDrawer2);
        case Command::Status:
            return status();
        case Command::OpenPort:
            return viaHandler(&DrawerCommands::OnOpenPort);
        case Command::Add:
            return saved(m_core->OnAddModel([this](DrawerModel& record) {
                return storeOnOk(record, addModeFields(m_options.name, m_options.fields));
            }));
        case Command::Set:
            return saved(m_core->OnSetting([this](DrawerModel& record) {
                return storeOnOk(record, editModeFields(record, m_options.fields));
            }));
        case Command::WaitClose:
            return waitClose();
        }
        return CliOutcome::Refused;
    }

    CliOutcome show()
    {
        const DrawerModel* model = selectedOrSay();
        if (!model)
            return CliOutcome::Refused;
        for (const QString& line : showLines(*model))
            writeLine(m_out, line);
        return CliOutcome::Done;
    }

    // GET STATUS, with the answer on standard output instead of in a message.
    std::optional<bool> readOpen(const DrawerModel& model)
    {
        const std::optional<bool> open = commands().readStatus(model);
        if (!open)
            m_messages.showMessage(QString::fromUtf16(kStatusUnreadable).arg(hexUpper(model.statusAddr)));
        return open;
    }

    CliOutcome status()
    {
        const DrawerModel* model = selectedOrSay();
        const std::optional<bool> open = model ? readOpen(*model) : std::nullopt;
        if (!open)
            return CliOutcome::Refused;
        writeLine(m_out, QString::fromUtf16(*open ? kStatusOpen : kStatusClose));
        return CliOutcome::Done;
    }

    CliOutcome waitClose()
    {
        const DrawerModel* model = selectedOrSay();
        if (!model)
            return CliOutcome::Refused;
        const std::optional<double> timeout = m_options.timeoutSeconds;
        const bool bounded = timeout && *timeout < kLongestTimeoutSeconds;
        const Clock::time_point deadline =
            Clock::now() + (bounded ? std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(*timeout))
                                    : Clock::duration::zero());
        for (;;) {
            const std::optional<bool> open = readOpen(*model);
            if (!open)
                return CliOutcome::Refused;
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
    const SettingsLocation m_location = settingsLocation(m_options);
    QIODevice& m_out;
    StreamMessages m_messages;
    std::unique_ptr<PortAccess> m_backEnd;
    QFile m_traceFile;
    std::unique_ptr<TracingPortAccess> m_tracing;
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
