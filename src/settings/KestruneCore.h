#pragma once
// The working state of the program without any window: port access, the
// settings file, the model table and the drawer commands. The main dialog and
// kestrunectl are thin layers over this.
//
// Map of the core:
//   drawer/PortAccess        four port operations; Linux and simulated back ends
//   drawer/Wait              the pulse's precise wait and stop-signal deferral
//   drawer/DrawerCommands    lookup, pulse, status, Open Port sequence
//   drawer/TracingPortAccess a trace of every access over any back end
//   settings/DrawerModel     one model, the ModelTable, g_pCurModel
//   settings/ModelList       the sorted list of names the user chooses from
//   settings/NumberText      numbers as text, by the file's and dialog's rules
//   settings/PrivateProfile  read/write one INI value, list sections (ini/ engine)
//   settings/CIni            values, flags, lists and sections of the settings file
//   settings/ModelSettings   the settings keys, loading and saving one model
//   settings/PropertyFields  the property dialog's fields as text
//   settings/SettingsLocation where the settings file is; the line that says how it reads
//   settings/ini/CodePage    legacy code pages of files from Windows, and which one a run uses

#include "drawer/DrawerCommands.h"
#include "drawer/PortAccess.h"
#include "drawer/UserMessages.h"
#include "drawer/Wait.h"
#include "settings/CIni.h"
#include "settings/DrawerModel.h"
#include "settings/ModelList.h"

#include <functional>

namespace kestrune {

inline constexpr char16_t kSettingsPath[] = u"./cashdrawer.ini";
inline constexpr char16_t kIoInitializeFail[] = u"IO initialize fail";
inline constexpr char16_t kModelExisted[] = u"The Model is existed!!";

class KestruneCore {
public:
    KestruneCore(PortAccess& ports, Wait& wait, ModelList& list, UserMessages& messages);
    // Stops port access, if it was started.
    ~KestruneCore();
    KestruneCore(const KestruneCore&) = delete;
    KestruneCore& operator=(const KestruneCore&) = delete;

    // The start-up load: settings path, port access, every section into the
    // table and the model list, the first model by name selected and made
    // current. False (after "IO initialize fail") when port access failed.
    bool LoadModels(const QString& settingsPath = QString::fromUtf16(kSettingsPath));

    // Runs the property dialog (or its stand-in) on a model record: returns
    // true when the user pressed OK and the record holds the entered values.
    using EditModel = std::function<bool(DrawerModel& record)>;

    // Edits the current model and writes it under its own name.
    // Returns true when the model was saved.
    bool OnSetting(const EditModel& edit);
    // Enters a new model into a copy of the selected one; when it is saved it
    // gets its own slot and its name joins the model list.
    bool OnAddModel(const EditModel& edit);

    // Writes g_pCurModel's model; with checkExists, refuses a name the file
    // already has. Returns whether the model was written.
    bool SaveCurrentModel(bool checkExists);

    DrawerCommands& commands() { return m_commands; }
    ModelTable& table() { return m_table; }
    CIni& ini() { return m_ini; }
    ModelList& list() { return m_list; }
    bool ioInitialized() const { return m_bIoInit; }
    PortAccess& ports() { return m_ports; }

private:
    bool saveModel(const DrawerModel& model, bool checkExists);

    PortAccess& m_ports;
    ModelList& m_list;
    UserMessages& m_messages;
    bool m_bIoInit = false;
    CIni m_ini;
    ModelTable m_table;
    DrawerCommands m_commands;
};

} // namespace kestrune
