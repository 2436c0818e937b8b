#pragma once
// The splash window shown while the program starts without a file.
#include <QWidget>

class TLogoForm : public QWidget {
    Q_OBJECT
public:
    TLogoForm();
    // Closes the splash once `ms` milliseconds have passed since it appeared.
    void EndShowing(int ms);
private:
    qint64 FShownAt = 0;
};
