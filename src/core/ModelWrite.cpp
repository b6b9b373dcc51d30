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
    const auto failed = [this](const QString& why) {
        return CommandResult::failed(
            QCoreApplication::translate("KestruneCore", "The model \"%1\" could not be saved.").arg(m_model.name), why);
    };
    QString folderError;  // the configuration folder is made by the first save
    if (!prepareSettingsFolder(m_path, &folderError))
        return failed(folderError);
    if (m_kind == Kind::Setting)
        return writeModel(ini, m_model) ? CommandResult::done() : failed(ini.lastError());
    // The name is looked for under the file's lock, in the file as it is
    // then: of two adds of one name at once, the second finds the first's.
    QString taken;
    switch (addModel(ini, m_model, &taken)) {
    case CIni::SectionChange::Done:
        return CommandResult::done();
    case CIni::SectionChange::NameTaken:
        return CommandResult::refused(
            QCoreApplication::translate("KestruneCore", "The Model is existed!!"),
            QCoreApplication::translate("KestruneCore", "There is already a model named \"%1\": \"%2\" was not added.")
                .arg(taken, m_model.name));
    case CIni::SectionChange::NoSuchSection:
    case CIni::SectionChange::Failed:
        break;
    }
    return failed(ini.lastError());
}

} // namespace kestrune
