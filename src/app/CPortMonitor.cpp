/*
 * Shows port and printer traffic as text lines, draws pulses in a strip and, on a simulated bus,
 * lets the user choose what reads return. Observers may be told on another thread, so each one
 * posts a copy of its record to the window through a queued call, and the widgets and state change
 * only there. Pulse begin and end notices take the same route and bracket the records that reach
 * the strip. A null m_inputs makes the window read-only: the input widgets are then not built, and
 * the methods that need them return early or are not reached. Printer support is added later by
 * watchPrinters, which extends the layout the constructor made.
 */
#include "app/CPortMonitor.h"

#include "app/AsciiFormsValidator.h"
#include "app/PulseStrip.h"
#include "model/AsciiText.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace kestrune::app {
namespace {

constexpr int kMaxTraceLines = 5000;  // a long session must not eat memory

// Upper-cases the digits but keeps the prefix in lower case: 0x48f is padded to "0x048f", becomes
// "0X048F" and ends as "0x048F". The fixed four digits matter to OnSetInput, which finds a port's
// entry by this text.
QString hex4(unsigned v)
{
    return QStringLiteral("0x%1").arg(v, 4, 16, QLatin1Char('0')).toUpper().replace(
        QStringLiteral("0X"), QStringLiteral("0x"));
}

// A field at least as wide as its placeholder, whose text says what to
// type: a layout never squeezes it into showing half of it.
void fitPlaceholder(QLineEdit* edit)
{
    const QMargins text = edit->textMargins();
    constexpr int kFrameAndMargins = 12;  // the frame and the style's own margins, both sides
    // Measured from the placeholder of this moment, so call it again after changing that text, as
    // watchPrinters does for the port field.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(edit->placeholderText()) + text.left() + text.right()
                          + kFrameAndMargins);
}

} // namespace

CPortMonitor::CPortMonitor(TracingPortAccess& records, SimulatedPortAccess* inputs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_records(records), m_inputs(inputs)
{
    setWindowTitle(readOnly() ? tr("Kestrune port monitor (real ports, read-only)")
                              : tr("Kestrune port monitor (simulated)"));
    setAttribute(Qt::WA_DeleteOnClose, false);  // closed is hidden: the menu reopens it

    m_strip = new PulseStrip(this);

    m_trace = new QPlainTextEdit(this);
    m_trace->setReadOnly(true);
    // At the limit each new line pushes the oldest one off the top.
    m_trace->setMaximumBlockCount(kMaxTraceLines);
    m_trace->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_trace->setPlaceholderText(tr("seconds  write|read  port  value  width"));

    auto* clear = new QPushButton(tr("Clear trace"), this);
    connect(clear, &QPushButton::clicked, m_trace, &QPlainTextEdit::clear);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_strip);
    layout->addWidget(m_trace, 1);
    if (readOnly()) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(tr("Real ports: what was written and read, and when."), this));
        row->addStretch();
        row->addWidget(clear);
        layout->addLayout(row);
    } else {
        auto* row = new QHBoxLayout;
        row->addWidget(makeInputRow(), 1);
        row->addWidget(clear, 0, Qt::AlignTop);
        layout->addLayout(row);
        // showInputs writes to this label without a check, so the label must exist before the
        // first call. A read-only monitor has no such label.
        m_setList = new QLabel(this);
        m_setList->setWordWrap(true);
        layout->addWidget(m_setList);
        showInputs();
    }
    resize(560, 420);

    // Accesses are reported on the thread that made them (the worker that
    // runs a pulse); the view is updated on the window's thread, in order.
    QPointer<CPortMonitor> self(this);
    // The record is captured by value because the queued call runs after the observer has
    // returned. The inner test of self covers a window destroyed while the call was waiting.
    m_observer = m_records.addObserver([self](const PortAccessRecord& r) {
        QMetaObject::invokeMethod(
            self, [self, r] { if (self) self->onRecord(r); }, Qt::QueuedConnection);
    });
}

CPortMonitor::~CPortMonitor()
{
    // Both recorders are used here, so they must outlive the window.
    m_records.removeObserver(m_observer);
    if (m_printerRecords)
        m_printerRecords->removeObserver(m_printerObserver);
}

