#pragma once
// The two-dimensional scan surface window: the coloured map with isolines, the axis
// names, the readouts, the colour and isoline controls, the value table and the
// energy recount panel. Mirrors TScan2dCore. Escape closes, Ctrl+C copies the table.
#include "charts/scan_2d_map.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;
class TOriginGrid;
class TResultData;
class TEnergyRecountPanel;
class TScan2dImage;

class TScan2dGraphForm : public QWidget {
    Q_OBJECT
public:
    explicit TScan2dGraphForm(QWidget* parent = nullptr);

    void ViewCustomGraph(const std::vector<TSource3dValsElement>& vals, const std::string& graphname,
                         const std::string& x1name, const std::string& x2name, const std::string& yname,
                         int recounttype);
    void ViewScanGraph(TResultData& results, int jobnum, int graphtype);

    TScan2dCore Core;

    TScan2dImage* Image1;
    QLabel* BottomLabelImage;
    QLabel* LeftLabelImage;
    QLineEdit* X1Edit;
    QLineEdit* X2Edit;
    QLineEdit* EnEdit;
    QCheckBox* DrawIsoLinesCheck;
    QLineEdit* IsoLinesBegEdit;
    QLineEdit* IsoLinesStepEdit;
    QScrollBar* IsoLineBegScroll;
    QScrollBar* IsoLineStepScroll;
    QLabel* ColorRangeImage;
    QLineEdit* MinDeptEdit;
    QLineEdit* MaxDeptEdit;
    QScrollBar* ColMinScroll;
    QScrollBar* ColIntScroll;
    QToolButton* FitButton;
    QToolButton* ZoomInButton;
    QToolButton* ZoomOutButton;
    QPushButton* CopyPictureButton;
    TOriginGrid* OriginGrid1;
    TEnergyRecountPanel* Recount;
    QPushButton* HelpButton;
    QPushButton* CloseButton;

    void MirrorControls();
    // Redraws the picture at the image's size and shows it.
    void Redraw();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Run(const std::function<void()>& handler);
    bool FMirroring = false;
};

// The picture of the map: draws the core's bitmap, zoom rectangle, pans and readouts.
class TScan2dImage : public QWidget {
    Q_OBJECT
public:
    explicit TScan2dImage(TScan2dGraphForm& form, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TScan2dGraphForm& FForm;
    bool FImageMouseScrolling = false;
    bool FMouseRegionChoosing = false;
    int FLastMouseX = 0, FLastMouseY = 0;
    int FPressX = 0, FPressY = 0;
    int FCurX = 0, FCurY = 0;
};

TScan2dGraphForm& Scan2dGraphForm();
// The bitmap as a Qt image (red in bits 16..23).
class QImage;
QImage Bitmap32ToImage(const TBitmap32& bitmap);
