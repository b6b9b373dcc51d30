#include "ports/LockFolder.h"

#include <QtGlobal>

namespace kestrune {

QString lockFolder()
{
    const QString named = qEnvironmentVariable(kLockFolderVariable);
    return named.isEmpty() ? QString::fromLatin1(kLockFolder) : named;
}

} // namespace kestrune
