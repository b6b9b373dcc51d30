#include "core/KestruneCore.h"

#include "model/PrinterSettings.h"
#include "settings/ModelSettings.h"
#include "settings/ini/IniFile.h"

#include <vector>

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
        return loadPrinterModelsOnly();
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

CommandResult KestruneCore::loadPrinterModelsOnly()
{
    const CommandResult portsFailed =
        CommandResult::failed(QString::fromUtf16(kIoInitializeFail), describe(m_ports.startFailure()));
    const ini::ReadSnapshot snapshot;
    QStringList names;
    m_ini.ListSections(names);
    std::vector<DrawerModel> printers;
    for (const QString& name : std::as_const(names)) {
        DrawerModel m = readModel(m_ini, name);
        if (isPrinterModel(m))
            printers.push_back(std::move(m));
    }
    if (printers.empty())
        return portsFailed;
    // Slots and names-list entries stay paired in file order, as in a full load.
    for (int i = 0; i < static_cast<int>(printers.size()); ++i) {
        DrawerModel& m = printers[static_cast<std::size_t>(i)];
        m_list.addItem(m.name);
        m_table.setLoaded(i, m.name, m);
    }
    m_list.selectPosition(0);
    g_pCurModel = m_table.slot(m_commands.FindSelectedModel());
    if (printers.size() == static_cast<std::size_t>(names.size()))
        return CommandResult::done();
    return CommandResult::failed(portsFailed.message,
                                 portsFailed.detail +
                                     QStringLiteral(" Only the receipt-printer models were loaded: they need no "
                                                    "port access."));
}

CommandResult KestruneCore::saveModel(const DrawerModel& model, bool checkExists)
{
    if (checkExists && m_ini.HasSection(model.name))
        return CommandResult::refused(QString::fromUtf16(kModelExisted));
    if (!writeModel(m_ini, model)) {
        return CommandResult::failed(QStringLiteral("The model \"%1\" could not be saved.").arg(model.name),
                                     m_ini.lastError());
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
