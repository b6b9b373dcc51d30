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
//   ports/TimedSection       a pulse's timed path: Ctrl-Z, a reader gone or slow held off
//   ports/SimulatedDrawer    a drawer on the simulated bus that opens and closes
//   model/DrawerModel        one model, the ModelTable
//   model/ModelFields        the one table of a model's fields
//   model/ModelList          the sorted list of names the user chooses from
//   model/NumberText         numbers as text, by the file's and dialog's rules
//   model/PropertyFields     the property dialog's fields as text, and what typing is refused
//   model/SystemPorts        the ports no model may touch (DMA, timer, CMOS, PCI reset, ...)
//   model/CommandResult      what a command did, for the dialog or the terminal
//   settings/PrivateProfile  read/write one INI value, list sections (ini/ engine)
//   settings/CIni            values, flags, lists and sections of the settings file
//   settings/ModelSettings   loading and saving one model
//   settings/SettingsLocation where the settings file is; the line that says how it reads
//   settings/ini/CodePage    legacy code pages of files from Windows, and which one a run uses
//   drawer/DrawerCommands    lookup, pulse, status, Open Port sequence
//   drawer/printer/*         receipt-printer drawers: ESC/POS bytes, serial/USB/TCP
//                            links with deadlines, the simulated printer, scan
//   core/PortStack           the port and printer back ends (simulated or real), their
//                            records and trace
//   core/SettingsFileState   why the model list is empty (no file, no models, unreadable)
//   core/SettingsCheck       every value of the file that is not clean (kestrunectl check)
//   core/DrawerTest          pulse, then watch for "open"; wait for "closed"
//   core/CycleRun            many such cycles and their summary (CycleJson: as JSON)
//   core/CycleText           the checks in words, for kestrunectl and the drawer test window
//   core/OneModelCommands    the drawer commands for one model, apart from the window's list
//   core/ModelWrite          the file half of a save, for a worker thread
//   core/EventLog            the log of the checks, a JSON object a line
//   core/KestruneCore        this: the session that joins them

#include "core/ModelWrite.h"
#include "core/SettingsFileState.h"
#include "drawer/DrawerCommands.h"
#include "model/CommandResult.h"
#include "model/DrawerModel.h"
#include "model/ModelList.h"
#include "ports/PortAccess.h"
#include "ports/Wait.h"
#include "settings/CIni.h"
#include "settings/ini/CodePage.h"

#include <QList>

#include <functional>

namespace kestrune {

inline constexpr char16_t kSettingsPath[] = u"./cashdrawer.ini";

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
    CommandResult loadModels(const QString& settingsPath = QString::fromUtf16(kSettingsPath));
    // The same load without starting port access, for work that only reads
    // and edits settings (kestrunectl list, show, add, set): it succeeds on
    // any machine, and the drawer commands must not be used after it.
    CommandResult loadModelsWithoutPorts(const QString& settingsPath);

    // What the model list should say while it is empty (see
    // emptyListText); empty while it holds a model. Before any load, and
    // after a load that port access stopped, it says that.
    QString emptyListText() const;

    // Runs the property dialog (or its stand-in) on a model record: returns
    // true when the user pressed OK and the record holds the entered values.
    using EditModel = std::function<bool(DrawerModel& record)>;

    // Edits the current model and writes it under its own name. Done when
    // the model was saved; refused without a selected model or when the edit
    // was cancelled (with no message then); failed when the write failed.
    CommandResult editCurrentModel(const EditModel& edit);
    // Enters a new model into a copy of the selected one; when it is saved it
    // gets its own slot and its name joins the model list. Refused for a
    // name the file already has.
    CommandResult addModel(const EditModel& edit);

    // Writes the current model; with checkExists, refuses a name the file
    // already has.
    CommandResult saveCurrentModel(bool checkExists);

    // The model that Setting and the saves work on: a slot of the table,
    // null until the start-up load has set it. It stays on the last model
    // chosen while the selection designates none (a name typed over it).
    DrawerModel* currentModel() const { return m_current; }
    // After the user chose another entry of the model list: the selected
    // model becomes the current one. Nothing changes while the selection
    // designates no loaded model.
    void selectionChanged();

