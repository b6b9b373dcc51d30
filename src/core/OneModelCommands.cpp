/*
 * Fills slot 0 of a private table with the model and selects it, after m_commands was bound to the
 * empty containers.
 */
#include "core/OneModelCommands.h"

namespace kestrune {

OneModelCommands::OneModelCommands(const DrawerModel& model, PortAccess& ports, Wait& wait,
                                   PrinterLinkFactory* links)
    : m_commands(m_table, m_list, ports, wait)
{
    m_table.setLoaded(0, model.name, model);
    m_list.addItem(model.name);
    m_list.selectPosition(0);
    m_commands.setPrinterLinks(links);
}

} // namespace kestrune
