#pragma once
#include "ports/PortAccess.h"
#include "model/DrawerModel.h"
#include <QString>
