#include "app/Screenshots.h"

#include "app/CAboutDlg.h"
#include "app/CKestruneDlg.h"
#include "app/CProp.h"
#include "model/PrinterSettings.h"

#include <QDir>
#include <QPixmap>

#include <cstdio>

namespace kestrune::app {
namespace {

bool save(QWidget& w, const QDir& dir, const QString& name)
{
    w.show();
    w.activateWindow();
    const QString path = dir.filePath(name);
    const bool ok = w.grab().save(path, "PNG");
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    w.hide();
    return ok;
}

} // namespace

bool writeScreenshots(CKestruneDlg& dlg, UserMessages& messages, const QString& dir)
{
    QDir out(dir);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
        return false;
    }
    dlg.OnInitDialog();
    bool ok = save(dlg, out, QStringLiteral("main.png"));

    // A copy, so that nothing of the loaded model changes.
    DrawerModel shown = g_pCurModel ? *g_pCurModel : DrawerModel{};
    CProp prop(&dlg, CProp::EditMode, shown, messages);
    ok = save(prop, out, QStringLiteral("property.png")) && ok;

    // The first receipt-printer model, if the file has one.
    const ModelTable& table = dlg.core().table();
    for (int i = 0; i < table.names().size(); ++i) {
        if (const DrawerModel* m = table.slot(i); m && isPrinterModel(*m)) {
            DrawerModel printer = *m;
            CProp printerProp(&dlg, CProp::EditMode, printer, messages);
            ok = save(printerProp, out, QStringLiteral("property-printer.png")) && ok;
            break;
        }
    }

    CAboutDlg about(&dlg);
    ok = save(about, out, QStringLiteral("about.png")) && ok;
    return ok;
}

} // namespace kestrune::app
