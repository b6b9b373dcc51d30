/*
 * Converts between stored drawer models and the KEY=VALUE texts of the command line. showLines()
 * prints a model, while addModeFields() and editModeFields() build the PropertyFields for a new or
 * a changed one. unsavedFieldsRefusal() compares typed fields with the stored model's kind and
 * words a refusal for those it does not use.
 */
#include "cli/ModelFieldText.h"

#include "model/ModelFields.h"
#include "model/PrinterSettings.h"

#include <QCoreApplication>

namespace kestrune::cli {
namespace {

// Texts are applied in order, so the last one wins when a key is given twice.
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
        if (field.use == FieldUse::Optional && !fieldApplies(field, model))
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
    // Filled from the model first and typed over afterwards, so fields that were not typed keep
    // their stored values.
    PropertyFields f = FillFromModel(model);
    typeInto(f, texts);
    return f;
}

QString unsavedFieldsRefusal(const DrawerModel& stored, const std::vector<FieldText>& typed)
{
    // Models that need ports are not checked here; an empty string means no refusal.
    if (!needsNoPorts(stored))
        return {};
    QStringList fields;
    bool portFieldsOnly = true;
    for (const FieldText& t : typed) {
        // A key that matches no field gives null and is passed over, so this check does not report
        // it.
        const ModelField* field = findModelField(QLatin1String(t.key));
        if (field && !servesKind(*field, stored)) {
            fields.append(QCoreApplication::translate("ModelFieldText", "%1 (%2)")
                              .arg(fieldTitle(*field), fieldKey(*field)));
            // Stays true only while every refused field is a ports-only one; a single other field
            // switches to the general message below.
            portFieldsOnly = portFieldsOnly && portsOnly(*field);
        }
    }
    if (fields.isEmpty())
        return {};
    // The printer wording explains why ports are not used, so it fits only a non-serial model with
    // nothing but port fields refused. A serial model, or a mixed list of fields, gets the message
    // that names the stored connection.
    if (isSerialModel(stored) || !portFieldsOnly) {
        return QCoreApplication::translate("ModelFieldText",
                                           "%1: not used by the model \"%2\" (connection=%3). Nothing was saved. "
                                           "To change the kind of drawer, give another connection as well.")
            .arg(fields.join(QCoreApplication::translate("ModelFieldText", ", ")), stored.name,
                 stored.connection.trimmed());
    }
    return QCoreApplication::translate("ModelFieldText",
                                       "%1: not used by the printer model \"%2\", whose drawer opens by the kick "
                                       "it sends to the printer. Nothing was saved. To drive ports instead, give "
                                       "connection=ports as well.")
        .arg(fields.join(QCoreApplication::translate("ModelFieldText", ", ")), stored.name);
}

} // namespace kestrune::cli
