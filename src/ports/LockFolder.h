#pragma once
// The folder that holds this machine's Kestrune locks: the port bus lock and
// one lock per serial device. Only root and the port group may open files
// in it (the package makes it at boot, 2770 root:kestrune), so nobody else
// can take a lock and hold a member's command up.

#include <QString>

namespace kestrune {

// The variable that names another folder (tests, a second bus).
inline constexpr char kLockFolderVariable[] = "KESTRUNE_LOCK_DIR";
// Where the package makes it.
inline constexpr char kLockFolder[] = "/run/kestrune";
// The group the package gives the programs, and so the lock folder.
inline constexpr char kPortGroup[] = "kestrune";

// KESTRUNE_LOCK_DIR when set and not empty, else kLockFolder. Not made here.
QString lockFolder();
// The file called name in lockFolder().
QString lockFolderFile(const QString& name);

// Whether this process may make the missing folder itself: only the
// built-in folder, and only as root. Its parent /run is root's alone, so
// nobody can have put anything in its place; a folder named by
// KESTRUNE_LOCK_DIR is never made (it may lie where anyone can write).
bool mayMakeLockFolder(const QString& folder);
// Makes the folder as the package's boot-time entry does: 2770 (the
// set-group-ID bit gives the files made in it its group), owned by root and
// the group called group. It stays 0700 (root's alone) where the
// group cannot be given: the machine has no such group (then no one but
// root may drive the ports), or this process has dropped the capability to
// give it (see makeMissingLockFolder). Once the package is installed its
// entry sets the mode and group of the folder that is there. 0 when made
// (or made meanwhile by another command), else the errno.
int makeLockFolder(const QString& folder, const char* group = kPortGroup);
// Makes the lock folder where it is missing and mayMakeLockFolder allows
// it. For the start of a program that will use the real ports, while it
// still holds its capabilities, so that root's folder is for the group too;
// a lock file made later finds the folder there.
void makeMissingLockFolder();

} // namespace kestrune
