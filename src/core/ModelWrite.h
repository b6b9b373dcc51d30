#pragma once
// The file half of a model's save, apart from the core: its own copy of the
// settings file's path and of the model, so that a worker thread may run it
// while the window's thread keeps the core, its table and its list. Running
// it changes the file only (it waits up to the lock's bound for another
// program that holds the file); the table and the list follow when the
// core applies a write that was done (KestruneCore::applySavedModel).

#include "model/CommandResult.h"
#include "model/DrawerModel.h"
#include "settings/CIni.h"

namespace kestrune {

class ModelWrite {
public:
    enum class Kind { NewModel, Setting };

    ModelWrite() = default;
    ModelWrite(const QString& settingsPath, DrawerModel model, Kind kind);

    // Writes the model under its own name; a new model is refused for a
    // name the file already has in any case (looked for under the file's
    // lock, so that of two adds of one name at once exactly one is written;
    // the refusal names the model the file has). Any thread; the same
    // results as the core's saves.
    CommandResult run() const;

    const DrawerModel& model() const { return m_model; }
    Kind kind() const { return m_kind; }

private:
    QString m_path;
    DrawerModel m_model;
    Kind m_kind = Kind::Setting;
};

} // namespace kestrune
