#pragma once
// Which section names, key names and values a settings file can hold. A
// request that breaks these rules is refused: written anyway it would read
// back as something else or break the lines around it.

#include <QString>

namespace kestrune::ini {

// Each returns an empty string when the text is fine, else the reason.
QString checkSectionName(const QString& name);
QString checkKeyName(const QString& name);
QString checkValue(const QString& value);

} // namespace kestrune::ini
