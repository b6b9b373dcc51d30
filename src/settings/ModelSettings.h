#pragma once
// The settings file's keys for one model: how each is read into a
// DrawerModel and in which order and form a save writes them.

#include "settings/CIni.h"
#include "model/DrawerModel.h"

namespace kestrune {

// Read when the "open2" key is absent, so that its absence can be told apart
// from an empty value.
inline constexpr char16_t kOpen2AbsentMarker[] = u"{63788286-AE30-4D6B-95DF-3B451C1C79F9}";

// Reads the section `name` into a model. "initGPIO" is read only for a GPIO
// model; a missing "open2" falls back to the "open1" value. The receipt-
// printer keys are optional: an absent one keeps its default, and a printer
// model without "statusmask" gets mask 04.
DrawerModel readModel(const CIni& ini, const QString& name);

// Writes the model to its own section, in the order GPIO, openaddr, open1,
// close, status, statusmask, sleep, then initGPIO (GPIO model) or open2, then
// the printer keys (connection, device, baud, flow, pulseoff, kick1, kick2,
// statusquery, statusinvert). A port model writes all of its own keys, so
// its section is what it always was; every other key is written only when
// the section would otherwise read back another value (a key left at what
// its absence reads as is not added). A printer model writes no port-only
// key. All in one replacement of the file, so the file holds either the
// whole old or the whole new model; with nothing to change the file is not
// touched. False when the write failed, with the reason in ini.lastError().
bool writeModel(CIni& ini, const DrawerModel& model);

// Writes the model as a new section, its keys as writeModel writes them
// where the file has no such section. The name is looked for under the
// file's lock (see CIni::AddSection): NameTaken, with the name as the file
// has it in *taken, when a section has it in any case; the file is then left
// as it was, whoever added that section a moment before.
CIni::SectionChange addModel(CIni& ini, const DrawerModel& model, QString* taken = nullptr);

} // namespace kestrune
