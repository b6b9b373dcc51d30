#include "cli/ModelFieldText.h"

#include "model/ModelFields.h"

namespace kestrune::cli {
namespace {

void typeInto(PropertyFields& f, const std::vector<FieldText>& texts)
{
    for (const FieldText& t : texts)
        f[QLatin1String(t.key)] = QString::fromStdString(t.text);
}

} // namespace

QStringList showLines(const DrawerModel& model)
{
    QStringList lines;
    for (const ModelField& field : modelFields()) {
        // The printer keys only where a save writes them: a port model
        // shows what it always did.
        if (field.use == FieldUse::Printer && !fieldApplies(field, model))
            continue;
        lines.append(fieldKey(field) + QLatin1Char('=') + savedText(field, model));
    }
    return lines;
}

PropertyFields addModeFields(const std::string& name, const std::vector<FieldText>& texts)
{
    PropertyFields f;
    f.name = QString::fromStdString(name);
    typeInto(f, texts);
    return f;
}

PropertyFields editModeFields(const DrawerModel& model, const std::vector<FieldText>& texts)
{
    PropertyFields f = FillFromModel(model);
    typeInto(f, texts);
    return f;
}

} // namespace kestrune::cli
