#include "core/KestruneCore.h"

#include "settings/ModelSettings.h"
#include "settings/SettingsLocation.h"
#include "settings/ini/IniFile.h"

namespace kestrune {

KestruneCore::KestruneCore(PortAccess& ports, Wait& wait, ModelList& list)
    : m_ports(ports), m_list(list), m_commands(m_table, list, ports, wait)
{
}

KestruneCore::~KestruneCore()
{
    if (m_bIoInit)
        m_ports.ShutdownWinIo();
}

CommandResult KestruneCore::LoadModels(const QString& settingsPath)
{
    m_ini.SetFile(settingsPath);
    m_bIoInit = m_ports.InitializeWinIo();
    if (!m_bIoInit)
        return CommandResult::failed(QString::fromUtf16(kIoInitializeFail), describe(m_ports.startFailure()));
    // One consistent view of the file for the whole load, read once.
    const ini::ReadSnapshot snapshot;
    QStringList names;
    m_ini.ListSections(names);
    for (int i = 0; i < names.size(); ++i) {
        m_list.addItem(names[i]);
        m_table.setLoaded(i, names[i], readModel(m_ini, names[i]));
    }
    m_list.selectPosition(0);
    g_pCurModel = m_table.slot(m_commands.FindSelectedModel());
    return CommandResult::done();
}

CommandResult KestruneCore::saveModel(const DrawerModel& model, bool checkExists)
{
    if (checkExists && m_ini.HasSection(model.name))
        return CommandResult::refused(QString::fromUtf16(kModelExisted));
    QString folderError;  // the configuration folder is made by the first save
    if (!prepareSettingsFolder(m_ini.file(), &folderError) || !writeModel(m_ini, model)) {
        return CommandResult::failed(QStringLiteral("The model \"%1\" could not be saved.").arg(model.name),
                                     folderError.isEmpty() ? m_ini.lastError() : folderError);
    }
    return CommandResult::done();
}

CommandResult KestruneCore::SaveCurrentModel(bool checkExists)
{
    if (!g_pCurModel)
        return CommandResult::refused(QString::fromUtf16(kNoModelSelected));
    return saveModel(*g_pCurModel, checkExists);
}

CommandResult KestruneCore::OnSetting(const EditModel& edit)
{
    if (!g_pCurModel || !m_commands.selectedModel())
        return CommandResult::refused(QString::fromUtf16(kNoModelSelected));
    if (!edit(*g_pCurModel))
        return CommandResult::refused(QString());  // cancelled: nothing to say
    return SaveCurrentModel(false);
}

CommandResult KestruneCore::OnAddModel(const EditModel& edit)
{
    // Fields left empty keep the selected model's values, so start from a
    // copy of it (or from an empty model when none is selected); the
    // selected model itself stays as it was.
    const DrawerModel* selected = m_commands.selectedModel();
    DrawerModel candidate = selected ? *selected : DrawerModel{};
    if (!edit(candidate))
        return CommandResult::refused(QString());  // cancelled: nothing to say
    CommandResult saved = saveModel(candidate, true);
    if (!saved)
        return saved;
    m_table.append(candidate);
    m_list.addItem(candidate.name);
    return saved;
}

} // namespace kestrune
