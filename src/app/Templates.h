#pragma once
// The program's three dialog templates: 102 the main dialog, 100 the About
// box, 129 the property dialog. Texts are shown exactly as written here,
// but for the About box's version, which comes from the build.

#include "app/DialogTemplate.h"

namespace kestrune::app {

// Control ids the code refers to.
enum ControlId : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDC_MODEL = 1001,
    IDC_ADD_MODEL = 1002,
    IDC_SETTING = 1003,
    IDC_OPEN_DRAWER1 = 1004,
    IDC_OPEN_DRAWER2 = 1005,
    IDC_GET_STATUS = 1006,
    IDC_OPEN_PORT = 1007,
    IDC_OPEN_ADDR = 1010,
    IDC_STATUS_ADDR = 1011,
    IDC_GPIO = 1012,
    IDC_OPEN1 = 1013,
    IDC_OPEN2 = 1014,
    IDC_CLOSE = 1015,
    IDC_STATUS_MASK = 1016,
    IDC_GPIO_INIT = 1017,
    IDC_SLEEP = 1018,
    IDC_NAME = 1019,
    IDC_TEN_SEC = 1020,
    IDC_TIMES = 1021,
    // The property dialog's connection section (receipt-printer drawers).
    IDC_CONNECTION = 1022,
    IDC_DEVICE = 1023,
    IDC_BAUD = 1024,
    IDC_FLOW = 1025,
    IDC_PULSE_OFF = 1026,
    IDC_KICK1 = 1027,
    IDC_KICK2 = 1028,
    IDC_STATUS_QUERY = 1029,
    IDC_STATUS_INVERT = 1030,
    IDC_PROBE = 1031,
    IDC_VERSION = 1032,  // the About box's version line: "%1" is the build's version
    // The property dialog's serial-drawer fields.
    IDC_TRIGGER = 1033,
    IDC_WARMUP = 1034,
    IDC_POWER = 1035,
    IDC_STATUS_LINE = 1036,
};

extern const DialogTemplate kMainDialogTemplate;      // 102
extern const DialogTemplate kAboutDialogTemplate;     // 100
extern const DialogTemplate kPropertyDialogTemplate;  // 129

// The About entry of the dialog's window menu (string 101).
extern const char kAboutMenuText[];  // UTF-8

} // namespace kestrune::app
