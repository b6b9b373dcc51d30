#include "core/ModelWrite.h"

#include "settings/ModelSettings.h"
#include "settings/SettingsLocation.h"

#include <QCoreApplication>

namespace kestrune {

ModelWrite::ModelWrite(const QString& settingsPath, DrawerModel model, Kind kind)
    : m_path(settingsPath), m_model(std::move(model)), m_kind(kind)
{
}

CommandResult ModelWrite::run() const
{
    // A CIni of its own: its last error belongs to this write alone.
    CIni ini;
    ini.SetFile(m_path);
    if (m_kind == Kind::NewModel && ini.HasSection(m_model.name))
        return CommandResult::refused(QCoreApplication::translate("KestruneCore", "The Model is existed!!"));
    QString folderError;  // the configuration folder is made by the first save
    if (!prepareSettingsFolder(m_path, &folderError) || !writeModel(ini, m_model)) {
        return CommandResult::failed(
            QCoreApplication::translate("KestruneCore", "The model \"%1\" could not be saved.").arg(m_model.name),
            folderError.isEmpty() ? ini.lastError() : folderError);
    }
    return CommandResult::done();
}

} // namespace kestrune
