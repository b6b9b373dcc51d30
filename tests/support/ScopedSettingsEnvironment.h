#pragma once
// Tests that change what the process reads from its environment put it back
// afterwards: an environment variable, the legacy code page of the INI
// engine, the working folder.

#include "settings/ini/IniFile.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <optional>

namespace kestrune::testing {

// Sets (or, with nullopt, unsets) a variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<QByteArray>& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// The INI engine's legacy code page for the life of the object.
class ScopedLegacyEncoding {
public:
    explicit ScopedLegacyEncoding(const ini::LegacyEncoding& legacy) : m_old(ini::legacyEncoding())
    {
        ini::setLegacyEncoding(legacy);
    }
    ~ScopedLegacyEncoding() { ini::setLegacyEncoding(m_old); }
    ScopedLegacyEncoding(const ScopedLegacyEncoding&) = delete;
    ScopedLegacyEncoding& operator=(const ScopedLegacyEncoding&) = delete;

private:
    ini::LegacyEncoding m_old;
};

// Another working folder for the life of the object.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const QString& folder) : m_old(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~ScopedWorkingFolder() { QDir::setCurrent(m_old); }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    QString m_old;
};

} // namespace kestrune::testing