void CPortMonitor::watchPrinters(TracingPrinterLinks& traffic, SimulatedPrinter* answers)
{
    m_printerRecords = &traffic;
    // Null on real ports even if the caller passes printers, so a test of m_answers alone also
    // tells that inputs may be set.
    m_answers = readOnly() ? nullptr : answers;
    m_trace->setPlaceholderText(m_trace->placeholderText() + tr("\nseconds  send|recv  device  bytes"));
    QPointer<CPortMonitor> self(this);
    m_printerObserver = traffic.addObserver([self](const PrinterTrafficRecord& r) {
        QMetaObject::invokeMethod(
            self, [self, r] { if (self) self->onPrinterRecord(r); }, Qt::QueuedConnection);
    });
    if (m_answers) {
        m_port->setPlaceholderText(tr("port, e.g. 48f, or printer"));
        fitPlaceholder(m_port);
        m_port->setToolTip(tr("A port in hexadecimal, or \"printer\" for the answer of the simulated "
                              "receipt printers to a status query."));
        // Needs m_answers, whose current lines give the boxes their first state. The row goes
        // directly above the list of set inputs and stays hidden until setSerialModel(true).
        if (!m_serialRow) {
            m_serialRow = makeSerialRow();
            static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(m_setList), m_serialRow);
            m_serialRow->hide();
        }
        showInputs();
    }
}

QWidget* CPortMonitor::makeSerialRow()
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(tr("Serial lines that read high:"), box));
    const ModemLineSet high = m_answers->inputLines();
    for (const ModemLine line : {ModemLine::Ri, ModemLine::Dsr, ModemLine::Cts, ModemLine::Dcd}) {
        auto* check = new QCheckBox(QString::fromLatin1(modemLineName(line)).toUpper(), box);
        // Set before the signal is connected. Otherwise, with RI and CTS high, ticking CTS would
        // run onInputLinesToggled while only RI and DSR are in the list, and the simulator would
        // lose CTS.
        check->setChecked((high & lineBit(line)) != 0);
        connect(check, &QCheckBox::toggled, this, &CPortMonitor::onInputLinesToggled);
        row->addWidget(check);
        m_inputLineBoxes.emplace_back(line, check);
    }
    row->addStretch();
    m_lineStates = new QLabel(box);
    m_lineStates->setToolTip(tr("DTR and RTS as a command last set them, and the lines the last status read "
                                "found high (the simulated drawer's switch included)."));
    row->addWidget(m_lineStates);
    showLineStates();
    return box;
}

// Has no effect before watchPrinters has built the row. The text is refreshed after the visibility
// changes, because showInputs asks serialLinesShown whether to add the serial line.
void CPortMonitor::setSerialModel(bool serial)
{
    if (!m_serialRow)
        return;
    m_serialRow->setVisible(serial);
    showInputs();
}

bool CPortMonitor::serialLinesShown() const
{
    // isVisibleTo ignores whether the window itself is open, so the answer is also right while the
    // monitor is closed.
    return m_serialRow && m_serialRow->isVisibleTo(this);
}

QCheckBox* CPortMonitor::inputLineBox(ModemLine line) const
{
    for (const auto& [l, check] : m_inputLineBoxes) {
        if (l == line)
            return check;
    }
    return nullptr;
}

void CPortMonitor::onInputLinesToggled()
{
    // Rebuilt from all the boxes, so the simulator gets the complete set and not just the line
    // that changed. The boxes exist only where m_answers is set.
    ModemLineSet high = 0;
    for (const auto& [line, check] : m_inputLineBoxes) {
        if (check->isChecked())
            high |= lineBit(line);
    }
    m_answers->setInputLines(high);
    showInputs();
}

void CPortMonitor::onPrinterRecord(const PrinterTrafficRecord& record)
{
    m_trace->appendPlainText(formatTraceLine(record));
    if (record.kind == PrinterTrafficRecord::Kind::LineSet) {
        // Changes the one bit the record names and keeps the other: RTS going low leaves DTR as it
        // was.
        m_outputLines = record.high ? (m_outputLines | lineBit(record.line))
                                    : (m_outputLines & static_cast<ModemLineSet>(~lineBit(record.line)));
    } else if (record.kind == PrinterTrafficRecord::Kind::LinesRead) {
        // The two output lines are masked out because the label shows them from m_outputLines, as
        // commands set them.
        m_lastLinesRead = static_cast<ModemLineSet>(record.lines & ~(lineBit(ModemLine::Dtr) | lineBit(ModemLine::Rts)));
    } else {
        return;
    }
    showLineStates();
}

