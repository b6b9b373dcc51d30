/*
 * Draws the latest pulse as a square wave with a caption, two level labels and its length. Two
 * optional states feed it: a completed pulse and the open write of a running one. The running one
 * wins in the caption, the labels and the painting, while the completed pulse stays stored until
 * setPulse replaces it. Both setters skip unchanged data and otherwise refresh the tooltip and
 * schedule a repaint, so paintEvent works from the stored state alone.
 */
#include "app/PulseStrip.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kestrune::app {
namespace {

QString hex4(std::uint32_t v)
{
    // toUpper also turns the prefix into 0X, so it is put back: 0x048f becomes 0X048F, then
    // 0x048F. Four digits are a minimum; larger values show more.
    return QStringLiteral("0x%1").arg(v, 4, 16, QLatin1Char('0')).toUpper().replace(
        QStringLiteral("0X"), QStringLiteral("0x"));
}

constexpr int kMargin = 8;

} // namespace

PulseStrip::PulseStrip(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(tr("Timing of the last pulse"));
}

void PulseStrip::setPulse(const std::optional<PulseTiming>& pulse)
{
    // An equal pulse must still get through while another is in progress, or the strip would stay
    // on the running one.
    if (pulse == m_pulse && !m_running)
        return;
    m_pulse = pulse;
    m_running.reset();
    changed();
}

void PulseStrip::setPulseInProgress(const PortAccessRecord& openWrite)
{
    if (m_running == openWrite)
        return;
    m_running = openWrite;
    changed();
}

void PulseStrip::changed()
{
    // The painted caption is cut with an ellipsis when the strip is narrow; the tooltip keeps the
    // full text.
    setToolTip(caption());
    update();
}

QString PulseStrip::lengthText(std::chrono::nanoseconds length)
{
    return QStringLiteral("%1 ms").arg(static_cast<double>(length.count()) / 1e6, 0, 'f', 3);
}

QString PulseStrip::caption() const
{
    if (m_running) {
        return tr("Pulse in progress: port %1 at %2 since %3 s (open write)")
            .arg(hex4(m_running->port), hex4(m_running->value), formatTraceSeconds(m_running->at));
    }
    if (!m_pulse)
        return tr("No pulse yet: the last pulse will be drawn here.");
    return tr("Last pulse: port %1 at %2 for %3, then %4")
        .arg(hex4(m_pulse->port), hex4(m_pulse->openValue), lengthText(m_pulse->length()),
             hex4(m_pulse->closeValue));
}

QStringList PulseStrip::levelLabels() const
{
    // The empty second entry matters: paintEvent takes the first and last entries, and a single
    // one would label both levels with the open value.
    if (m_running)
        return {hex4(m_running->value), QString()};  // the close value is not written yet
    if (!m_pulse)
        return {};
    const auto [low, high] = std::minmax(m_pulse->openValue, m_pulse->closeValue);
    return {hex4(high), hex4(low)};
}

QSize PulseStrip::sizeHint() const
{
    return {480, minimumSizeHint().height()};
}

QSize PulseStrip::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    // With a font line of 16 pixels this is 24 + 112 = 136 high: the caption, a plot of 81 and the
    // tick labels beneath.
    return {240, 3 * kMargin + line * 7};
}

void PulseStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QFontMetrics fm = fontMetrics();
    const int line = fm.height();
    p.fillRect(rect(), pal.base());
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    p.setPen(pal.color(QPalette::Text));
    const QRect captionRect(kMargin, kMargin, width() - 2 * kMargin, line);
    p.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(caption(), Qt::ElideRight, captionRect.width()));
    // Past this point levelLabels() returns two entries, so first() and last() below are valid.
    if (!m_pulse && !m_running)
        return;

    // The drawing: level labels on the left, time running to the right, the
    // pulse in the middle half so the levels before and after it show. The
    // larger value is drawn high whichever of the two drives the port; a
    // pulse in progress has no close write yet and runs to the right edge.
    const QStringList labels = levelLabels();
    const QString& high = labels.first();
    const QString& low = labels.last();
    // Opening with 0x0008 and closing with 0x0000 draws a hump; the reverse draws a dip.
    const bool openIsHigh = m_running || m_pulse->openValue > m_pulse->closeValue;
    const int labelWidth = std::max(fm.horizontalAdvance(high), fm.horizontalAdvance(low)) + kMargin;
    const QRect plot(kMargin + labelWidth, captionRect.bottom() + kMargin,
                     width() - 2 * kMargin - labelWidth, height() - captionRect.bottom() - 2 * kMargin - line);
    const int highY = plot.top() + line / 2;
    const int lowY = plot.bottom() - line / 2;
    // Fixed quarters, not a time scale: in a plot 400 wide a completed pulse spans 100 to 300
    // whether it took 50 ms or 500 ms.
    const int openX = plot.left() + plot.width() / 4;
    const int closeX = m_running ? plot.right() : std::max(openX + 2, plot.left() + plot.width() * 3 / 4);
    const int restY = openIsHigh ? lowY : highY;
    const int openY = openIsHigh ? highY : lowY;

    p.setPen(pal.color(QPalette::PlaceholderText));
    p.drawText(QRect(kMargin, highY - line / 2, labelWidth - kMargin / 2, line),
               Qt::AlignRight | Qt::AlignVCenter, high);
    p.drawText(QRect(kMargin, lowY - line / 2, labelWidth - kMargin / 2, line),
               Qt::AlignRight | Qt::AlignVCenter, low);

    const QColor accent = pal.color(QPalette::Highlight);
    QColor fill = accent;
    fill.setAlpha(48);
    p.fillRect(QRect(QPoint(openX, highY), QPoint(closeX, lowY)), fill);

    QPainterPath wave;
    wave.moveTo(plot.left(), restY);
    wave.lineTo(openX, restY);
    wave.lineTo(openX, openY);
    wave.lineTo(closeX, openY);
    if (!m_running) {
        wave.lineTo(closeX, restY);
        wave.lineTo(plot.right(), restY);
    }
    p.setPen(QPen(accent, 2));
    p.drawPath(wave);

    const int tickY = lowY + line / 2 + 2;
    p.setPen(pal.color(QPalette::PlaceholderText));
    p.drawText(QRect(openX - 100, tickY, 200, line), Qt::AlignHCenter | Qt::AlignTop, tr("open write"));
    // While a pulse runs, m_pulse may be empty or hold the previous one, so its length must not be
    // read below.
    if (m_running)
        return;
    p.drawText(QRect(closeX - 100, tickY, 200, line), Qt::AlignHCenter | Qt::AlignTop, tr("close write"));

    // The measured length, on the pulse where it fits, else beside it.
    const QString length = lengthText(m_pulse->length());
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    const QFontMetrics boldMetrics(bold);
    const QRect pulseRect(QPoint(openX, highY), QPoint(closeX, lowY));
    p.setPen(pal.color(QPalette::Text));
    if (boldMetrics.horizontalAdvance(length) + kMargin < pulseRect.width())
        p.drawText(pulseRect, Qt::AlignCenter, length);
    else
        p.drawText(QRect(closeX + kMargin / 2, highY - line / 2, plot.right() - closeX, line),
                   Qt::AlignLeft | Qt::AlignVCenter, length);
    p.setFont(font());
}

} // namespace kestrune::app
