#pragma once
// A settings file in a fresh temporary folder, written from bytes and read
// back as bytes.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace kestrune::testing {

class TempSettings {
public:
    explicit TempSettings(const QByteArray& bytes = QByteArray(), bool create = true)
    {
        if (create)
            write(bytes);
    }
    QString path() const { return m_dir.filePath(QStringLiteral("cashdrawer.ini")); }
    QString dir() const { return m_dir.path(); }
    void write(const QByteArray& bytes) const
    {
        QFile f(path());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    QByteArray bytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};

} // namespace kestrune::testing
