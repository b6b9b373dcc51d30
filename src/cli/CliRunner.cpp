#include "cli/CliRunner.h"

#include "cli/CliSettings.h"
#include "cli/DrawerCheckCommands.h"
#include "cli/ExitStatus.h"
#include "cli/JsonOutput.h"
#include "cli/ModelFieldText.h"
#include "cli/ModelNameMatches.h"
#include "cli/PrinterScanJson.h"
#include "cli/PrinterScanText.h"
#include "cli/StreamMessages.h"
#include "core/KestruneCore.h"
#include "core/PortStack.h"
#include "core/SettingsCheck.h"
#include "model/PrinterSettings.h"
#include "ports/Wait.h"
#include "settings/SettingsLocation.h"
#include "settings/ini/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <memory>

namespace kestrune::cli {
namespace {

// The port stack, the core over it, and the command.
class CliSession {
public:
    CliSession(const CliOptions& options, QIODevice& out, QIODevice& err, PortStack& stack)
        : m_options(options),
          m_location(settingsLocation(options)),
          m_out(out),
          m_err(err),
          m_messages(err),
          m_stack(stack),
          m_json(out)
    {
        if (SimulatedPortAccess* bus = m_stack.simulated()) {
            for (const InputByte& input : options.inputs)
                bus->setInputByte(input.port, input.value);
        }
        if (options.simulatedDrawer)
            m_stack.simulateDrawer(*options.simulatedDrawer);
        if (SimulatedPrinter* printer = m_stack.simulatedPrinter(); printer && options.printerAnswer)
            printer->setAnswer(*options.printerAnswer);
        if (SimulatedPrinter* printer = m_stack.simulatedPrinter(); printer && options.serialLines)
            printer->setInputLines(*options.serialLines);
    }

    // With --json, a command that failed without saying so in JSON ends
    // with the error object on standard output.
    CliOutcome run()
    {
        const CliOutcome outcome = runSteps();
        if (m_options.json && outcome != CliOutcome::Done && !m_json.saidExit()) {
            const QString text = m_messages.any() ? m_messages.firstText() : QCoreApplication::translate("CliRunner", "The command failed.");
            m_json.write(errorJson(text, m_messages.firstDetail(), exitStatus(outcome)));
        }
        return outcome;
    }

private:
    CliOutcome runSteps()
    {
        QString why;
        const std::optional<ini::CodePageChoice> codePage = codePageChoice(m_options, &why);
        if (!codePage) {
            m_messages.showMessage(QStringLiteral("kestrunectl: ") + why, tryHelpHint());
            return CliOutcome::UsageError;
        }
        ini::setLegacyEncoding({codePage->codePage, codePage->chosen()});
        if (m_options.showEncoding && !isFolder()) {  // needs no port access
            writeLine(m_out, describeSettingsFile(m_location, *codePage));
            return CliOutcome::Done;
        }
        if (m_options.trace) {
            const CommandResult traced = m_stack.traceTo(QFile::decodeName(m_options.trace->c_str()), &m_out);
            if (!traced)
                return refuse(traced);
        }
        // The scan needs no settings and no ports.
        if (m_options.command == Command::Scan)
            return scan();
        if (const std::optional<CliOutcome> refused = checkSettingsFileGiven())
            return *refused;
        // The check reads the file itself, by the start-up load's rules.
        if (m_options.command == Command::Check)
            return check();
        m_core = std::make_unique<KestruneCore>(m_stack.ports(), m_wait, m_list);
        m_core->setAllowSystemPorts(m_options.allowSystemPorts);
        m_core->commands().setPrinterLinks(&m_stack.printers());
        // Said as it happens, and not taken for the command's own message
        // (the error object of --json names why the command failed).
        m_core->commands().setWaitListener([this](const QString& text) {
            writeLine(m_err, text);
        });
        // Reading and editing settings never needs the ports.
        const CommandResult loaded = commandUsesPorts(m_options.command)
                                         ? m_core->loadModels(m_location.path)
                                         : m_core->loadModelsWithoutPorts(m_location.path);
        if (!loaded) {
            // Without port access the receipt-printer models are still loaded;
            // say what is missing and go on with them.
            if (m_list.count() == 0)
                return refuse(loaded);
            m_messages.show(loaded);
        }
        if (!selectModel())
            return CliOutcome::Refused;
        wireSimulatedDrawer();
        return runCommand();
    }

    // --settings names a folder: nothing could be read from it or saved.
    bool isFolder() const
    {
        return m_location.source == SettingsLocation::Source::Option && QFileInfo(m_location.path).isDir();
    }

