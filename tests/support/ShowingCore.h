#pragma once
// The core as the programs use it: every result of the start-up load and the
// saves shown through a UserMessages, so tests can check the texts a user
// would see.

#include "core/KestruneCore.h"
#include "core/UserMessages.h"

namespace kestrune::testing {

class ShowingCore final : public KestruneCore {
public:
    ShowingCore(PortAccess& ports, Wait& wait, ModelList& list, UserMessages& messages)
        : KestruneCore(ports, wait, list), m_messages(messages)
    {
    }

    bool LoadModels(const QString& settingsPath) { return shown(KestruneCore::LoadModels(settingsPath)); }
    bool OnSetting(const EditModel& edit) { return shown(KestruneCore::OnSetting(edit)); }
    bool OnAddModel(const EditModel& edit) { return shown(KestruneCore::OnAddModel(edit)); }

private:
    bool shown(const CommandResult& result) { return m_messages.show(result).ok(); }

    UserMessages& m_messages;
};

} // namespace kestrune::testing
