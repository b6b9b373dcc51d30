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
        } else if (field.use == FieldUse::Optional) {
            // An absent optional key keeps its default.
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

namespace {

// What the section of `name` reads as once it says it is a printer model:
// an absent key with a printer default (the status mask) reads as that.
DrawerModel readAsPrinterModel(const CIni& ini, const QString& name)
{
    DrawerModel m = readModel(ini, name);
    if (isPrinterModel(m))
        return m;
    const QString marker = QString::fromUtf16(kOpen2AbsentMarker);
    for (const ModelField& field : modelFields()) {
        if (field.printerDefault && ini.ReadValue(name, fieldKey(field), marker) == marker)
            storeNumberSetting(field, m, QString::fromLatin1(field.printerDefault));
    }
    return m;
}

// The keys a save writes for the model over onFile, what its section reads
// as now (see writeModel).
CIni::KeyValues keysToWrite(const DrawerModel& model, const DrawerModel& onFile)
{
    // A port model's own keys are all written, as they always were. Every
    // other key (all of a printer or serial model's, and the optional keys
    // of a port model) is written only where the file would otherwise read
    // back something else: a key left at what its absence reads as is not
    // added, and a model saved unchanged leaves its section as it was. A
    // printer or serial model never writes a key of another kind.
    const bool device = needsNoPorts(model);
    CIni::KeyValues keys;
    for (const ModelField& field : modelFields()) {
        if (device && !servesKind(field, model))
            continue;
        const bool optionalKey = field.use == FieldUse::Optional;
        if (!optionalKey && !fieldUseApplies(field, model))
            continue;  // the GPIO rule: initGPIO or open2
        const QString text = savedText(field, model);
        const bool ownPortKey = !device && !optionalKey;
        if (ownPortKey || text != savedText(field, onFile))
            keys.append({fieldKey(field), text});
    }
    return keys;
}

DrawerModel readOnFile(const CIni& ini, const DrawerModel& model)
{
    return isPrinterModel(model) ? readAsPrinterModel(ini, model.name) : readModel(ini, model.name);
}

} // namespace

bool writeModel(CIni& ini, const DrawerModel& model)
{
    const CIni::KeyValues keys = keysToWrite(model, readOnFile(ini, model));
    if (keys.isEmpty())
        return true;  // nothing to change: the file is not touched
    return ini.WriteValues(model.name, keys) != 0;
}

CIni::SectionChange addModel(CIni& ini, const DrawerModel& model, QString* taken)
{
    // Measured against a section that is not there (a CIni without a file
    // has none), as the section is when the file takes it.
    const CIni noFile;
    return ini.AddSection(model.name, keysToWrite(model, readOnFile(noFile, model)), taken);
}

} // namespace kestrune