    // --settings names a folder: a usage error. A file that is not there is
    // said before the command runs (add still creates it).
    std::optional<CliOutcome> checkSettingsFileGiven()
    {
        if (m_location.source != SettingsLocation::Source::Option)
            return std::nullopt;
        if (isFolder()) {
            m_messages.showMessage(
                QCoreApplication::translate("CliRunner",
                                            "kestrunectl: --settings %1 is a folder; name the settings file in it, "
                                            "such as %2.")
                    .arg(m_location.path, QDir(m_location.path).filePath(QString::fromUtf16(kSettingsFileName))),
                tryHelpHint());
            return CliOutcome::UsageError;
        }
        if (!QFileInfo::exists(m_location.path)) {
            m_messages.showMessage(
                (m_options.command == Command::Add
                     ? QCoreApplication::translate("CliRunner", "The settings file %1 does not exist yet; add creates it.")
                     : QCoreApplication::translate("CliRunner", "The settings file %1 does not exist."))
                    .arg(m_location.path));
        }
        return std::nullopt;
    }

    DrawerCommands& commands() { return m_core->commands(); }
    JsonLines* json() { return m_options.json ? &m_json : nullptr; }

    // --simulate-drawer: the drawer sits on the chosen model's ports.
    void wireSimulatedDrawer()
    {
        SimulatedDrawer* drawer = m_stack.simulatedDrawer();
        const DrawerModel* model = commands().selectedModel();
        if (drawer && model)
            drawer->wire({model->openAddr, model->closeValue, model->statusAddr, model->statusMask});
    }

    DrawerCheckCommands checks()
    {
        return DrawerCheckCommands(m_options, m_location.path, commands(), m_wait, m_out, m_messages, json());
    }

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
        if (!result.message.isEmpty() && m_options.json)
            m_json.write({{QStringLiteral("message"), result.message}});
        else if (!result.message.isEmpty())
            writeLine(m_out, result.message);
        return CliOutcome::Done;
    }

    // A drawer command run while stop signals are held back: one that a
    // stop signal cut short (or kept from running) says so, with --json as
    // the error object whose exit is that of the signal, which then ends the
    // program as the scope that holds it closes. "stopped_ms" says how long
    // a pulse cut short had run.
    CliOutcome reportStoppable(const CommandResult& result)
    {
        const int sig = StopSignalDeferral::stopSignal();
        if (result.ok() || (sig == 0 && !result.stopped()))
            return report(result);
        m_messages.show(result);
        const CliOutcome outcome = sig != 0 ? CliOutcome::Interrupted : CliOutcome::Refused;
        if (m_options.json) {
            QJsonObject json =
                errorJson(result.message, result.detail, sig != 0 ? kExitSignalBase + sig : exitStatus(outcome));
            if (result.stoppedAfter)
                json.insert(QStringLiteral("stopped_ms"), static_cast<qint64>(result.stoppedAfter->count()));
            m_json.write(json);
        }
        return outcome;
    }

    // --model: selected as a choice in the dialog's list selects it.
    bool selectModel()
    {
        if (!m_options.model)
            return true;
        const QString name = QString::fromStdString(*m_options.model);
        if (!m_list.selectText(name)) {
            m_messages.showMessage(
                QCoreApplication::translate("CliRunner", "No model named \"%1\" in %2.").arg(name, m_location.path),
                                   modelNameHint(name, m_list.items()));
            return false;
        }
        m_core->selectionChanged();
        return true;
    }

    // The property dialog's OK: refused without a name, for a Sleep over the
    // limit, with printer settings that cannot be used or with port fields
    // typed for a printer model, else the fields stored.
    bool storeOnOk(DrawerModel& record, const PropertyFields& fields)
    {
        if (const QString refusal = fieldsRefusal(record, fields); !refusal.isEmpty()) {
            m_messages.showMessage(refusal);
            return false;
        }
        DrawerModel stored = record;
        StoreFields(stored, fields);
        if (const QString problem = printerSettingsProblem(stored); !problem.isEmpty()) {
            m_messages.showMessage(problem);
            return false;
        }
        if (const QString unsaved = unsavedFieldsRefusal(stored, m_options.fields); !unsaved.isEmpty()) {
            m_messages.showMessage(unsaved);
            return false;
        }
        record = stored;
        return true;
    }

