#pragma once
// The working state of the program without any window: port access, the
// settings file, the model table and the drawer commands. The main dialog and
// kestrunectl are thin layers over this.
//
// Map of the core, bottom up (each folder a library that uses only those
// above it in this list):
//   ports/PortAccess         four port operations; Linux and simulated back ends
//   ports/TracingPortAccess  a trace of every access over any back end (TraceFormat)
//   ports/Wait               the pulse's precise wait and stop-signal deferral
//   model/DrawerModel        one model, the ModelTable, g_pCurModel
//   model/ModelFields        the one table of a model's fields
//   model/ModelList          the sorted list of names the user chooses from
//   model/NumberText         numbers as text, by the file's and dialog's rules
//   model/PropertyFields     the property dialog's fields as text
//   model/CommandResult      what a command did, for the dialog or the terminal
//   settings/PrivateProfile  read/write one INI value, list sections (ini/ engine)
//   settings/CIni            values, flags, lists and sections of the settings file
//   settings/ModelSettings   loading and saving one model
//   drawer/DrawerCommands    lookup, pulse, status, Open Port sequence
//   drawer/printer/*         receipt-printer drawers: ESC/POS bytes, serial/USB/TCP
//                            links with deadlines, the simulated printer, scan
//   core/PortStack           the port and printer back ends (simulated or real, traced or not)
//   core/KestruneCore        this: the session that joins them

#include "drawer/DrawerCommands.h"
#include "model/CommandResult.h"
#include "model/DrawerModel.h"
#include "model/ModelList.h"
#include "ports/PortAccess.h"
#include "ports/Wait.h"
#include "settings/CIni.h"

#include <functional>

namespace kestrune {

inline constexpr char16_t kSettingsPath[] = u"./cashdrawer.ini";
inline constexpr char16_t kIoInitializeFail[] = u"IO initialize fail";
inline constexpr char16_t kModelExisted[] = u"The Model is existed!!";

class KestruneCore {
public:
    KestruneCore(PortAccess& ports, Wait& wait, ModelList& list);
    // Stops port access, if it was started.
    ~KestruneCore();
    KestruneCore(const KestruneCore&) = delete;
    KestruneCore& operator=(const KestruneCore&) = delete;

    // The start-up load: settings path, port access, every section into the
    // table and the model list, the first model by name selected and made
    // current. When port access failed, only the receipt-printer models are
    // loaded (they need no ports): done when those were all the models,
    // else failed with "IO initialize fail" (and why).
    CommandResult LoadModels(const QString& settingsPath = QString::fromUtf16(kSettingsPath));

    // Runs the property dialog (or its stand-in) on a model record: returns
    // true when the user pressed OK and the record holds the entered values.
    using EditModel = std::function<bool(DrawerModel& record)>;

    // Edits the current model and writes it under its own name. Done when
    // the model was saved; refused without a selected model or when the edit
    // was cancelled (with no message then); failed when the write failed.
    CommandResult OnSetting(const EditModel& edit);
    // Enters a new model into a copy of the selected one; when it is saved it
    // gets its own slot and its name joins the model list. Refused for a
    // name the file already has.
    CommandResult OnAddModel(const EditModel& edit);

    // Writes g_pCurModel's model; with checkExists, refuses a name the file
    // already has.
    CommandResult SaveCurrentModel(bool checkExists);

    DrawerCommands& commands() { return m_commands; }
    ModelTable& table() { return m_table; }
    CIni& ini() { return m_ini; }
    ModelList& list() { return m_list; }
    bool ioInitialized() const { return m_bIoInit; }
    PortAccess& ports() { return m_ports; }

private:
    CommandResult saveModel(const DrawerModel& model, bool checkExists);
    CommandResult loadPrinterModelsOnly();

    PortAccess& m_ports;
    ModelList& m_list;
    bool m_bIoInit = false;
    CIni m_ini;
    ModelTable m_table;
    DrawerCommands m_commands;
};

} // namespace kestrune
