#pragma once
// The core's messages on a terminal: each message on its own line of a text
// stream (standard error for kestrunectl), its detail on the next line.

#include "core/UserMessages.h"

class QIODevice;

namespace kestrune::cli {

class StreamMessages final : public UserMessages {
public:
    explicit StreamMessages(QIODevice& device) : m_device(device) {}

    void showMessage(const QString& text, const QString& detail = QString()) override;

private:
    QIODevice& m_device;
};

// Writes text and a line break to device, at once (the process may end by a
// signal right after).
void writeLine(QIODevice& device, const QString& text);

} // namespace kestrune::cli
