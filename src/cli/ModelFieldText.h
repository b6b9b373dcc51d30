#pragma once
// Models as kestrunectl shows and edits them: the KEY=VALUE lines of `show`
// and the property dialog fields that `add` and `set` type into.

#include "cli/CliArguments.h"
#include "model/DrawerModel.h"
#include "model/PropertyFields.h"

#include <QStringList>

#include <vector>

namespace kestrune::cli {

// One line per field of the model field table, in the forms a save writes
// them. Fields that a save leaves out for this model (open2 of a GPIO model,
// initGPIO of one without) are shown all the same; the receipt-printer keys
// follow, for a printer model (and any a port model has changed).
QStringList showLines(const DrawerModel& model);

// The property dialog in add mode: every field empty, every box clear, then
// NAME and the given texts typed in. Empty fields keep the values of the
// record the core hands over, a copy of the selected model.
PropertyFields addModeFields(const std::string& name, const std::vector<FieldText>& texts);

// The property dialog in edit mode: the fields show the model (so the GPIO
// box and list stay as they are unless given), then the given texts replace
// what is shown. The name is the model's own; edit mode cannot change it.
PropertyFields editModeFields(const DrawerModel& model, const std::vector<FieldText>& texts);

// Why a save must refuse fields typed on the command line that it would
// leave out of the file, or an empty string: a port field (open address,
// values, status port, GPIO) given for what is, once stored, a printer
// model. Saving without it and exiting 0 would report a change that never
// happened. (A GPIO model's drawer-2 value is the dialog's rule: the box
// decides which of the two the shared field holds, so it is not refused.)
QString unsavedFieldsRefusal(const DrawerModel& stored, const std::vector<FieldText>& typed);

} // namespace kestrune::cli
