#pragma once
// The property dialog's fields as text, and the rules by which they are shown
// from and stored into a model. The dialog and the command line both use
// these, so a value typed in either is read the same way.

#include "settings/DrawerModel.h"

#include <QString>

namespace kestrune {

inline constexpr char16_t kEnterModelName[] = u"Plese enter model name!!";

struct PropertyFields {
    QString name;
    bool gpio = false;
    QString openAddr;
    QString statusAddr;
    QString statusMask;
    QString open1;
    QString open2;
    QString close;
    QString sleep;
    QString gpioInit;

    bool operator==(const PropertyFields&) const = default;
};

// The fields as edit mode shows them: lower-case hex, the pulse length as
// signed decimal (always whole), the GPIO list joined by "," when the model
// uses GPIO and the drawer-2 value otherwise (the other one empty).
PropertyFields FillFromModel(const DrawerModel& model);

// The model name with white space removed at both ends.
QString trimModelName(const QString& text);

// Stores the fields into model: name (trimmed; the caller has checked it is
// not empty), GPIO flag, the hex fields and the pulse length (a field without
// a number leaves the model's value as it was), then the GPIO list when the
// box is ticked, the drawer-2 value when it is not.
void StoreFields(DrawerModel& model, const PropertyFields& fields);

// Replaces model.gpioInit with the items of text between commas, as typed;
// the list ends at the first empty item.
void StoreGpioList(DrawerModel& model, const QString& text);

} // namespace kestrune
