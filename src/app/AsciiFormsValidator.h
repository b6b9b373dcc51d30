#pragma once
// A line edit's validator that shows what an input method types in full
// width (digits, letters, the comma, the ideographic space) in ASCII as soon
// as it is typed or pasted: "４８Ｆ" reads 48F on screen, as it is saved.
// It refuses nothing: what is allowed is for OK (or Set) to check.

#include <QValidator>

namespace kestrune::app {

class AsciiFormsValidator final : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace kestrune::app
