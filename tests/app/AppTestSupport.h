#pragma once
// What the dialog tests share: stand-ins for the outside world (messages,
// the pulse wait), settings files in a temporary folder, and a way to act on
// a modal dialog once it has opened.

#include "DrawerFixtures.h"
#include "app/CKestruneDlg.h"
#include "ports/SimulatedPortAccess.h"
#include "ports/TraceSink.h"
#include "ports/TracingPortAccess.h"
#include "core/UserMessages.h"
#include "model/DrawerModel.h"
#include "ports/Wait.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kestrune::test {

// Records every message, and whether the watched window was on screen then.
class RecordingMessages final : public UserMessages {
public:
    struct Shown {
        QString text;
        QString detail;
        bool watchedVisible;
    };
    void showMessage(const QString& text, const QString& detail = QString()) override
    {
        shown.push_back({text, detail, watched && watched->isVisible()});
    }
    QStringList texts() const
    {
        QStringList t;
        for (const Shown& s : shown)
            t.append(s.text);
        return t;
    }
    QWidget* watched = nullptr;
    std::vector<Shown> shown;
};

// Returns at once and remembers how long it was asked to wait. Its clock
// stands still, so a deadline is always the whole wait away.
class RecordingWait final : public Wait {
public:
    TimePoint now() const override { return TimePoint(); }
    bool waitMs(std::uint32_t ms) override
    {
        waits.push_back(ms);
        return true;
    }
    std::vector<std::uint32_t> waits;
};

// A drawer on the parallel port's lines: pulses at 378, status at 379
// (the shared "Till" model, 200 ms pulses), named "LPT".
inline DrawerModel lptModel()
{
    DrawerModel m = kestrune::testing::tillModel(200);
    m.name = QStringLiteral("LPT");
    return m;
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString fixturePath(const char* name)
{
    return QStringLiteral(KESTRUNE_APP_FIXTURES "/") + QString::fromLatin1(name);
}

// A main dialog over a simulated bus (with the recording layer over it that
// the port monitor observes), on a settings file in a fresh temporary folder
// (a copy of `fixture`, or none at all when it is null).
struct DialogRig {
    // pulseWait: the wait the pulses use instead of the instant one (a real,
    // cancellable wait, or a HeldWait, for the tests of a running pulse); not
    // owned. portClock: the time of the bus's records and of the recorder's
    // (by default the monotonic clock; a HeldWait's clock for exact pulse
    // lengths).
    explicit DialogRig(const char* fixture, PortStartFailure startFailure = PortStartFailure::None,
                       Wait* pulseWait = nullptr, SimulatedPortAccess::Clock portClock = {})
        : ports(portClock), trace(std::move(portClock))
    {
        settingsPath = dir.filePath(QStringLiteral("cashdrawer.ini"));
        if (fixture)
            QFile::copy(fixturePath(fixture), settingsPath);
        QFile::setPermissions(settingsPath, QFile::ReadOwner | QFile::WriteOwner);
        ports.failStartWith(startFailure);
        dlg = std::make_unique<app::CKestruneDlg>(recorder, pulseWait ? *pulseWait : wait, messages,
                                                  settingsPath);
        messages.watched = dlg.get();
    }
    // Initialises the dialog and puts it on screen, as the modal run does.
    void start()
    {
        dlg->OnInitDialog();
        dlg->show();
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    }
    // A drawer button's pulse runs on the dialog's command job: returns once
    // it has ended.
    void finishCommand() { QTRY_VERIFY_WITH_TIMEOUT(!dlg->commandRunning(), 15000); }
    // The property dialog's save runs on the dialog's save job: returns once
    // it has ended (its result shown, the model list updated).
    void finishSave() { QTRY_VERIFY_WITH_TIMEOUT(!dlg->saving(), 15000); }
    QByteArray fileBytes() const { return readFile(settingsPath); }

    QTemporaryDir dir;
    QString settingsPath;
    SimulatedPortAccess ports;
    TraceSink trace;  // written nowhere: the clock of the recorder's records
    TracingPortAccess recorder{ports, trace};
    RecordingWait wait;
    RecordingMessages messages;
    std::unique_ptr<app::CKestruneDlg> dlg;
};

// Calls `act` with the next modal dialog of type D once it is open (the
// caller then opens it with a blocking exec). Fails the test if none opens.
template <class D>
void onNextModal(std::function<void(D*)> act)
{
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, act] {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(d);
        } else if (++*waited > 500) {  // 5 s
            timer->stop();
            timer->deleteLater();
            if (QWidget* m = QApplication::activeModalWidget())
                m->close();
            QFAIL("the expected modal dialog did not open");
        }
    });
    timer->start(10);
}

} // namespace kestrune::test
