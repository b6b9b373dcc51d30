#include "app/PulseStrip.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kestrune::app {
namespace {

QString hex4(std::uint32_t v)
{
    return QStringLiteral("0x%1").arg(v, 4, 16, QLatin1Char('0')).toUpper().replace(
        QStringLiteral("0X"), QStringLiteral("0x"));
}

constexpr int kMargin = 8;

} // namespace

PulseStrip::PulseStrip(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Timing of the last pulse"));
}

void PulseStrip::setPulse(const std::optional<PulseTiming>& pulse)
{
    if (pulse == m_pulse)
        return;
    m_pulse = pulse;
    setToolTip(caption());
    update();
}

QString PulseStrip::lengthText(std::chrono::nanoseconds length)
{
    return QStringLiteral("%1 ms").arg(static_cast<double>(length.count()) / 1e6, 0, 'f', 3);
}

QString PulseStrip::caption() const
{
    if (!m_pulse)
        return QStringLiteral("No pulse yet: the last pulse will be drawn here.");
    return QStringLiteral("Last pulse: port %1 at %2 for %3, then %4")
        .arg(hex4(m_pulse->port), hex4(m_pulse->openValue), lengthText(m_pulse->length()),
             hex4(m_pulse->closeValue));
}

QSize PulseStrip::sizeHint() const
{
    return {480, minimumSizeHint().height()};
}

QSize PulseStrip::minimumSizeHint() const
{
    const int line = fontMetrics().height();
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
    if (!m_pulse)
        return;

    // The drawing: level labels on the left, time running to the right, the
    // pulse in the middle half so the levels before and after it show.
    const QString high = hex4(m_pulse->openValue);
    const QString low = hex4(m_pulse->closeValue);
    const int labelWidth = std::max(fm.horizontalAdvance(high), fm.horizontalAdvance(low)) + kMargin;
    const QRect plot(kMargin + labelWidth, captionRect.bottom() + kMargin,
                     width() - 2 * kMargin - labelWidth, height() - captionRect.bottom() - 2 * kMargin - line);
    const int highY = plot.top() + line / 2;
    const int lowY = plot.bottom() - line / 2;
    const int openX = plot.left() + plot.width() / 4;
    const int closeX = std::max(openX + 2, plot.left() + plot.width() * 3 / 4);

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
    wave.moveTo(plot.left(), lowY);
    wave.lineTo(openX, lowY);
    wave.lineTo(openX, highY);
    wave.lineTo(closeX, highY);
    wave.lineTo(closeX, lowY);
    wave.lineTo(plot.right(), lowY);
    p.setPen(QPen(accent, 2));
    p.drawPath(wave);

    // The measured length, on the pulse where it fits, else above it.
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

    // Where the open and the close write happened, under the baseline.
    p.setPen(pal.color(QPalette::PlaceholderText));
    const int tickY = lowY + line / 2 + 2;
    const QString openText = QStringLiteral("open write");
    const QString closeText = QStringLiteral("close write");
    p.drawText(QRect(openX - 100, tickY, 200, line), Qt::AlignHCenter | Qt::AlignTop, openText);
    p.drawText(QRect(closeX - 100, tickY, 200, line), Qt::AlignHCenter | Qt::AlignTop, closeText);
}

} // namespace kestrune::app
