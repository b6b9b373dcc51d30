/*
 * Holds the layouts of the three dialogs as constant tables, with no code that runs. Each control
 * entry gives a kind, an id, a text, then position and size as x, y, width and height, then style
 * flags, and in the property dialog a static text adds the id of the control it labels. The
 * DialogTemplate objects at the end join a table to the dialog's own number, title and size, and
 * they are what the rest of the program reaches, since the tables are local to this file.
 * QT_TRANSLATE_NOOP only marks a text for the translation tools, so whoever shows it must still
 * translate it, in the context "Templates".
 */
#include "app/Templates.h"

#include <QtGlobal>

namespace kestrune::app {
namespace {

using K = ControlKind;

// 102: the main dialog. 1007 comes first and is the default button, but it is
// hidden and disabled, so Enter does nothing unless a button has the focus.
constexpr ControlTemplate kMainControls[] = {
    {K::DefPushButton, IDC_OPEN_PORT, QT_TRANSLATE_NOOP("Templates", "Open Port"), 71, 69, 50, 16, Hidden | Disabled | TabStop},
    {K::StaticCenter, kNoId, QT_TRANSLATE_NOOP("Templates", "Model"), 7, 10, 32, 8, Group},
    {K::DropDownList, IDC_MODEL, nullptr, 40, 7, 62, 30, Sorted | VScroll | TabStop},
    {K::PushButton, IDC_ADD_MODEL, QT_TRANSLATE_NOOP("Templates", "Add Model"), 14, 93, 50, 14, TabStop},
    {K::PushButton, IDC_SETTING, QT_TRANSLATE_NOOP("Templates", "Setting"), 73, 93, 50, 14, TabStop},
    {K::PushButton, IDC_OPEN_DRAWER1, QT_TRANSLATE_NOOP("Templates", "OPEN CASHDRAWER1"), 22, 31, 85, 14, TabStop},
    {K::PushButton, IDC_GET_STATUS, QT_TRANSLATE_NOOP("Templates", "GET STATUS"), 22, 69, 85, 14, TabStop},
    {K::PushButton, IDC_OPEN_DRAWER2, QT_TRANSLATE_NOOP("Templates", "OPEN CASHDRAWER2"), 22, 50, 85, 14, TabStop},
    {K::PushButton, IDC_TEN_SEC, QT_TRANSLATE_NOOP("Templates", "10 Sec."), 73, 112, 50, 14, TabStop},
    {K::StaticLeft, IDC_TIMES, QT_TRANSLATE_NOOP("Templates", "Times:"), 22, 112, 41, 14, Group},
};

// 100: the About box.
constexpr ControlTemplate kAboutControls[] = {
    {K::Icon, kNoId, nullptr, 11, 17, 20, 20, StyleNone},
    {K::StaticLeft, IDC_VERSION, QT_TRANSLATE_NOOP("Templates", "Kestrune version %1"), 40, 10, 119, 8, Group},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Cash drawer test tool"), 40, 25, 119, 8, Group},
    {K::DefPushButton, IDOK, QT_TRANSLATE_NOOP("Templates", "OK"), 178, 7, 50, 16, Group | TabStop},
};

// 129: the property dialog. Each static text names the control it labels,
// so the two are hidden and shown together.
constexpr unsigned kEdit = Border | TabStop | AutoHScroll;
// Fields of different connection kinds share places, so they cover each other unless those of the
// other kinds are hidden: IDC_OPEN_ADDR, IDC_PULSE_OFF and IDC_WARMUP all lie at 63, 91 with size
// 40 by 14. Others overlap in part: IDC_GPIO_INIT runs from y 67 to 81, and IDC_BAUD starts at 74.
// Check a new field against those of its own kind and those shown for every kind, such as
// IDC_SLEEP. Its label must name the field's id in the last column, or the text would not be
// hidden along with it.
constexpr ControlTemplate kPropertyControls[] = {
    {K::DefPushButton, IDOK, QT_TRANSLATE_NOOP("Templates", "OK"), 37, 192, 50, 14, TabStop},
    {K::PushButton, IDCANCEL, QT_TRANSLATE_NOOP("Templates", "Cancel"), 129, 192, 50, 14, TabStop},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Open Address"), 7, 93, 47, 8, Group, IDC_OPEN_ADDR},
    {K::Edit, IDC_OPEN_ADDR, nullptr, 63, 91, 40, 14, kEdit},
    {K::Edit, IDC_STATUS_ADDR, nullptr, 63, 115, 40, 14, kEdit},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Status Address"), 7, 116, 50, 8, Group, IDC_STATUS_ADDR},
    {K::AutoCheckBox, IDC_GPIO, QT_TRANSLATE_NOOP("Templates", "GPIO"), 7, 39, 33, 10, TabStop},
    {K::Edit, IDC_OPEN1, nullptr, 190, 90, 40, 14, kEdit},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "CashDrawer1 Value"), 119, 93, 64, 8, Group, IDC_OPEN1},
    {K::Edit, IDC_OPEN2, nullptr, 190, 114, 40, 14, kEdit},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "CashDrawer2 Value"), 119, 117, 64, 8, Group, IDC_OPEN2},
    {K::Edit, IDC_CLOSE, nullptr, 190, 136, 40, 14, kEdit},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Close Value"), 119, 136, 64, 8, Group, IDC_CLOSE},
    {K::Edit, IDC_STATUS_MASK, nullptr, 63, 136, 40, 14, kEdit},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Status Mask"), 7, 137, 47, 8, Group, IDC_STATUS_MASK},
    {K::Edit, IDC_GPIO_INIT, nullptr, 14, 67, 223, 14, kEdit},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "GPIO initial. (addr,data,addr,data,...)"), 7, 54, 236, 8, Group, IDC_GPIO_INIT},
    {K::Edit, IDC_NAME, nullptr, 32, 11, 108, 14, kEdit},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Model"), 7, 13, 22, 8, Group, IDC_NAME},
    {K::Edit, IDC_SLEEP, nullptr, 63, 158, 40, 14, kEdit},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Sleep  (ms.)"), 7, 159, 47, 8, Group, IDC_SLEEP},
    // The connection, on the GPIO box's row. A port model shows the port
    // fields above, where they always were; a printer model and a serial
    // drawer show their own fields in their place instead (the sleep and the
    // inverted status serve every kind and stay, the status mask a port
    // model and a printer). A serial drawer's trigger, warm-up, power and
    // status line stand where a printer's flow control, pulse off, status
    // address and status mask do.
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Connection"), 119, 40, 48, 8, Group, IDC_CONNECTION},
    {K::DropDownList, IDC_CONNECTION, nullptr, 170, 37, 73, 40, VScroll | TabStop},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Device"), 7, 56, 54, 8, Group, IDC_DEVICE},
    {K::DropDown, IDC_DEVICE, nullptr, 63, 54, 127, 60, VScroll | TabStop},
    {K::PushButton, IDC_PROBE, QT_TRANSLATE_NOOP("Templates", "Probe"), 195, 54, 48, 14, TabStop},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Speed (baud)"), 7, 76, 54, 8, Group, IDC_BAUD},
    {K::Edit, IDC_BAUD, nullptr, 63, 74, 40, 14, kEdit},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Flow control"), 119, 76, 48, 8, Group, IDC_FLOW},
    {K::DropDownList, IDC_FLOW, nullptr, 170, 74, 73, 40, VScroll | TabStop},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Trigger"), 119, 76, 48, 8, Group, IDC_TRIGGER},
    {K::DropDownList, IDC_TRIGGER, nullptr, 170, 74, 73, 40, VScroll | TabStop},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Pulse off (ms.)"), 7, 93, 54, 8, Group, IDC_PULSE_OFF},
    {K::Edit, IDC_PULSE_OFF, nullptr, 63, 91, 40, 14, kEdit},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Warm-up (ms.)"), 7, 93, 54, 8, Group, IDC_WARMUP},
    {K::Edit, IDC_WARMUP, nullptr, 63, 91, 40, 14, kEdit},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Kick 1 bytes"), 119, 93, 48, 8, Group, IDC_KICK1},
    {K::Edit, IDC_KICK1, nullptr, 170, 91, 73, 14, kEdit},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Kick 2 bytes"), 119, 117, 48, 8, Group, IDC_KICK2},
    {K::Edit, IDC_KICK2, nullptr, 170, 114, 73, 14, kEdit},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Power line"), 7, 116, 54, 8, Group, IDC_POWER},
    {K::DropDownList, IDC_POWER, nullptr, 63, 114, 50, 40, VScroll | TabStop},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Status line"), 7, 137, 54, 8, Group, IDC_STATUS_LINE},
    {K::DropDownList, IDC_STATUS_LINE, nullptr, 63, 136, 50, 40, VScroll | TabStop},
    {K::StaticLeft, kNoId, QT_TRANSLATE_NOOP("Templates", "Status query"), 119, 137, 48, 8, Group, IDC_STATUS_QUERY},
    {K::Edit, IDC_STATUS_QUERY, nullptr, 170, 136, 73, 14, kEdit},
    {K::AutoCheckBox, IDC_STATUS_INVERT, QT_TRANSLATE_NOOP("Templates", "Invert status (open reads closed)"), 119, 160, 124, 10, TabStop},
};

} // namespace