    // Add Model and Setting in two steps, for a property dialog that stays
    // open, with what was typed, until it is saved: the record the dialog
    // starts from, then the save of what was entered. Each save changes the
    // table and the list only once the file holds the model; a refused or
    // failed save changes nothing and the dialog can try again.
    //
    // Add Model starts from a copy of the selected model (an empty one when
    // none is selected): fields left empty keep its values.
    DrawerModel newModelStart() const;
    // Refused for a pulse over kMaxPulseMs and for a name the file already
    // has in any case, looked for under the file's lock (of two adds of one
    // name at once, exactly one is saved); failed when the write failed.
    // Once written, the model gets its own slot and its name joins the list;
    // when nothing was selected (the first model of an empty list) it
    // becomes the selection.
    CommandResult saveNewModel(const DrawerModel& model);
    // Setting edits the current model: nullptr (and the refusal) when there
    // is none.
    const DrawerModel* settingStart(CommandResult& refusal) const;
    // Writes the model under its own name; once written it replaces the
    // current model. Refused for a pulse over kMaxPulseMs.
    CommandResult saveSetting(const DrawerModel& model);

    // The same two saves in three steps, for a window that writes the file
    // on a worker thread and keeps answering meanwhile: the checks, which
    // give the refusal or the write to run (ModelWrite, on any thread);
    // then, once that write is done, its model applied to the table and the
    // list here, as the saves above do.
    CommandResult startSaveNewModel(const DrawerModel& model, ModelWrite& write) const;
    CommandResult startSaveSetting(const DrawerModel& model, ModelWrite& write) const;
    void applySavedModel(const ModelWrite& write);

    // Removes the model's section from the file (the first section of that
    // name in any case, with every line up to the next section, as Windows
    // deletes a section), then its slot and its entry in the model list; a
    // removed selection moves to the first model. Refused when the file has
    // no such section; failed when the file could not be written (nothing
    // changed then).
    CommandResult removeModel(const QString& name);
    // Renames the model's section in place (only its header line changes),
    // then its slot and its list entry, keeping the selection on it. Refused
    // when the file has no section oldName, when newName is empty, or when
    // another section already has newName in any case (a change of case of
    // the model itself is allowed). The file's names are looked at under
    // its lock: of two renames to one name at once, exactly one is done.
    CommandResult renameModel(const QString& oldName, const QString& newName);

    // The code pages the settings file's bytes read cleanly in (Big5, GBK,
    // Shift-JIS, 949; see settings/ini/CodePageGuess.h) while the code page
    // files are read in was only guessed from the locale and is none of
    // them; empty once a code page was chosen (--codepage,
    // KESTRUNE_CODEPAGE or readInCodePage) and for a file that reads in no
    // code page. Reads the file.
    QList<ini::CodePage> likelierCodePages() const;
    // Makes codePage the chosen code page of this run (every later read and
    // write of a settings file takes it, so text outside ASCII is saved in
    // it) and reads the models again: the list and the table as a fresh
    // load makes them, the selection kept on a model of the same name where
    // the file, read anew, still has one (a name in ASCII), else the first.
    // Done, with a message that says how to keep the choice for later runs
    // (--codepage, KESTRUNE_CODEPAGE).
    CommandResult readInCodePage(const ini::CodePage& codePage);

    // Lifts the refusal of system ports (model/SystemPorts) for this session:
    // at entry (the saves) and at use (OPEN, GET STATUS, GPIO set-up). For
    // kestrunectl --allow-system-ports; the dialog never sets it. An open
    // port of 0 stays refused ("not set up").
    void setAllowSystemPorts(bool allow);
    bool allowSystemPorts() const { return m_allowSystemPorts; }

    DrawerCommands& commands() { return m_commands; }
    ModelTable& table() { return m_table; }
    CIni& ini() { return m_ini; }
    ModelList& list() { return m_list; }
    bool ioInitialized() const { return m_portsStarted; }
    PortAccess& ports() { return m_ports; }

private:
    CommandResult saveModel(const DrawerModel& model, bool checkExists);
    // What a save refuses before it touches the file: a pulse over
    // kMaxPulseMs, a port no model may use.
    CommandResult saveRefusal(const DrawerModel& model) const;
    // Reads the sections into the table and the list in file order (with
    // printersOnly: only the models on a receipt printer) and selects the
    // first; returns how many sections the file has.
    qsizetype loadSections(bool printersOnly);
    CommandResult loadPrinterModelsOnly();
    // The section a name stands for (the first in any case), or empty.
    QString sectionNamed(const QString& name) const;
    // After the table changed: the selected model made current again; when
    // nothing is selected any more, the first model by name.
    void reselect();
    QString noSuchModelText(const QString& name) const;

    PortAccess& m_ports;
    ModelList& m_list;
    bool m_portsStarted = false;
    bool m_loaded = false;
    bool m_printersOnly = false;  // the last load took only receipt-printer models
    bool m_allowSystemPorts = false;
    SettingsFileState m_fileState;
    CIni m_ini;
    ModelTable m_table;
    DrawerModel* m_current = nullptr;  // a slot of m_table
    DrawerCommands m_commands;
};

} // namespace kestrune
