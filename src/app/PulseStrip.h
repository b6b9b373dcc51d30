#pragma once
// The port monitor's timing strip: the last pulse drawn as the port's value
// over time -- low at the close value, high at the open value for as long as
// it was measured -- with the measured length written on it, so a
// technician sees the pulse rather than reads it from trace lines.

#include "ports/PulseTiming.h"

#include <QWidget>

#include <optional>

namespace kestrune::app {

class PulseStrip final : public QWidget {
    Q_OBJECT

public:
    explicit PulseStrip(QWidget* parent = nullptr);

    void setPulse(const std::optional<PulseTiming>& pulse);
    const std::optional<PulseTiming>& pulse() const { return m_pulse; }

    // The line above the drawing, e.g.
    // "Last pulse: port 0x048F at 0x0008 for 200.013 ms, then 0x0000".
    QString caption() const;
    // A length as the strip writes it: milliseconds, three decimals.
    static QString lengthText(std::chrono::nanoseconds length);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<PulseTiming> m_pulse;
};

} // namespace kestrune::app
