#pragma once
// The core's messages on a terminal: each message on its own line of a text
// stream (standard error for kestrunectl), its detail on the next line.

#include "drawer/UserMessages.h"

class QIODevice;

namespace kestrune::cli {

class StreamMessages final : public UserMessages {
public:
    explicit StreamMessages(QIODevice& device) : m_device(device) {}

    void showMessage(const QString& text, const QString& detail = QString()) override;

    // How many messages were shown: a core handler that says something
    // instead of acting has refused.
    int count() const { return m_count; }

private:
    QIODevice& m_device;
    int m_count = 0;
};

// Writes text and a line break to device, at once (the process may end by a
// signal right after).
void writeLine(QIODevice& device, const QString& text);

} // namespace kestrune::cli
