#pragma once
// The folder that holds this machine's Kestrune locks: the port bus lock and
// one lock per serial device. Only root and the port group may open files
// in it (the package makes it at boot, 0770 root:kestrune), so nobody else
// can take a lock and hold a member's command up.

#include <QString>

namespace kestrune {

// The variable that names another folder (tests, a second bus).
inline constexpr char kLockFolderVariable[] = "KESTRUNE_LOCK_DIR";
// Where the package makes it.
inline constexpr char kLockFolder[] = "/run/kestrune";

// KESTRUNE_LOCK_DIR when set and not empty, else kLockFolder. Not made here.
QString lockFolder();

} // namespace kestrune