    CliOutcome runCommand()
    {
        switch (m_options.command) {
        case Command::List:
            if (m_options.json) {
                m_json.write(listJson(m_list.items()));
                return CliOutcome::Done;
            }
            for (const QString& name : m_list.items())
                writeLine(m_out, name);
            return CliOutcome::Done;
        case Command::Show:
            return show();
        case Command::Open: {
            // A stop signal cuts the pulse short, its close value (or line
            // drop) written at once; it is held back until that is said, and
            // then ends the program.
            const StopSignalDeferral deferStop;
            if (m_options.verify)
                return checks().verifyOpen();
            return reportStoppable(m_options.drawer == 1 ? commands().OnOpenDrawer1() : commands().OnOpenDrawer2());
        }
        case Command::Status:
            return status();
        case Command::OpenPort: {
            const StopSignalDeferral deferStop;
            return reportStoppable(commands().OnOpenPort());
        }
        case Command::Add:
            return report(m_core->addModel([this](DrawerModel& record) {
                return storeOnOk(record, addModeFields(m_options.name, m_options.fields));
            }));
        case Command::Set:
            return report(m_core->editCurrentModel([this](DrawerModel& record) {
                return storeOnOk(record, editModeFields(record, m_options.fields));
            }));
        case Command::Remove:
            return report(withNameHint(m_core->removeModel(QString::fromStdString(m_options.name)), m_options.name));
        case Command::Rename:
            return report(withNameHint(m_core->renameModel(QString::fromStdString(m_options.name),
                                                           QString::fromStdString(m_options.newName)),
                                       m_options.name));
        case Command::WaitClose:
            return checks().waitClose();
        case Command::Cycle:
            return checks().cycle();
        case Command::Check:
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
        if (m_options.json) {
            m_json.write(showJson(model->name, showLines(*model)));
            return CliOutcome::Done;
        }
        // The model's section as the settings file holds it: its name, then its keys.
        writeLine(m_out, u'[' + model->name + u']');
        for (const QString& line : showLines(*model))
            writeLine(m_out, line);
        return CliOutcome::Done;
    }

    // A refusal for a model name the file does not have, in any case: the
    // names that are close, and where to see them all.
    CommandResult withNameHint(CommandResult result, const std::string& given) const
    {
        const QString name = QString::fromStdString(given);
        const QStringList names = m_list.items();
        const bool known = std::any_of(names.cbegin(), names.cend(), [&](const QString& item) {
            return item.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!result.ok() && result.detail.isEmpty() && !known)
            result.detail = modelNameHint(name, names);
        return result;
    }

    // check: the findings, then a summary line; exit 1 unless clean.
    CliOutcome check()
    {
        const SettingsCheckReport found = checkSettingsFile(m_location.path, m_options.allowSystemPorts);
        const CliOutcome outcome = found.clean() ? CliOutcome::Done : CliOutcome::Refused;
        if (m_options.json) {
            QJsonObject json = found.toJson();
            json.insert(QStringLiteral("exit"), exitStatus(outcome));
            m_json.write(json);
        } else {
            for (const QString& line : found.textLines())
                writeLine(m_out, line);
        }
        return outcome;
    }

    CliOutcome scan()
    {
        if (m_options.json)
            return report(scanPrintersAsJson(m_stack.printers(), m_options.probe, m_json, m_messages));
        return report(scanPrinters(m_stack.printers(), m_options.probe, m_out, m_messages));
    }

    // The status as {"model": ..., "open": ...}, or as the line
    // "Status: Open (model "NAME")": the dialog's words in English in every
    // language, as the manual page gives the line to scripts. Read as
    // OnGetStatus reads it.
    CliOutcome status()
    {
        CommandResult refusal;
        const DrawerModel* model = commands().selectedModel(refusal);
        if (!model)
            return refuse(refusal);
        CommandResult failure;
        const std::optional<bool> open = commands().readStatus(*model, &failure);
        if (!open)
            return refuse(failure);
        if (m_options.json) {
            m_json.write(statusJson(model->name, *open));
        } else {
            writeLine(m_out, QString::fromUtf16(*open ? kStatusOpen : kStatusClose)
                                 + QStringLiteral(" (model \"%1\")").arg(model->name));
        }
        return CliOutcome::Done;
    }

    const CliOptions& m_options;
    const SettingsLocation m_location;
    QIODevice& m_out;
    QIODevice& m_err;
    ErrorMessages m_messages;
    PortStack& m_stack;
    JsonLines m_json;
    MonotonicWait m_wait;
    SortedModelList m_list;
    // Last, so it goes first: it stops port access while the ports still exist.
    std::unique_ptr<KestruneCore> m_core;
};

} // namespace

QString tryHelpHint() { return QCoreApplication::translate("CliRunner", "Try 'kestrunectl --help'."); }

int exitStatus(CliOutcome outcome)
{
    switch (outcome) {
    case CliOutcome::Done: return kExitDone;
    case CliOutcome::Refused: return kExitRefused;
    case CliOutcome::TimedOut: return kExitTimedOut;
    case CliOutcome::NotOpened: return kExitNotOpened;
    case CliOutcome::Interrupted: return kExitSignalBase + SIGINT;
    case CliOutcome::UsageError: return kExitUsage;
    }
    return kExitRefused;
}

CliOutcome runCommandLine(const CliOptions& options, QIODevice& out, QIODevice& err)
{
    PortStack stack(!options.realPorts(), options.simulate);
    return runCommandLine(options, out, err, stack);
}

CliOutcome runCommandLine(const CliOptions& options, QIODevice& out, QIODevice& err,
                          PortStack& stack)
{
    CliSession session(options, out, err, stack);
    return session.run();
}

} // namespace kestrune::cli
