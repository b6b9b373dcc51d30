#pragma once
// The process-wide store of parsed settings files. Many reads of a file that
// has not changed share one parse; a changed file is read and parsed again.

#include "settings/ini/FileIdentity.h"
#include "settings/ini/IniDocument.h"

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>

namespace kestrune::ini {

class IniCache {
public:
    static IniCache& instance();

    // The document held in the open regular file fd (st is its fstat), kept
    // under path. Reads the file only when its identity changed or its last
    // change is too recent to trust the time stamps, and parses it only when
    // the bytes differ. Returns null and sets *error (an errno value) when the
    // file cannot be read. legacy is what a file that is not UTF-8 reads in;
    // a document parsed with another one is parsed again.
    std::shared_ptr<const IniDocument> document(const QString& path, int fd,
                                                const struct stat& st,
                                                const LegacyEncoding& legacy, int* error);

    void clear();

private:
    struct Entry {
        FileIdentity identity;
        QByteArray bytes;
        std::shared_ptr<const IniDocument> doc;
        LegacyEncoding legacy;
        bool mustCompareBytes = true;
    };

    std::mutex m_mutex;
    QHash<QString, Entry> m_entries;
};

} // namespace kestrune::ini
