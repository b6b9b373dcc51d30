#include "core/KestruneCore.h"

#include "model/PrinterSettings.h"
#include "model/PropertyFields.h"
#include "model/PulseLimit.h"
#include "model/SystemPorts.h"
#include "settings/ModelSettings.h"
#include "settings/SettingsLocation.h"
#include "settings/ini/IniFile.h"

#include <QCoreApplication>

namespace kestrune {
namespace {

QString ioInitializeFail()
{
    return QCoreApplication::translate("KestruneCore", "IO initialize fail");
}

} // namespace

KestruneCore::KestruneCore(PortAccess& ports, Wait& wait, ModelList& list)
    : m_ports(ports), m_list(list), m_commands(m_table, list, ports, wait)
{
}

KestruneCore::~KestruneCore()
{
    if (m_portsStarted)
        m_ports.stopAccess();
}

CommandResult KestruneCore::loadModels(const QString& settingsPath)
{
    m_ini.SetFile(settingsPath);
    m_portsStarted = m_ports.startAccess();
    if (!m_portsStarted)
        return loadPrinterModelsOnly();
    loadSections(false);
    return CommandResult::done();
}

CommandResult KestruneCore::loadModelsWithoutPorts(const QString& settingsPath)
{
    m_ini.SetFile(settingsPath);
    loadSections(false);
    return CommandResult::done();
}

qsizetype KestruneCore::loadSections(bool printersOnly)
{
    // One consistent view of the file for the whole load, read once.
    const ini::ReadSnapshot snapshot;
    QStringList names;
    m_ini.ListSections(names);
    // Why the list is empty matters only when it is: the file is looked at
    // again only then.
    m_fileState = names.isEmpty() ? settingsFileState(m_ini.file()) : SettingsFileState{};
    m_printersOnly = printersOnly;
    int slot = 0;
    for (const QString& name : std::as_const(names)) {
        DrawerModel model = readModel(m_ini, name);
        if (printersOnly && !needsNoPorts(model))
            continue;
        m_list.addItem(name);
        m_table.setLoaded(slot++, name, std::move(model));
    }
    // A load that port access stopped before any model counts as none, and
    // leaves the current model unset.
    m_loaded = !printersOnly || slot > 0;
    if (!m_loaded)
        return names.size();
    m_list.selectPosition(0);
    m_current = m_table.slot(m_commands.selectedIndex());
    return names.size();
}

QString KestruneCore::emptyListText() const
{
    if (m_list.count() > 0)
        return QString();
    if (!m_loaded) {
        return m_ini.file().isEmpty()
                   ? QString()
                   : QCoreApplication::translate("KestruneCore", "no models loaded: %1").arg(ioInitializeFail());
    }
    return kestrune::emptyListText(m_ini.file(), m_fileState);
}

CommandResult KestruneCore::loadPrinterModelsOnly()
{
    const CommandResult portsFailed = CommandResult::failed(ioInitializeFail(), describe(m_ports.startFailure()));
    const qsizetype sections = loadSections(true);
    if (m_list.count() == 0)
        return portsFailed;
    if (m_list.count() == sections)
        return CommandResult::done();
    return CommandResult::failed(portsFailed.message,
                                 QCoreApplication::translate("KestruneCore",
                                                             "%1 Only the receipt-printer models were loaded: they "
                                                             "need no port access.")
                                     .arg(portsFailed.detail));
}

CommandResult KestruneCore::saveRefusal(const DrawerModel& model) const
{
    if (!pulseWithinLimit(model.sleepMs))
        return CommandResult::refused(sleepOutOfRangeText(model.sleepMs));
    if (const auto ports = modelPortProblem(model, PortUse::All, m_allowSystemPorts)) {
        // Not set up (open port 0) and port FFFF are nothing the switch lifts.
        return CommandResult::refused(
            ports->message,
            !ports->systemPort
                ? QString()
                : QCoreApplication::translate("KestruneCore", "Nothing was saved. Only for a board that really "
                                                              "needs this port: kestrunectl --allow-system-ports "
                                                              "lifts the check for one command."));
    }
    return CommandResult::done();
}

CommandResult KestruneCore::saveModel(const DrawerModel& model, bool checkExists)
{
    if (CommandResult refusal = saveRefusal(model); !refusal)
        return refusal;
    return ModelWrite(m_ini.file(), model, checkExists ? ModelWrite::Kind::NewModel : ModelWrite::Kind::Setting)
        .run();
}

CommandResult KestruneCore::saveCurrentModel(bool checkExists)
{
    if (!m_current)
        return CommandResult::refused(noModelSelectedText());
    return saveModel(*m_current, checkExists);
}

const DrawerModel* KestruneCore::settingStart(CommandResult& refusal) const
{
    if (!m_current || !m_commands.selectedModel()) {
        refusal = CommandResult::refused(noModelSelectedText());
        return nullptr;
    }
    return m_current;
}

CommandResult KestruneCore::saveSetting(const DrawerModel& model)
{
    ModelWrite write;
    if (CommandResult refusal = startSaveSetting(model, write); !refusal)
        return refusal;
    CommandResult saved = write.run();
    if (saved)
        *m_current = model;
    return saved;
}

CommandResult KestruneCore::startSaveSetting(const DrawerModel& model, ModelWrite& write) const
{
    CommandResult refusal;
    if (!settingStart(refusal))
        return refusal;
    if (refusal = saveRefusal(model); !refusal)
        return refusal;
    write = ModelWrite(m_ini.file(), model, ModelWrite::Kind::Setting);
    return CommandResult::done();
}

CommandResult KestruneCore::editCurrentModel(const EditModel& edit)
{
    CommandResult refusal;
    const DrawerModel* current = settingStart(refusal);
    if (!current)
        return refusal;
    DrawerModel edited = *current;
    if (!edit(edited))
        return CommandResult::refused(QString());  // cancelled: nothing to say
    return saveSetting(edited);
}

DrawerModel KestruneCore::newModelStart() const
{
    // The selected model itself stays as it was: the dialog works on a copy.
    const DrawerModel* selected = m_commands.selectedModel();
    return selected ? *selected : DrawerModel{};
}

CommandResult KestruneCore::saveNewModel(const DrawerModel& model)
{
    ModelWrite write;
    if (CommandResult refusal = startSaveNewModel(model, write); !refusal)
        return refusal;
    CommandResult saved = write.run();
    if (saved)
        applySavedModel(write);
    return saved;
}

CommandResult KestruneCore::startSaveNewModel(const DrawerModel& model, ModelWrite& write) const
{
    if (CommandResult refusal = saveRefusal(model); !refusal)
        return refusal;
    write = ModelWrite(m_ini.file(), model, ModelWrite::Kind::NewModel);
    return CommandResult::done();
}

void KestruneCore::applySavedModel(const ModelWrite& write)
{
    const DrawerModel& model = write.model();
    if (write.kind() == ModelWrite::Kind::Setting) {
        // The model edited: the current one, unless another model became
        // current while the file was written; then the slot of its name.
        DrawerModel* slot = m_current;
        if (!slot || slot->name != model.name) {
            if (DrawerModel* named = m_table.slot(m_table.indexOfName(model.name)))
                slot = named;
        }
        if (slot)
            *slot = model;
        return;
    }
    const bool noneSelected = !m_list.selectedText();
    m_table.append(model);
    m_list.addItem(model.name);
    if (noneSelected) {
        // The first model of an empty list: select it, so OPEN and Setting
        // work on it straight away.
        m_list.selectPosition(static_cast<int>(m_list.items().indexOf(model.name)));
        selectionChanged();
    }
}

CommandResult KestruneCore::addModel(const EditModel& edit)
{
    DrawerModel candidate = newModelStart();
    if (!edit(candidate))
        return CommandResult::refused(QString());  // cancelled: nothing to say
    return saveNewModel(candidate);
}

void KestruneCore::setAllowSystemPorts(bool allow)
{
    m_allowSystemPorts = allow;
    m_commands.setAllowSystemPorts(allow);
}

QString KestruneCore::sectionNamed(const QString& name) const
{
    QStringList sections;
    m_ini.ListSections(sections);
    for (const QString& section : std::as_const(sections)) {
        if (section.compare(name, Qt::CaseInsensitive) == 0)
            return section;
    }
    return QString();
}

void KestruneCore::selectionChanged()
{
    // With no loaded model selected, keep the pointer on a real slot rather
    // than past the table.
    if (DrawerModel* m = m_commands.selectedModel())
        m_current = m;
}

void KestruneCore::reselect()
{
    if (!m_list.selectedText())
        m_list.selectPosition(0);
    selectionChanged();
    // With no model left, the pointer rests on the spare slot, as after a
    // load of an empty file.
    if (!m_commands.selectedModel())
        m_current = m_table.slot(0);
}

CommandResult KestruneCore::removeModel(const QString& name)
{
    const QString section = sectionNamed(name);
    if (section.isEmpty())
        return CommandResult::refused(noSuchModelText(name));
    if (!m_ini.RemoveSection(section)) {
        return CommandResult::failed(
            QCoreApplication::translate("KestruneCore", "The model \"%1\" could not be removed.").arg(section),
            m_ini.lastError());
    }
    // Slots move down: the current-model pointer is set again below.
    m_current = nullptr;
    m_table.remove(m_table.indexOfName(section));
    m_list.removeItem(section);
    reselect();
    return CommandResult::done(QCoreApplication::translate("KestruneCore", "The model \"%1\" was removed.").arg(section));
}

CommandResult KestruneCore::renameModel(const QString& oldName, const QString& newName)
{
    const QString section = sectionNamed(oldName);
    if (section.isEmpty())
        return CommandResult::refused(noSuchModelText(oldName));
    const QString name = trimModelName(newName);
    if (name.isEmpty())
        return CommandResult::refused(enterModelNameText());
    // The new name is looked for under the file's lock, in the file as it
    // is then: of two renames (or an add and a rename) to one name at once,
    // the second finds the first's.
    QString taken;
    switch (m_ini.RenameSection(section, name, &taken)) {
    case CIni::SectionChange::Done:
        break;
    case CIni::SectionChange::NameTaken:
        return CommandResult::refused(
            QCoreApplication::translate("KestruneCore",
                                        "There is already a model named \"%1\": \"%2\" was not renamed.")
                .arg(taken, section));
    case CIni::SectionChange::NoSuchSection:
        return CommandResult::refused(noSuchModelText(oldName));
    case CIni::SectionChange::Failed:
        return CommandResult::failed(
            QCoreApplication::translate("KestruneCore", "The model \"%1\" could not be renamed.").arg(section),
            m_ini.lastError());
    }
    const bool wasSelected = m_list.selectedText() == section;
    m_table.rename(m_table.indexOfName(section), name);
    m_list.removeItem(section);
    m_list.addItem(name);
    if (wasSelected)
        m_list.selectPosition(static_cast<int>(m_list.items().indexOf(name)));
    reselect();
    return CommandResult::done(
        QCoreApplication::translate("KestruneCore", "The model \"%1\" was renamed to \"%2\".").arg(section, name));
}

QList<ini::CodePage> KestruneCore::likelierCodePages() const
{
    const ini::LegacyEncoding legacy = ini::legacyEncoding();
    if (legacy.chosen || m_ini.file().isEmpty())
        return {};
    return likelyCodePages(m_ini.file(), {legacy.codePage, ini::CodePageSource::Locale, QString()});
}

CommandResult KestruneCore::readInCodePage(const ini::CodePage& codePage)
{
    const std::optional<QString> selected = m_list.selectedText();
    ini::setLegacyEncoding({codePage, true});
    // The names read before may not be names at all in the new code page:
    // the list and the table start again, as at the start-up load.
    m_current = nullptr;
    for (const QString& item : m_list.items())
        m_list.removeItem(item);
    m_table = ModelTable();
    loadSections(m_printersOnly);
    if (selected) {
        if (const qsizetype at = m_list.items().indexOf(*selected); at >= 0) {
            m_list.selectPosition(static_cast<int>(at));
            selectionChanged();
        }
    }
    return CommandResult::done(
        QCoreApplication::translate("KestruneCore",
                                    "The settings file is read as %1 for the rest of this run. To keep this, "
                                    "start with --codepage %2 or set KESTRUNE_CODEPAGE=%2.")
            .arg(codePage.title(), codePage.name()));
}

QString KestruneCore::noSuchModelText(const QString& name) const
{
    return QCoreApplication::translate("KestruneCore", "No model named \"%1\" in %2.").arg(name, m_ini.file());
}

} // namespace kestrune
