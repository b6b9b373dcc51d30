#include "ports/IoPrivilege.h"

#include <sys/capability.h>
#include <sys/prctl.h>

#include <fstream>
#include <string>

namespace kestrune {

bool kernelLockedDown()
{
    // "none [integrity] confidentiality": the bracketed word is the mode in force.
    std::ifstream in("/sys/kernel/security/lockdown");
    std::string line;
    if (!in || !std::getline(in, line))
        return false;
    return line.find("[none]") == std::string::npos && line.find('[') != std::string::npos;
}

bool dropAllCapabilities()
{
    // Empty the bounding set where allowed, so no later exec can regain a
    // capability; without CAP_SETPCAP this fails, which is harmless.
    for (cap_value_t c = 0; c <= CAP_LAST_CAP; ++c) {
        if (CAP_IS_SUPPORTED(c) && cap_get_bound(c) == 1)
            cap_drop_bound(c);
    }
    prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    bool ok = false;
    if (cap_t none = cap_init()) {  // all three sets empty
        ok = cap_set_proc(none) == 0;
        cap_free(none);
    }
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    return ok;
}

} // namespace kestrune
