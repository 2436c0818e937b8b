// A stand-in running copy for the tests: a water molecule with atoms 1 and 3 selected, answering
// the requests of other copies on a socket of the copies' folder. With a number N it quits after
// answering N requests, as a copy closed while it is read. Prints "ready" once it listens.
#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <cstdio>
#include <cstdlib>

#include "mainwindow/running_copies.h"
#include "mainwindow/ui/running_copies_sockets.h"
#include "molecule/current_molecule.h"

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TMolecule mol;
    mol.Reset();
    mol.AddAtom(TVect{0, 0, 0.1173}, 8);
    mol.AddAtom(TVect{0, 0.7572, -0.4692}, 1);
    mol.AddAtom(TVect{-1.5, -0.7572, -0.4692}, 1);
    mol.AddSelected(0, true, false);
    mol.AddSelected(2, true, false);
    const int quitafter = argc > 1 ? std::atoi(argv[1]) : 0;
    if (quitafter <= 0) {
        InstallRunningCopies(mol);
        std::printf("ready\n");
        std::fflush(stdout);
        return app.exec();
    }
    QLocalServer server;
    const QString name = QDir(QString::fromStdString(CopiesFolder()))
                             .filePath(QString::fromStdString(CopySocketPrefix()) +
                                       QString::number(QCoreApplication::applicationPid()));
    QLocalServer::removeServer(name);
    if (!server.listen(name)) return 1;
    int answered = 0;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* s = server.nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::readyRead, s, [&, s] {
                while (s->canReadLine()) {
                    const QList<QByteArray> p = s->readLine().trimmed().split(' ');
                    if (++answered > quitafter) {
                        server.close();
                        std::_Exit(0); // gone without an answer
                    }
                    std::int64_t a = AnswerCopyMessage(mol, p[0].toInt(), p[1].toLongLong(), p[2].toLongLong());
                    s->write(QByteArray::number(qlonglong(a)) + '\n');
                }
                s->flush();
            });
        }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
