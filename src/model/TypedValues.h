#pragma once
// What a person may type into a model's number fields (the property dialog,
// kestrunectl add and set): a typing mistake in a port must never become a
// write to another port, so typed text is read strictly, unlike the
// settings file, which keeps the Windows rules (NumberText's settingNumber).
//
//   hexadecimal fields  1 to 4 hexadecimal digits, with or without 0x
//   decimal fields      digits only, within the field's range
//   the GPIO list       port,value pairs of such hexadecimal numbers
//
// Blanks around the text (and around the items of the list) are fine; an
// empty field is not checked here (it keeps the value it starts from).

#include "model/ModelFields.h"

#include <QString>

namespace kestrune {

// Why the text typed into the field is refused, naming the field, the text
// and what is allowed, e.g.
//   Open Address (openaddr): "48G" is not allowed; type 1 to 4 hexadecimal
//   digits (0 to FFFF), with or without 0x.
// Empty when the text is fine, and for fields that are not numbers.
QString typedValueRefusal(const ModelField& field, const QString& text);

} // namespace kestrune
