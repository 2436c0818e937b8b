#pragma once
// "Old graphs data digitizer": the picture with its scroll bars, the action on a left
// click, the reference points, the current point and the table of picked values.
// Mirrors TOldGraphsReaderCore.
#include "charts/graph_digitizer.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QScrollBar;
class TOriginGrid;
class TDigitizerImage;

class TOldGraphsReaderForm : public QWidget {
    Q_OBJECT
public:
    explicit TOldGraphsReaderForm(QWidget* parent = nullptr);

    TOldGraphsReaderCore Core;
    TDigitizerImage* Image1;
    QScrollBar* ImageXScroll;
    QScrollBar* ImageYScroll;
    QComboBox* ActionCombo;
    QLineEdit* RefEdits[2][4];
    QLineEdit* CurEdits[4];
    QCheckBox* BigCrossesCheck;
    TOriginGrid* ExtrPointsGrid;

    // Loads a picture file (Qt's readers) at natural size; false when it cannot be read.
    bool LoadImageFile(const QString& filename);
    void ReadControls();
    void MirrorControls();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class TDigitizerImage : public QWidget {
    Q_OBJECT
public:
    TDigitizerImage(TOldGraphsReaderForm& form, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TOldGraphsReaderForm& FForm;
};

TOldGraphsReaderForm& OldGraphsReaderForm();
// A Qt image into the program's bitmap.
TBitmap32 ImageToBitmap32(const class QImage& image);
