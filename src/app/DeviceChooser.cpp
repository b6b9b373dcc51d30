#include "app/DeviceChooser.h"

#include "drawer/printer/PrinterProbe.h"
#include "drawer/printer/PrinterScan.h"

#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace kestrune::app {
namespace {

enum Column { PathColumn, KindColumn, DescriptionColumn, ColumnCount };

} // namespace

DeviceScan systemDeviceScan()
{
    return [] { return findPrinterDevices(ScanRoots{}); };
}

DeviceChooser::DeviceChooser(QComboBox& box, QPushButton& probe, QObject* parent)
    : QObject(parent),
      m_box(box),
      m_probe(probe),
      // The probe cannot be cut short: it ends within the link's deadlines.
      m_worker(*this, [] {}, [this](const QString& answer) { onProbeDone(answer); })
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
    const QString typed = m_box.currentText();
    auto* model = static_cast<QStandardItemModel*>(m_box.model());
    model->removeRows(0, model->rowCount());
    for (const FoundPrinterDevice& d : scan()) {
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
}

bool DeviceChooser::OnProbe()
{
    if (!m_links || !m_target || probing())
        return false;
    const ProbeTarget target = m_target();
    if (target.endpoint.device.isEmpty())
        return false;
    m_probedDevice = target.endpoint.device;
    m_probe.setEnabled(false);
    m_probe.setText(tr("Probing..."));
    PrinterLinkFactory* links = m_links;  // outlives the chooser, which waits for the probe
    return m_worker.start([links, target] { return probeAnswer(*links, target.endpoint, target.query); });
}

void DeviceChooser::onProbeDone(const QString& answer)
{
    m_probe.setText(tr("Probe"));
    m_probe.setEnabled(m_links != nullptr);
    Q_EMIT probed(QStringLiteral("%1: %2").arg(m_probedDevice, answer));
}

} // namespace kestrune::app
