#pragma once
// The settings file's INI access: values of any length, yes/no flags,
// comma-separated lists, section names and a case-insensitive section test.
// Every operation goes to the file; nothing is cached here.

#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

#include <optional>

namespace kestrune {

class CIni {
public:
    virtual ~CIni() = default;

    void SetFile(const QString& path);
    const QString& file() const { return m_path; }

    // The value of key in section, whole; `def` (or "") when either is
    // missing. A null section or key stands for a missing name.
    QString ReadValue(const QString& section, const QString& key,
                      const std::optional<QString>& def = std::nullopt) const;
    bool ReadFlag(const QString& section, const QString& key) const;
    // Writes "1" or "0". Non-zero when written.
    int WriteFlag(const QString& section, const QString& key, bool flag);
    // The pieces of the value between commas, trimmed, empty ones dropped.
    void ReadList(const QString& section, const QString& key, QStringList& list) const;
    // The strings joined by ","; an empty list writes an empty value.
    int WriteList(const QString& section, const QString& key, const QStringList* list);
    // Writes one plain value. Non-zero when written.
    int WriteValue(const QString& section, const QString& key, const QString& value);
    // Writes several keys of one section in one replacement of the file, in
    // this order, so that a crash leaves either all of them or none.
    using KeyValues = QList<QPair<QString, QString>>;
    int WriteValues(const QString& section, const KeyValues& keyValues);

    // Deletes a section with all its lines, the first one of that name (any
    // case), as WritePrivateProfileString(section, NULL, NULL) does; renames
    // one in place (refused when another section has the new name in any
    // case). Each is one atomic replacement of the file. Non-zero when done;
    // else lastError says why.
    int RemoveSection(const QString& section);
    int RenameSection(const QString& oldName, const QString& newName);

    static QString flagText(bool flag);
    static QString listText(const QStringList& list);
    void ListSections(QStringList& list) const;
    // Whether a section of this name exists, comparing A-Z without regard to case.
    bool HasSection(const QString& name) const;

    // Why the last failed write failed (names the file), or empty.
    const QString& lastError() const { return m_lastError; }

    // Removes the blanks (space, tab, CR, LF) at both ends of s in place;
    // whether anything was removed.
    static bool TrimBlanks(QString& s);

private:
    QString m_path;
    QString m_lastError;
};

} // namespace kestrune