// Returns early where the serial row was not built, since printer records arrive on a read-only
// monitor too. The optional keeps "not read yet" apart from a read that found no line high.
void CPortMonitor::showLineStates()
{
    if (!m_lineStates)
        return;
    const auto state = [this](ModemLine line) { return (m_outputLines & lineBit(line)) ? 1 : 0; };
    //: DTR and RTS are the serial port's output lines, 1 up and 0 down; %3 lists the input lines a read found
    //: high, such as "ri,cts", or "none".
    m_lineStates->setText(tr("DTR %1  RTS %2  read high: %3")
                              .arg(state(ModemLine::Dtr))
                              .arg(state(ModemLine::Rts))
                              .arg(m_lastLinesRead ? modemLinesText(*m_lastLinesRead) : tr("not read yet")));
}

QWidget* CPortMonitor::makeInputRow()
{
    auto* box = new QWidget(this);
    m_port = new QLineEdit(box);
    m_port->setPlaceholderText(tr("port, e.g. 48f"));
    m_value = new QLineEdit(box);
    m_value->setPlaceholderText(tr("byte, e.g. ff"));
    // Both fields must exist before this loop, and the placeholders must be set, since the width
    // is taken from them.
    for (QLineEdit* edit : {m_port, m_value}) {
        edit->setValidator(new AsciiFormsValidator(edit));
        fitPlaceholder(edit);
    }
    auto* set = new QPushButton(tr("Set input byte"), box);
    m_error = new QLabel(box);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_error->hide();

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(tr("Read port"), box));
    row->addWidget(m_port);
    row->addWidget(new QLabel(tr("returns"), box));
    row->addWidget(m_value);
    row->addWidget(set);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row);
    column->addWidget(m_error);

    connect(set, &QPushButton::clicked, this, &CPortMonitor::OnSetInput);
    connect(m_value, &QLineEdit::returnPressed, this, &CPortMonitor::OnSetInput);
    connect(m_port, &QLineEdit::returnPressed, this, &CPortMonitor::OnSetInput);
    return box;
}

void CPortMonitor::watchPulses(DrawerCommands& commands)
{
    // Told on the thread that pulses, in order with its records.
    QPointer<CPortMonitor> self(this);
    // Qt delivers calls queued from one thread to one object in the order posted, so onPulse(true)
    // runs before the onRecord calls of its pulse and onPulse(false) after them.
    commands.setPulseListener([self](bool begins) {
        QMetaObject::invokeMethod(
            self, [self, begins] { if (self) self->onPulse(begins); }, Qt::QueuedConnection);
    });
}

void CPortMonitor::onPulse(bool begins)
{
    if (begins) {
        // Starts an empty list, dropping the records of a pulse whose end was not reported.
        m_pulseRecords.emplace();
        return;
    }
    // An end without a begin, as when listening started in mid-pulse, leaves the strip alone.
    if (!m_pulseRecords)
        return;
    // Nothing written (a refused pulse): the last pulse stays as it was.
    if (const auto pulse = findLastPulse(*m_pulseRecords))
        m_strip->setPulse(pulse);
    else
        m_strip->setPulse(m_strip->pulse());
    // Ends the collecting, so later accesses reach the trace but not the strip. It must come after
    // findLastPulse has read the records.
    m_pulseRecords.reset();
}

void CPortMonitor::onRecord(const PortAccessRecord& record)
{
    m_trace->appendPlainText(formatTraceLine(record));
    // Accesses outside a pulse are listed only.
    if (!m_pulseRecords)
        return;
    // Reads are kept along with writes for findLastPulse, but only a write updates the strip while
    // the pulse runs.
    m_pulseRecords->push_back(record);
    // The set-up writes come first; the last write while the pulse runs is
    // its open write.
    if (record.kind == PortAccessRecord::Kind::Write)
        m_strip->setPulseInProgress(record);
}

