/*
 * Builds the JSON objects for the commands' answers and writes them one to a line, noting whether
 * an exit status has been said. ErrorMessages passes messages on to the error stream and keeps the
 * first for the error object.
 */
#include "cli/JsonOutput.h"

#include <QFileDevice>
#include <QJsonArray>
#include <QJsonDocument>

namespace kestrune::cli {

QByteArray jsonLine(const QJsonObject& object)
{
    // Compact output escapes line breaks inside strings, so the only real one is the one added
    // here.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

void JsonLines::write(const QJsonObject& object)
{
    m_out.write(jsonLine(object));
    // QIODevice has no flush(), so a device that is not a file, such as a buffer, is just written
    // to.
    if (auto* file = qobject_cast<QFileDevice*>(&m_out))
        file->flush();
    m_saidExit = m_saidExit || object.contains(QStringLiteral("exit"));
}

QJsonObject errorJson(const QString& text, const QString& detail, int exitStatus)
{
    QJsonObject o{{QStringLiteral("error"), text}, {QStringLiteral("exit"), exitStatus}};
    if (!detail.isEmpty())
        o.insert(QStringLiteral("detail"), detail);
    return o;
}

QJsonObject listJson(const QStringList& names)
{
    return {{QStringLiteral("models"), QJsonArray::fromStringList(names)}};
}

QJsonObject showJson(const QString& model, const QStringList& keyValueLines)
{
    QJsonObject settings;
    for (const QString& line : keyValueLines) {
        // Split at the first "=", so a value may contain more of them: "A=b=c" gives key "A" and
        // value "b=c".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        settings.insert(line.left(eq), line.mid(eq + 1));
    }
    return {{QStringLiteral("model"), model}, {QStringLiteral("settings"), settings}};
}

QJsonObject statusJson(const QString& model, bool open)
{
    return {{QStringLiteral("model"), model}, {QStringLiteral("open"), open}};
}

void ErrorMessages::showMessage(const QString& text, const QString& detail)
{
    m_stream.showMessage(text, detail);
    if (!m_any) {
        m_any = true;
        m_text = text;
        m_detail = detail;
    }
}

} // namespace kestrune::cli
