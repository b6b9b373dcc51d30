#include "app/CPortMonitor.h"

#include "model/NumberText.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrune::app {
namespace {

constexpr int kMaxTraceLines = 5000;  // a long session must not eat memory

QString hex4(unsigned v)
{
    return QStringLiteral("0x%1").arg(v, 4, 16, QLatin1Char('0')).toUpper().replace(
        QStringLiteral("0X"), QStringLiteral("0x"));
}

} // namespace

CPortMonitor::CPortMonitor(SimulatedPortAccess& ports, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ports(ports)
{
    setWindowTitle(QStringLiteral("Kestrune port monitor (simulated)"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_trace = new QPlainTextEdit(this);
    m_trace->setReadOnly(true);
    m_trace->setMaximumBlockCount(kMaxTraceLines);
    m_trace->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_trace->setPlaceholderText(QStringLiteral("seconds  write|read  port  value  width"));

    m_port = new QLineEdit(this);
    m_port->setPlaceholderText(QStringLiteral("port, e.g. 48f"));
    m_port->setToolTip(QStringLiteral("A port in hexadecimal, or \"printer\" for the answer of the simulated "
                                      "receipt printers to a status query."));
    m_value = new QLineEdit(this);
    m_value->setPlaceholderText(QStringLiteral("byte, e.g. ff"));
    auto* set = new QPushButton(QStringLiteral("Set input byte"), this);
    auto* clear = new QPushButton(QStringLiteral("Clear trace"), this);
    m_inputs = new QLabel(this);
    m_inputs->setWordWrap(true);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Read port"), this));
    row->addWidget(m_port);
    row->addWidget(new QLabel(QStringLiteral("returns"), this));
    row->addWidget(m_value);
    row->addWidget(set);
    row->addStretch();
    row->addWidget(clear);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_trace);
    layout->addLayout(row);
    layout->addWidget(m_inputs);
    showInputs();
    resize(560, 320);

    connect(set, &QPushButton::clicked, this, &CPortMonitor::OnSetInput);
    connect(m_value, &QLineEdit::returnPressed, this, &CPortMonitor::OnSetInput);
    connect(clear, &QPushButton::clicked, m_trace, &QPlainTextEdit::clear);

    // Accesses are reported on the thread that made them; the view is
    // updated on the GUI thread, in order.
    m_ports.setObserver([this](const PortAccessRecord& r) {
        const QString line = formatTraceLine(r);
        QMetaObject::invokeMethod(this, [this, line] { appendLine(line); }, Qt::QueuedConnection);
    });
}

CPortMonitor::~CPortMonitor()
{
    m_ports.setObserver({});
    if (m_printer)
        m_printer->setObserver({});
}

void CPortMonitor::watchPrinter(SimulatedPrinter& printer)
{
    m_printer = &printer;
    m_port->setPlaceholderText(QStringLiteral("port, e.g. 48f, or printer"));
    m_trace->setPlaceholderText(m_trace->placeholderText() + QStringLiteral("\nseconds  send|recv  device  bytes"));
    m_printer->setObserver([this](const PrinterTrafficRecord& r) {
        const QString line = formatTraceLine(r);
        QMetaObject::invokeMethod(this, [this, line] { appendLine(line); }, Qt::QueuedConnection);
    });
    showInputs();
}

void CPortMonitor::appendLine(const QString& line)
{
    m_trace->appendPlainText(line);
}

bool CPortMonitor::OnSetInput()
{
    if (m_printer && m_port->text().trimmed().compare(QLatin1String("printer"), Qt::CaseInsensitive) == 0) {
        const auto value = scanHex(m_value->text());
        if (!value)
            return false;
        m_printer->setAnswer(static_cast<std::uint8_t>(*value));
        showInputs();
        return true;
    }
    const auto port = scanHex(m_port->text());
    const auto value = scanHex(m_value->text());
    if (!port || !value)
        return false;
    const auto p = static_cast<std::uint16_t>(*port);
    const auto v = static_cast<std::uint8_t>(*value);
    m_ports.setInputByte(p, v);
    const QString entry = QStringLiteral("%1 → 0x%2").arg(hex4(p)).arg(v, 2, 16, QLatin1Char('0'));
    m_setInputs.erase(std::remove_if(m_setInputs.begin(), m_setInputs.end(),
                                     [&](const QString& s) { return s.startsWith(hex4(p)); }),
                      m_setInputs.end());
    m_setInputs.append(entry);
    showInputs();
    return true;
}

void CPortMonitor::showInputs()
{
    QString text = QStringLiteral("Reads return 0xff unless set. Set: %1")
                       .arg(m_setInputs.isEmpty() ? QStringLiteral("none") : m_setInputs.join(QStringLiteral(", ")));
    if (m_printer) {
        text += QStringLiteral("\nPrinters answer a status query with 0x%1.")
                    .arg(m_printer->answer(), 2, 16, QLatin1Char('0'));
    }
    m_inputs->setText(text);
}

} // namespace kestrune::app
