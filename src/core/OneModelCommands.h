#pragma once
// The drawer commands for one model, apart from the window's model list: a
// drawer test runs on a worker thread while the user goes on choosing and
// editing models in the window, so it works on its own copy of the model,
// selected in a list of its own, over the same ports and printer links.

#include "drawer/DrawerCommands.h"
#include "model/DrawerModel.h"
#include "model/ModelList.h"

namespace kestrune {

class OneModelCommands {
public:
    // links: where a receipt-printer model is reached (none: refused). Not owned.
    OneModelCommands(const DrawerModel& model, PortAccess& ports, Wait& wait, PrinterLinkFactory* links);
    OneModelCommands(const OneModelCommands&) = delete;
    OneModelCommands& operator=(const OneModelCommands&) = delete;

    DrawerCommands& commands() { return m_commands; }
    const DrawerModel& model() const { return *m_table.slot(0); }

private:
    ModelTable m_table;
    SortedModelList m_list;
    DrawerCommands m_commands;
};

} // namespace kestrune
