#pragma once
// A settings file held as its lines. Reading follows the rules of the Windows
// private-profile functions; an edit changes only the lines it must, so that
// everything else (comments, spacing, line breaks, bytes that do not decode)
// goes back to the file exactly as it was read.

#include "settings/ini/IniEncoding.h"
#include "settings/ini/IniLine.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kestrune::ini {

// A name as a hash key that matches without regard to case, without making
// a folded copy for every lookup.
struct FoldedName {
    QString name;
    bool operator==(const FoldedName& other) const;
};
size_t qHash(const FoldedName& key, size_t seed = 0) noexcept;

class IniDocument {
public:
    // An empty file that does not exist yet: UTF-8, LF line breaks.
    IniDocument() = default;
    // The same, in the legacy code page when that was chosen.
    explicit IniDocument(const LegacyEncoding& legacy);

    // Parses the bytes of a file; a file that has no byte-order mark and is
    // not UTF-8 reads in the legacy code page (see detectEncoding).
    static IniDocument fromBytes(const QByteArray& bytes, const LegacyEncoding& legacy = {});

    TextEncoding encoding() const { return m_encoding.kind; }
    const FileEncoding& fileEncoding() const { return m_encoding; }

    // The value of key in the first section called section, or nothing.
    // Names are matched without regard to case and with their blanks trimmed.
    std::optional<QString> value(const QString& section, const QString& key) const;

    // Every section header in file order, duplicates included.
    QStringList sectionNames() const;
    // The name of the first section called name (any case, blanks trimmed)
    // as its header has it: the section setValue would write into. Nothing
    // when the document has none.
    std::optional<QString> sectionName(const QString& name) const;

    // Sets key in section to value (written as given, without quoting). On
    // refusal returns false and leaves the document unchanged; *why (when
    // given) then says what is wrong with the request.
    bool setValue(const QString& section, const QString& key, const QString& value,
                  QString* why = nullptr);

    // Deletes the first section called section (any case), as
    // WritePrivateProfileString(section, NULL, NULL) does: its header and
    // every line after it up to the next header (its keys, and the comments
    // and blank lines among and after them). Every other line stays as it
    // was. False, with *why, when there is no such section.
    bool removeSection(const QString& section, QString* why = nullptr);

    // Gives the first section called oldName (any case) the name newName:
    // only the name between "[" and "]" of its header line changes; blanks
    // before "[" and text after "]" stay. Refused (false, with *why) when
    // there is no such section, when another section is called newName (any
    // case; a change of case of the section itself is allowed; *taken, when
    // given, then receives that section's name), or when the name cannot be
    // written (see setValue).
    bool renameSection(const QString& oldName, const QString& newName, QString* why = nullptr,
                       QString* taken = nullptr);

    // Every section in file order, duplicates included, with its key lines
    // in file order (a key may appear twice: reading takes the first).
    struct Section {
        QString name;
        QList<IniLine> keys;
    };
    QList<Section> sections() const;

    // The file's bytes: byte-order mark and untouched lines as they were read.
    QByteArray toBytes() const;

private:
    struct Line {
        QByteArray content; // encoded, without the line break
        QByteArray ending;  // encoded line break, empty for a last line without one
        IniLine meaning;
    };

    qsizetype findSection(const QString& name) const; // header index or -1
    qsizetype sectionEnd(qsizetype header) const;     // index of the next header or size
    qsizetype findKey(qsizetype header, const QString& key) const;
    QByteArray newLineEnding() const;
    bool makeLine(const QString& text, Line* line) const;
    bool keepsKeySpelling(const Line& line) const;
    // Why text outside ASCII must not go into this file, or empty: the file
    // reads in a code page only guessed from the locale.
    QString guessedCodePageRefusal(const Line& line) const;
    bool insertLines(qsizetype header, qsizetype existing, Line newKey, Line newHeader,
                     QString* why);
    void indexSections();

    FileEncoding m_encoding;
    bool m_codePageChosen = false;  // the legacy code page was given, not guessed
    QByteArray m_byteOrderMark;
    QList<Line> m_lines;
    // Section name (matched without regard to case) -> line of its first
    // header, so that a lookup does not walk the file: a load of n models
    // stays linear in n.
    QHash<FoldedName, qsizetype> m_sectionIndex;
    QStringList m_sectionNames;  // every header in file order
};

} // namespace kestrune::ini
