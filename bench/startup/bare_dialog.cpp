// The yardstick for the dialog program's start-up: a bare Qt dialog with a
// few ordinary widgets, shown modally the way kestrune shows its main dialog.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("bare_dialog"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("A bare dialog")));
    layout->addWidget(new QComboBox);
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    return dialog.exec();
}
