#include "settings/ModelSettings.h"

#include "model/ModelFields.h"
#include "model/PrinterSettings.h"

namespace kestrune {

DrawerModel readModel(const CIni& ini, const QString& name)
{
    DrawerModel m;
    m.name = name;
    const QString marker = QString::fromUtf16(kOpen2AbsentMarker);
    // Flags first: they decide which of the other keys are read.
    for (const ModelField& field : modelFields()) {
        if (field.form == FieldForm::Flag)
            setFlagValue(field, m, ini.ReadFlag(name, fieldKey(field)));
    }
    for (const ModelField& field : modelFields()) {
        if (field.form == FieldForm::Flag || !fieldIsRead(field, m))
            continue;
        const QString& key = fieldKey(field);
        if (field.form == FieldForm::HexList) {
            ini.ReadList(name, key, listValue(field, m));
        } else if (field.fallbackKey && ini.ReadValue(name, key, marker) == marker) {
            copyFieldValue(m, field, fallbackField(field));
        } else if (field.use == FieldUse::Printer) {
            // An absent printer key keeps its default.
            const QString value = ini.ReadValue(name, key, marker);
            if (value != marker)
                storeNumberSetting(field, m, value);
        } else {
            storeNumberSetting(field, m, ini.ReadValue(name, key));
        }
    }
    // Printer models have their own defaults for some absent keys; the
    // connection is known only now.
    if (isPrinterModel(m)) {
        for (const ModelField& field : modelFields()) {
            if (field.printerDefault && ini.ReadValue(name, fieldKey(field), marker) == marker)
                storeNumberSetting(field, m, QString::fromLatin1(field.printerDefault));
        }
    }
    return m;
}

bool writeModel(CIni& ini, const DrawerModel& model)
{
    CIni::KeyValues keys;
    for (const ModelField& field : modelFields()) {
        if (fieldApplies(field, model))
            keys.append({fieldKey(field), savedText(field, model)});
    }
    return ini.WriteValues(model.name, keys) != 0;
}

} // namespace kestrune
