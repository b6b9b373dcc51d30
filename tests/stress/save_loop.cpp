// kestrune_save_loop: saves models through the program's real save path
// (KestruneCore on the simulated bus: addModel / editCurrentModel with the
// property dialog's StoreFields, then writeModel's one replacement of the
// file), for the crash and concurrency tests.
//
//   kestrune_save_loop cycle PATH [SAVES]
//       Loads the file and, round after round, saves each loaded model whose
//       name starts with "Model " at its next version (StressModels.h).
//       After the first save it writes "saving" to standard output. Without
//       SAVES it runs until killed.
//   kestrune_save_loop add PATH PREFIX COUNT ROUNDS
//       Loads the file, adds COUNT models "PREFIX 0".. at version 1, then
//       saves each of them again at versions 2..ROUNDS.
//
// Exits 0 when every save succeeded, 1 (after the messages on standard error)
// when one failed, 2 on bad arguments.

#include "StressModels.h"

#include "FakeOutside.h"
#include "ShowingCore.h"
#include "core/KestruneCore.h"

#include <QCoreApplication>

#include <cstdio>

using namespace kestrune;

namespace {

class StderrMessages final : public UserMessages {
public:
    void showMessage(const QString& text, const QString& detail) override
    {
        std::fprintf(stderr, "%s\n%s\n", text.toLocal8Bit().constData(), detail.toLocal8Bit().constData());
        ++count;
    }
    int count = 0;
};

struct Program {
    Program() : core(bus, wait, list, messages) {}

    bool saveVersion(const QString& name, std::uint32_t version)
    {
        if (!list.selectText(name))
            return false;
        core.selectionChanged();
        return core.editCurrentModel([&](DrawerModel& m) {
            StoreFields(m, stress::fieldsForVersion(name, version));
            return true;
        });
    }

    SimulatedPortAccess bus;
    testing::FakeWait wait;
    SortedModelList list;
    StderrMessages messages;
    testing::ShowingCore core;
};

int cycle(const QString& path, long long saves)
{
    Program p;
    if (!p.core.loadModels(path))
        return 1;
    QStringList names;
    std::vector<std::uint32_t> versions;
    for (int i = 0; i < p.core.table().names().size(); ++i) {
        const QString& name = p.core.table().names()[i];
        if (!name.startsWith(u"Model "))
            continue;
        names.append(name);
        versions.push_back(p.core.table().slot(i)->sleepMs);
    }
    if (names.isEmpty())
        return 1;
    for (long long done = 0; saves < 0 || done < saves; ++done) {
        const auto k = static_cast<qsizetype>(done % names.size());
        if (!p.saveVersion(names[k], ++versions[static_cast<std::size_t>(k)]))
            return 1;
        if (done == 0) {
            std::fputs("saving\n", stdout);
            std::fflush(stdout);
        }
    }
    return 0;
}

int add(const QString& path, const QString& prefix, int count, int rounds)
{
    Program p;
    if (!p.core.loadModels(path))
        return 1;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1 %2").arg(prefix).arg(i);
        const bool added = p.core.addModel([&](DrawerModel& m) {
            StoreFields(m, stress::fieldsForVersion(name, 1));
            return true;
        });
        if (!added)
            return 1;
    }
    for (int v = 2; v <= rounds; ++v) {
        for (int i = 0; i < count; ++i) {
            if (!p.saveVersion(QStringLiteral("%1 %2").arg(prefix).arg(i), static_cast<std::uint32_t>(v)))
                return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 3 && args[1] == u"cycle")
        return cycle(args[2], args.size() > 3 ? args[3].toLongLong() : -1);
    if (args.size() == 6 && args[1] == u"add")
        return add(args[2], args[3], args[4].toInt(), args[5].toInt());
    std::fputs("usage: kestrune_save_loop cycle PATH [SAVES] | add PATH PREFIX COUNT ROUNDS\n", stderr);
    return 2;
}
