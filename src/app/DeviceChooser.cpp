#include "app/DeviceChooser.h"

#include "drawer/printer/ModemLineProbe.h"
#include "drawer/printer/PrinterProbe.h"
#include "drawer/printer/PrinterScan.h"

#include <QComboBox>
#include <QFileInfo>
#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>

namespace kestrune::app {
namespace {

enum Column { PathColumn, KindColumn, DescriptionColumn, ColumnCount };

// The device a path names in the end (a /dev/serial/by-id link, say).
QString finalPath(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

} // namespace

DeviceScan systemDeviceScan()
{
    return [] { return findPrinterDevices(ScanRoots{}); };
}

DeviceChooser::DeviceChooser(QComboBox& box, QPushButton& probe, QObject* parent)
    : QObject(parent),
      m_box(box),
      m_probe(probe),
      // The probe's wait for a held device, its writes and its reads end
      // within milliseconds of the cancel.
      m_worker(*this, [this] { m_probeWait.cancel(); }, [this](const QString& answer) { onProbeDone(answer); })
{
    // The open list shows each device in columns; the field takes its path.
    auto* model = new QStandardItemModel(0, ColumnCount, &m_box);
    m_box.setModel(model);
    auto* view = new QTreeView(&m_box);
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setAllColumnsShowFocus(true);
    view->setItemsExpandable(false);
    m_box.setView(view);
    m_box.setModelColumn(PathColumn);
    // Typing offers the paths in a list; it never fills in the rest of one
    // by itself.
    if (QCompleter* completer = m_box.completer())
        completer->setCompletionMode(QCompleter::PopupCompletion);
    m_probe.setEnabled(false);
    m_probe.setToolTip(tr("Sends one status query to the device in the field and says what came back."));
    connect(&m_probe, &QPushButton::clicked, this, &DeviceChooser::OnProbe);
}

void DeviceChooser::setScan(const DeviceScan& scan)
{
    m_found = scan();
    showDevices();
}

void DeviceChooser::setSerialPortsOnly(bool only)
{
    if (only == m_serialPortsOnly)
        return;
    m_serialPortsOnly = only;
    showDevices();
}

bool DeviceChooser::isSystemConsole(const QString& path) const
{
    const QString device = finalPath(path);
    return std::any_of(m_found.begin(), m_found.end(), [&](const FoundPrinterDevice& d) {
        return d.systemConsole && finalPath(d.path) == device;
    });
}

void DeviceChooser::showDevices()
{
    const QString typed = m_box.currentText();
    auto* model = static_cast<QStandardItemModel*>(m_box.model());
    model->removeRows(0, model->rowCount());
    for (const FoundPrinterDevice& d : m_found) {
        if (m_serialPortsOnly && !isSerialPort(d))
            continue;
        QList<QStandardItem*> row{new QStandardItem(d.path), new QStandardItem(printerKindText(d.kind)),
                                  new QStandardItem(d.description)};
        const QString tip = QStringList{d.path, printerKindText(d.kind), d.description}.join(QStringLiteral("  ")).trimmed();
        for (QStandardItem* item : row) {
            item->setEditable(false);
            item->setToolTip(tip);
        }
        model->appendRow(row);
    }
    auto* view = static_cast<QTreeView*>(m_box.view());
    for (int c = 0; c < ColumnCount; ++c)
        view->resizeColumnToContents(c);
    // Wide enough for every column, whatever the field's width.
    const int wanted = view->header()->length() + view->frameWidth() * 2 + 24;
    view->setMinimumWidth(std::max(wanted, m_box.width()));
    // Adding items selects the first: the field keeps what it held.
    m_box.setCurrentIndex(-1);
    m_box.setEditText(typed);
}

void DeviceChooser::setProbe(PrinterLinkFactory* links, TargetOfFields target)
{
    m_links = links;
    m_target = std::move(target);
    m_probe.setEnabled(m_links != nullptr && !probing());
    const bool lines = m_target && m_links && m_target().modemLines;
    m_probe.setToolTip(lines ? tr("Reads the modem lines of the port in the field once and shows them; nothing is "
                                  "sent to it.")
                             : tr("Sends one status query to the device in the field and says what came back."));
}

bool DeviceChooser::OnProbe()
{
    if (!m_links || !m_target || probing())
        return false;
    ProbeTarget target = m_target();
    if (target.endpoint.device.isEmpty())
        return false;
    m_probedDevice = target.endpoint.device;
    // The kernel's messages and a login may be on the console: it is never
    // opened, not even to read its lines.
    if (isSystemConsole(target.endpoint.address.path)) {
        Q_EMIT probed(QStringLiteral("%1: %2").arg(m_probedDevice, tr("not probed: the system console")));
        return false;
    }
    m_probe.setEnabled(false);
    m_probe.setText(tr("Probing..."));
    PrinterLinkFactory* links = m_links;  // outlives the chooser, which waits for the probe
    m_probeWait.resetCancel();
    target.endpoint.wait = &m_probeWait;
    target.endpoint.probe = true;
    return m_worker.start([links, target] {
        return target.modemLines ? modemLinesAnswer(*links, target.endpoint, target.statusInvert)
                                 : probeAnswer(*links, target.endpoint, target.query);
    });
}

void DeviceChooser::onProbeDone(const QString& answer)
{
    m_probe.setText(tr("Probe"));
    m_probe.setEnabled(m_links != nullptr);
    Q_EMIT probed(QStringLiteral("%1: %2").arg(m_probedDevice, answer));
}

} // namespace kestrune::app
