#include "app/OpenTimeChart.h"

#include <QPainter>

#include <algorithm>

namespace kestrune::app {
namespace {

constexpr int kMargin = 6;
// A failed cycle stands out in every palette.
const QColor kFailed(0xC6, 0x28, 0x28);

} // namespace

OpenTimeChart::OpenTimeChart(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(tr("Open time per cycle"));
}

void OpenTimeChart::reset(std::uint32_t withinMs)
{
    m_cycles.clear();
    m_withinMs = std::max<std::uint32_t>(withinMs, 1);
    update();
}

void OpenTimeChart::addCycle(const CycleResult& result)
{
    m_cycles.push_back(result);
    update();
}

QSize OpenTimeChart::sizeHint() const
{
    return {420, minimumSizeHint().height() + 40};
}

QSize OpenTimeChart::minimumSizeHint() const
{
    // Two labels and a plot between them; small enough that the drawer test
    // window fits a 1280 x 1024 screen at scale 2.
    return {200, 2 * kMargin + fontMetrics().height() * 4};
}

void OpenTimeChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const QFontMetrics fm = fontMetrics();
    p.fillRect(rect(), pal.base());
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    // The scale reaches the time allowed, or the slowest cycle if a late
    // read found it open after that.
    qint64 top = m_withinMs;
    for (const CycleResult& r : m_cycles) {
        if (r.opened)
            top = std::max<qint64>(top, r.opened->count());
    }
    const QString topLabel = QStringLiteral("%1 ms").arg(top);
    const QString zeroLabel = QStringLiteral("0 ms");
    const int labelWidth = std::max(fm.horizontalAdvance(topLabel), fm.horizontalAdvance(zeroLabel));
    const QRect plot(kMargin * 2 + labelWidth, kMargin + fm.height() / 2,
                     width() - labelWidth - kMargin * 3, height() - kMargin * 2 - fm.height());
    if (plot.width() <= 0 || plot.height() <= 0)
        return;

    // Axis labels in value order: the top of the scale above its zero.
    p.setPen(pal.color(QPalette::Text));
    p.drawText(QRect(kMargin, plot.top() - fm.height() / 2, labelWidth, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, topLabel);
    p.drawText(QRect(kMargin, plot.bottom() - fm.height() / 2, labelWidth, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, zeroLabel);
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());

    const auto yOf = [&](qint64 ms) {
        return plot.bottom() - static_cast<int>(static_cast<double>(ms) / static_cast<double>(top) * plot.height());
    };
    QPen limit(pal.color(QPalette::Text), 1, Qt::DashLine);
    p.setPen(limit);
    p.drawLine(plot.left(), yOf(m_withinMs), plot.right(), yOf(m_withinMs));

    if (m_cycles.empty()) {
        p.setPen(pal.color(QPalette::PlaceholderText));
        p.drawText(plot, Qt::AlignCenter, tr("The open time of each cycle will be drawn here."));
        return;
    }
    const double slot = static_cast<double>(plot.width()) / static_cast<double>(m_cycles.size());
    const int barWidth = std::max(1, static_cast<int>(slot * 0.7));
    for (std::size_t i = 0; i < m_cycles.size(); ++i) {
        const CycleResult& r = m_cycles[i];
        const int x = plot.left() + static_cast<int>(slot * static_cast<double>(i) + (slot - barWidth) / 2);
        if (r.opened) {
            const int y = yOf(r.opened->count());
            p.fillRect(QRect(x, y, barWidth, plot.bottom() - y + 1), pal.color(QPalette::Highlight));
        } else {
            // Did not report open: a red cross at the top of the scale.
            p.setPen(QPen(kFailed, 2));
            const int size = std::min(barWidth, fm.height() / 2 + 2);
            const int cx = x + barWidth / 2;
            const int cy = plot.top() + size;
            p.drawLine(cx - size / 2, cy - size / 2, cx + size / 2, cy + size / 2);
            p.drawLine(cx - size / 2, cy + size / 2, cx + size / 2, cy - size / 2);
            p.fillRect(QRect(x, plot.bottom() - 1, barWidth, 2), kFailed);
        }
    }
}

} // namespace kestrune::app
