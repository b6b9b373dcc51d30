#pragma once
// The port monitor's timing strip: the last completed pulse drawn as the
// port's value over time -- the larger of its two values high, the smaller
// low, the open value held for as long as it was measured -- with the
// measured length written on it, so a technician sees the pulse rather than
// reads it from trace lines. While a pulse runs it shows that one, from its
// open write on, instead.

#include "ports/PulseTiming.h"

#include <QWidget>

#include <optional>

namespace kestrune::app {

class PulseStrip final : public QWidget {
    Q_OBJECT

public:
    explicit PulseStrip(QWidget* parent = nullptr);

    // The last completed pulse; ends the one in progress.
    void setPulse(const std::optional<PulseTiming>& pulse);
    const std::optional<PulseTiming>& pulse() const { return m_pulse; }
    // A pulse runs: openWrite is its open write (the port's last write).
    void setPulseInProgress(const PortAccessRecord& openWrite);
    const std::optional<PortAccessRecord>& pulseInProgress() const { return m_running; }

    // The line above the drawing, e.g.
    // "Last pulse: port 0x048F at 0x0008 for 200.013 ms, then 0x0000", or
    // "Pulse in progress: port 0x048F at 0x0008 since 12.345678 s (open write)".
    QString caption() const;
    // The labels of the drawing's two levels, top to bottom: the larger
    // value first (the top one alone while a pulse is in progress).
    QStringList levelLabels() const;
    // A length as the strip writes it: milliseconds, three decimals.
    static QString lengthText(std::chrono::nanoseconds length);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();

    std::optional<PulseTiming> m_pulse;
    std::optional<PortAccessRecord> m_running;
};

} // namespace kestrune::app
