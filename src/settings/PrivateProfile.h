#pragma once
// The three INI functions the settings layer is built on, with the contracts
// of the Windows private-profile functions they stand in for. Every call goes
// to the file: a read always sees the last write (an unchanged file is parsed
// once and the result reused), and every write replaces the file atomically.

#include <QString>

#include <cstdint>

namespace kestrune {

// Copies the value of `key` in `section` (or `def`, less its trailing
// spaces, when the section or key is missing) into buffer, cut to
// capacity - 1 characters and ended by a zero. Returns the number of
// characters copied without the zero (capacity - 1 when the value was cut).
// Names match without regard to case; a missing file has no sections.
std::uint32_t GetPrivateProfileStringW(const QString& section, const QString& key,
                                       const QString& def, char16_t* buffer,
                                       std::uint32_t capacity, const QString& path);

// Fills buffer with the names of all sections in file order, each ended by a
// zero, the run closed by one more zero. Returns the number of characters
// without the closing zero; capacity - 2 when the run was cut or filled the
// buffer exactly (as Windows does).
std::uint32_t GetPrivateProfileSectionNamesW(char16_t* buffer, std::uint32_t capacity,
                                             const QString& path);

// Sets key in section to value, creating the file, section and key where
// missing. Returns false when the file could not be written, and then puts a
// message naming the file and the reason into *error (when given).
bool WritePrivateProfileStringW(const QString& section, const QString& key, const QString& value,
                                const QString& path, QString* error = nullptr);

} // namespace kestrune