std::optional<unsigned> CPortMonitor::parseHexField(const QString& text, unsigned max,
                                                    const QString& what, QString* reason)
{
    // typed keeps the prefix for the messages, digits loses it: " 0x48F " gives "0x48F" and "48F",
    // which is 1167 and fits a port.
    const QString typed = withAsciiForms(text).trimmed();
    QString digits = typed;
    if (startsWithIgnoringAsciiCase(digits, QLatin1String("0x")))
        digits = digits.mid(2);
    // ASCII hex digits only: QChar::isDigit() is true for the digits of every script.
    const bool hex = !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    });
    bool fits = false;
    const qulonglong value = hex ? digits.toULongLong(&fits, 16) : 0;  // !fits: beyond 64 bits
    // The order picks the message: a blank field asks for a value, while "0x" alone has no digits
    // and is called not hexadecimal. For a byte, "100" is 256 and above the limit of ff. reason is
    // written only on failure.
    if (typed.isEmpty())
        *reason = tr("Enter the %1 in hexadecimal.").arg(what);
    else if (!hex)
        *reason = tr("The %1 \"%2\" is not a hexadecimal number.").arg(what, typed);
    else if (!fits || value > max)
        *reason = tr("The %1 \"%2\" is too large: at most %3.")
                      .arg(what, typed, QString::number(max, 16));
    else
        return static_cast<unsigned>(value);
    return std::nullopt;
}

bool CPortMonitor::OnSetInput()
{
    // Must come first, as the fields are null on a read-only monitor.
    if (readOnly())
        return false;
    // Tested before parsing, which would refuse the word as not hexadecimal.
    if (m_answers && equalsIgnoringAsciiCase(withAsciiForms(m_port->text()).trimmed(), QLatin1String("printer")))
        return setPrinterAnswer();
    QString reason;
    const auto port = parseHexField(m_port->text(), 0xFFFF, tr("port"), &reason);
    // The byte is parsed only after a good port, so reason holds the first problem and is not
    // overwritten by a second.
    const auto value = port ? parseHexField(m_value->text(), 0xFF, tr("byte"), &reason)
                            : std::nullopt;
    if (!port || !value) {
        m_error->setText(tr("%1 Nothing was set.").arg(reason));
        m_error->show();
        return false;
    }
    m_error->hide();
    // Both casts keep the full value, since the limits given to parseHexField are those of the
    // types.
    const auto p = static_cast<std::uint16_t>(*port);
    const auto v = static_cast<std::uint8_t>(*value);
    m_inputs->setInputByte(p, v);
    const QString entry = QStringLiteral("%1 → 0x%2").arg(hex4(p)).arg(v, 2, 16, QLatin1Char('0'));
    // Keeps one entry per port, the newest last: setting 48f to ff and then to 0 leaves only
    // "0x048F → 0x00".
    m_setInputs.erase(std::remove_if(m_setInputs.begin(), m_setInputs.end(),
                                     [&](const QString& s) { return s.startsWith(hex4(p)); }),
                      m_setInputs.end());
    m_setInputs.append(entry);
    showInputs();
    return true;
}

// The answer is kept by the simulated printers and not in m_setInputs; showInputs reads it back
// from them. A refused byte leaves the earlier answer in force.
bool CPortMonitor::setPrinterAnswer()
{
    QString reason;
    const auto value = parseHexField(m_value->text(), 0xFF, tr("byte"), &reason);
    if (!value) {
        m_error->setText(tr("%1 Nothing was set.").arg(reason));
        m_error->show();
        return false;
    }
    m_error->hide();
    m_answers->setAnswer(static_cast<std::uint8_t>(*value));
    showInputs();
    return true;
}

// Builds the whole text anew from the current state, so call it after any change to the set bytes,
// the printers' answer, the input lines or the serial row's visibility.
void CPortMonitor::showInputs()
{
    QString text = tr("Reads return 0xff unless set. Set: %1")
                       .arg(m_setInputs.isEmpty() ? tr("none") : m_setInputs.join(QStringLiteral(", ")));
    if (m_answers) {
        text += tr("\nPrinters answer a status query with 0x%1.")
                    .arg(m_answers->answer(), 2, 16, QLatin1Char('0'));
        if (serialLinesShown())
            text += tr("\nSerial drawers read high: %1.").arg(modemLinesText(m_answers->inputLines()));
    }
    m_setList->setText(text);
}

} // namespace kestrune::app
