// A text added to a library after its translations were brought up to date:
// the translation check must name it.
#include <QCoreApplication>

QString greeting()
{
    return QCoreApplication::translate("Greeting", "The drawer is ready");
}
