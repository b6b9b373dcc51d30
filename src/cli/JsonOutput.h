#pragma once
// kestrunectl --json: one compact JSON object a line on standard output, the
// forms of the commands' answers, and the error object
// {"error": "...", "exit": N} that a failed command ends with.

#include "cli/StreamMessages.h"

#include <QJsonObject>
#include <QStringList>

class QIODevice;

namespace kestrune::cli {

// The object as one line, with its line break.
QByteArray jsonLine(const QJsonObject& object);

class JsonLines {
public:
    explicit JsonLines(QIODevice& out) : m_out(out) {}
    // Writes the line at once (the process may end by a signal right after).
    void write(const QJsonObject& object);
    // True once an object carrying "exit" went out: the command has said how
    // it ended, so no error object follows.
    bool saidExit() const { return m_saidExit; }

private:
    QIODevice& m_out;
    bool m_saidExit = false;
};

// {"error": text, "detail": detail (when there is one), "exit": N}
QJsonObject errorJson(const QString& text, const QString& detail, int exitStatus);
// {"models": [names in list order]}
QJsonObject listJson(const QStringList& names);
// {"model": name, "settings": {KEY: VALUE, ...}} from show's KEY=VALUE lines
QJsonObject showJson(const QString& model, const QStringList& keyValueLines);
// {"model": name, "open": true|false}
QJsonObject statusJson(const QString& model, bool open);

// The core's messages on the error stream, as always; the first one is
// kept for the JSON error object.
class ErrorMessages final : public UserMessages {
public:
    explicit ErrorMessages(QIODevice& err) : m_stream(err) {}
    void showMessage(const QString& text, const QString& detail = QString()) override;

    bool any() const { return m_any; }
    const QString& firstText() const { return m_text; }
    const QString& firstDetail() const { return m_detail; }

private:
    StreamMessages m_stream;
    bool m_any = false;
    QString m_text;
    QString m_detail;
};

} // namespace kestrune::cli
