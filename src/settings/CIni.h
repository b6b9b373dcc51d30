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

    // How a change that depends on the file's section names went. The names
    // are looked at under the file's lock, in the file as it is then, so of
    // two programs adding (or renaming to) one name at once, one changes the
    // file and the other finds the name taken.
    enum class SectionChange {
        Done,
        NameTaken,      // another section has the name in any case
        NoSuchSection,  // the section to change is not in the file
        Failed,         // the file could not be read or written; see lastError
    };

    // Deletes a section with all its lines, the first one of that name (any
    // case), as WritePrivateProfileString(section, NULL, NULL) does. One
    // atomic replacement of the file. Non-zero when done; else lastError
    // says why.
    int RemoveSection(const QString& section);
    // Renames the first section called oldName (any case) in place; refused
    // when another section has the new name in any case (*taken, when given,
    // receives that name; a change of case of the section itself is
    // allowed). One atomic replacement of the file.
    SectionChange RenameSection(const QString& oldName, const QString& newName, QString* taken = nullptr);
    // Adds the section with these keys, in this order, in one atomic
    // replacement of the file; refused when the file has a section of that
    // name in any case (*taken, when given, receives its name), which is
    // left as it was.
    SectionChange AddSection(const QString& section, const KeyValues& keyValues, QString* taken = nullptr);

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
