#include "mainwindow/ui/running_copies_sockets.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <memory>
#include <unistd.h>

#include "mainwindow/running_copies.h"
#include "molecule/current_molecule.h"

namespace runningcopiesui_detail {

QString Folder() {
    QString d = qEnvironmentVariable("QV_COPIES_DIR");
    if (d.isEmpty()) d = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (d.isEmpty()) d = QDir::tempPath();
    QDir().mkpath(d);
    return d;
}

QString Prefix() { return QStringLiteral("quorvanta-copy-%1-").arg(getuid()); }

class TSocketLink final : public TCopyLink {
public:
    bool Open(const QString& address) {
        FSocket.connectToServer(address);
        return FSocket.waitForConnected(1000);
    }
    bool Send(int msg, std::int64_t wparam, std::int64_t lparam, std::int64_t& answer) override {
        if (FSocket.state() != QLocalSocket::ConnectedState) return false;
        FSocket.write(QStringLiteral("%1 %2 %3\n").arg(msg).arg(wparam).arg(lparam).toLatin1());
        if (!FSocket.waitForBytesWritten(3000)) return false;
        while (!FSocket.canReadLine())
            if (!FSocket.waitForReadyRead(3000)) return false; // closed or silent
        bool ok = false;
        answer = FSocket.readLine().trimmed().toLongLong(&ok);
        return ok;
    }

private:
    QLocalSocket FSocket;
};

class TSocketCopies final : public QObject, public TCopiesTransport {
public:
    bool Start() {
        FAddress = QDir(Folder()).filePath(Prefix() + QString::number(QCoreApplication::applicationPid()));
        QLocalServer::removeServer(FAddress);
        FServer.setSocketOptions(QLocalServer::UserAccessOption);
        if (!FServer.listen(FAddress)) return false;
        connect(&FServer, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* s = FServer.nextPendingConnection()) {
                connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QLocalSocket::readyRead, s, [this, s] {
                    while (s->canReadLine()) {
                        const QList<QByteArray> p = s->readLine().trimmed().split(' ');
                        std::int64_t a = 0;
                        if (p.size() == 3 && Molecule) a = AnswerCopyMessage(*Molecule, p[0].toInt(), p[1].toLongLong(), p[2].toLongLong());
                        s->write(QByteArray::number(qlonglong(a)) + '\n');
                    }
                    s->flush();
                });
            }
        });
        return true;
    }
    ~TSocketCopies() override { FServer.close(); }

    std::vector<std::string> OtherAddresses() override {
        std::vector<std::string> r;
        QDir d(Folder());
        for (const QString& f : d.entryList({Prefix() + "*"}, QDir::System | QDir::Files, QDir::Name)) {
            const QString full = d.filePath(f);
            if (full != FAddress) r.push_back(full.toStdString());
        }
        return r;
    }
    std::unique_ptr<TCopyLink> Connect(const std::string& address) override {
        auto link = std::make_unique<TSocketLink>();
        if (!link->Open(QString::fromStdString(address))) return nullptr;
        return link;
    }
    const QString& Address() const { return FAddress; }
    // The molecule the other copies are answered about (none: every answer is 0).
    const TMolecule* Molecule = nullptr;

private:
    QLocalServer FServer;
    QString FAddress;
};

std::unique_ptr<TSocketCopies> Copies;

} // namespace runningcopiesui_detail

void InstallRunningCopies(const TMolecule& mol) {
    using namespace runningcopiesui_detail;
    if (Copies) {
        Copies->Molecule = &mol;
        return;
    }
    Copies = std::make_unique<TSocketCopies>();
    Copies->Molecule = &mol;
    if (!Copies->Start()) {
        Copies.reset();
        return;
    }
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { Copies.reset(); });
}

void StopAnsweringAbout(const TMolecule& mol) {
    using namespace runningcopiesui_detail;
    if (Copies && Copies->Molecule == &mol) Copies->Molecule = nullptr;
}

TCopiesTransport* RunningCopies() { return runningcopiesui_detail::Copies.get(); }

std::string OwnCopyAddress() {
    return runningcopiesui_detail::Copies ? runningcopiesui_detail::Copies->Address().toStdString() : std::string();
}

std::string CopiesFolder() { return runningcopiesui_detail::Folder().toStdString(); }
std::string CopySocketPrefix() { return runningcopiesui_detail::Prefix().toStdString(); }
