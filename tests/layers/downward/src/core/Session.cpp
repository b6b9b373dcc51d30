#include "core/Session.h"
#include "drawer/Pulse.h"
#include "settings/CIni.h"
