#pragma once
// Root reads and writes files whatever their permission bits say, because it
// holds CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH. While a WithoutFileOverride
// is alive the process holds neither in its effective set, so a test run as
// root (as CI does) sees a read-only folder or an unreadable file refuse it
// as any other user would. For other users it changes nothing.

#include <sys/capability.h>

namespace kestrune::testing {

class WithoutFileOverride {
public:
    WithoutFileOverride()
    {
        m_saved = cap_get_proc();
        cap_t lowered = cap_dup(m_saved);
        const cap_value_t caps[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
        cap_set_flag(lowered, CAP_EFFECTIVE, 2, caps, CAP_CLEAR);
        m_ok = cap_set_proc(lowered) == 0;
        cap_free(lowered);
    }
    ~WithoutFileOverride()
    {
        cap_set_proc(m_saved);
        cap_free(m_saved);
    }
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

    bool ok() const { return m_ok; }

private:
    cap_t m_saved = nullptr;
    bool m_ok = false;
};

} // namespace kestrune::testing