// A const object at namespace scope is local to its file unless an earlier declaration makes it
// extern, so this text and the three templates below depend on the include of Templates.h. The "&"
// marks the letter after it as the menu shortcut; a translation can put it before another letter.
const char kAboutMenuText[] = QT_TRANSLATE_NOOP("Templates", "&About Kestrune...");

// The title is a plain literal, not marked for translation like the other two. The lowest row ends
// at y 112 + 14 = 126 of 140 and the right column at x 73 + 50 = 123 of 138. The hidden
// IDC_OPEN_PORT shares the row at y 69 with IDC_GET_STATUS and would cover its right part, x 71 to
// 107, if both were shown. The 30 given as the height of IDC_MODEL reaches y 37, past the top of
// IDC_OPEN_DRAWER1 at 31, so it cannot be the height of the closed box.
const DialogTemplate kMainDialogTemplate{102, "Kestrune", 138, 140, 9, kMainControls};
// The OK button ends at x 178 + 50 = 228 of 235, and the texts end at x 40 + 119 = 159, which
// leaves 19 between them for a longer translation. The "%1" in the version text is a place marker
// that translations have to keep.
const DialogTemplate kAboutDialogTemplate{100, QT_TRANSLATE_NOOP("Templates", "About Kestrune"), 235, 55, 9, kAboutControls};
// One size serves every connection kind, since their fields take each other's places. The widest
// entries end at x 243 of 262, and the buttons at y 192 + 14 = 206 of 220. The IDC_SLEEP row ends
// at y 158 + 14 = 172, so 20 units are free above the buttons: room for one more row of height 14,
// while a second one needs the buttons moved down and this height raised.
const DialogTemplate kPropertyDialogTemplate{129, QT_TRANSLATE_NOOP("Templates", "Property"), 262, 220, 8, kPropertyControls};

} // namespace kestrune::app
