#pragma once
// The core as the programs use it: every result of the start-up load and the
// saves shown through a UserMessages, so tests can check the texts a user
// would see.

#include "FakeOutside.h"
#include "TempSettings.h"
#include "core/KestruneCore.h"
#include "core/UserMessages.h"
#include "model/ModelList.h"
#include "model/PropertyFields.h"

namespace kestrune::testing {

class ShowingCore final : public KestruneCore {
public:
    ShowingCore(PortAccess& ports, Wait& wait, ModelList& list, UserMessages& messages)
        : KestruneCore(ports, wait, list), m_messages(messages)
    {
    }

    bool loadModels(const QString& settingsPath) { return shown(KestruneCore::loadModels(settingsPath)); }
    bool editCurrentModel(const EditModel& edit) { return shown(KestruneCore::editCurrentModel(edit)); }
    bool addModel(const EditModel& edit) { return shown(KestruneCore::addModel(edit)); }

private:
    bool shown(const CommandResult& result) { return m_messages.show(result).ok(); }

    UserMessages& m_messages;
};

// A whole core on the simulated bus with a fake wait and recorded messages,
// as a test of loads and saves needs it.
struct CoreSession {
    CoreSession() : core(bus, wait, list, messages) {}
    SimulatedPortAccess bus;
    FakeWait wait;
    SortedModelList list;
    RecordingMessages messages;
    ShowingCore core;
};

// A CoreSession on a settings file made of the given bytes.
struct FileCoreSession : CoreSession {
    explicit FileCoreSession(const QByteArray& ini) : file(ini) {}
    bool load() { return core.loadModels(file.path()); }
    TempSettings file;
};

// The property dialog's stand-in: OK with these fields typed over the record.
inline KestruneCore::EditModel typedFields(const PropertyFields& fields)
{
    return [fields](DrawerModel& record) {
        StoreFields(record, fields);
        return true;
    };
}

} // namespace kestrune::testing
