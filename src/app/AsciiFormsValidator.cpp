#include "app/AsciiFormsValidator.h"

#include "model/AsciiText.h"

namespace kestrune::app {

QValidator::State AsciiFormsValidator::validate(QString& input, int& pos) const
{
    // One character for one: the cursor stays where it was.
    Q_UNUSED(pos);
    input = withAsciiForms(input);
    return Acceptable;
}

} // namespace kestrune::app
