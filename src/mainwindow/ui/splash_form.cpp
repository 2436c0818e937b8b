#include "mainwindow/ui/splash_form.h"

#include "foundation/simple_helpers.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

TLogoForm::TLogoForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    auto* l = new QVBoxLayout(this);
    auto* title = new QLabel("Quorvanta", this);
    QFont f = title->font();
    f.setPointSize(28);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    l->addWidget(title);
    auto* ver = new QLabel(QString("Build %1").arg(QString::fromStdString(GetQuorvantaFullVerNum())), this);
    ver->setAlignment(Qt::AlignCenter);
    l->addWidget(ver);
    setStyleSheet("background: #20304a; color: white;");
    resize(380, 200);
    FShownAt = QDateTime::currentMSecsSinceEpoch();
}

void TLogoForm::EndShowing(int ms) {
    qint64 left = ms - (QDateTime::currentMSecsSinceEpoch() - FShownAt);
    if (left <= 0) {
        close();
        deleteLater();
    } else {
        QTimer::singleShot(static_cast<int>(left), this, [this] {
            close();
            deleteLater();
        });
    }
}
