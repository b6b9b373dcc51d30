#pragma once
#include "ports/PortAccess.h"
#include "core/Session.h"
