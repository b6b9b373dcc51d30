#pragma once
// A cash drawer on the simulated bus, so that checks of "did it open, did it
// close" can run without hardware. It sits over another port layer and
// passes every access through; it watches the writes to the drawer's open
// port and answers reads of its status port with the switch's state.
//
// The drawer knows no models: whoever chooses the model wires it to that
// model's ports. Until it is wired, it changes nothing.
//
// Timeline of one pulse that opens the drawer (t0: the pulse's first write):
//   t0 .. t0+openMs                      the switch still reads closed
//   t0+openMs .. t0+openMs+closeAfterMs  it reads open
//   later                                closed again (someone pushed it shut)

#include "ports/PortAccess.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace kestrune {

// How the simulated drawer behaves; every pulse follows the same rules.
struct DrawerBehaviour {
    std::uint32_t openMs = 80;          // from the pulse to the switch reading open
    std::uint32_t closeAfterMs = 2000;  // from reading open to reading closed again
    std::uint32_t failEvery = 0;        // every Nth pulse leaves the drawer shut (0: none)
    bool neverOpen = false;             // no pulse opens it
    bool neverClose = false;            // once open it stays open

    bool operator==(const DrawerBehaviour&) const = default;
};

// The ports of the drawer, as the chosen model names them.
struct DrawerWiring {
    std::uint16_t openPort = 0;    // written by the pulse
    std::uint16_t closeValue = 0;  // the write that ends a pulse
    std::uint16_t statusPort = 0;  // read by the status test
    std::uint16_t statusMask = 0;  // bits that all read set while the drawer is open

    bool operator==(const DrawerWiring&) const = default;
};

class SimulatedDrawer final : public PortAccess {
public:
    using Clock = std::function<std::chrono::nanoseconds()>;

    // inner is not owned. clock: monotonic time (by default the steady clock).
    SimulatedDrawer(PortAccess& inner, DrawerBehaviour behaviour, Clock clock = {});

    // Connects the drawer to a model's ports; the drawer starts closed.
    void wire(const DrawerWiring& wiring);

    bool startAccess() override { return m_inner.startAccess(); }
    bool stopAccess() override { return m_inner.stopAccess(); }
    // A write of anything but the close value to the open port starts a
    // pulse (GPIO set-up writes to the same port join the pulse they precede);
    // the close value ends it.
    bool SetPortVal(std::uint16_t port, std::uint32_t value, std::uint8_t width) override;
    bool SetPortValThen(std::uint16_t port, std::uint32_t value, std::uint8_t width,
                        const std::function<void()>& justWritten) override;
    // The status port reads what the bus beneath gives, with the mask's bits
    // set while the drawer is open and cleared while it is shut. A mask bit
    // above the byte read cannot be seen, so such a model never reads open.
    bool GetPortVal(std::uint16_t port, std::uint32_t* value, std::uint8_t width) override;
    PortStartFailure startFailure() const override { return m_inner.startFailure(); }
    PortBusLock& busLock() override { return m_inner.busLock(); }

    // A pulse that comes by another way than the ports (a receipt printer's
    // kick command): the same timeline as a pulse on the open port.
    void kick();

    const DrawerBehaviour& behaviour() const { return m_behaviour; }
    int pulseCount() const;
    bool isOpen() const;

private:
    bool openAt(std::chrono::nanoseconds t) const;
    void startPulse(std::chrono::nanoseconds t);

    PortAccess& m_inner;
    const DrawerBehaviour m_behaviour;
    Clock m_clock;
    mutable std::mutex m_mutex;  // a monitor may read while another thread pulses
    std::optional<DrawerWiring> m_wiring;
    bool m_inPulse = false;
    int m_pulses = 0;
    std::optional<std::chrono::nanoseconds> m_opensAt;
    std::optional<std::chrono::nanoseconds> m_closesAt;  // none: stays open
};

} // namespace kestrune
