#pragma once
// The drawer test's chart: one bar per cycle, as high as the time the
// drawer took to report open, against the time allowed (a dashed line);
// a cycle that did not report open is a red mark at the top. Drawn with
// QPainter like the port monitor's timing strip: a few hundred bars need
// no chart library, and the look follows the palette.

#include "core/CycleRun.h"

#include <QWidget>

#include <vector>

namespace kestrune::app {

class OpenTimeChart final : public QWidget {
    Q_OBJECT

public:
    explicit OpenTimeChart(QWidget* parent = nullptr);

    // Clears the bars; `withinMs` is the time a cycle is allowed to open in.
    void reset(std::uint32_t withinMs);
    void addCycle(const CycleResult& result);
    const std::vector<CycleResult>& cycles() const { return m_cycles; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<CycleResult> m_cycles;
    std::uint32_t m_withinMs = 1000;
};

} // namespace kestrune::app
