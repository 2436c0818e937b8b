#pragma once
// "Image capture": the current picture copied to the clipboard at a chosen size,
// as a bitmap, a JPEG-compressed bitmap or a metafile.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QSlider;
struct TPicture;

class TImCapForm : public QDialog {
    Q_OBJECT
public:
    // Copies what is drawn in pic.
    TImCapForm(QWidget* parent, TPicture& pic);
    // Asks the parameters (metafiles allowed) and copies the picture on "Ok".
    void Execute(int formwidth, int formheight);
    // The dialog; true when closed with "Ok".
    bool GetImageSaveParameters(int formwidth, int formheight, bool cansavemetafile, int& newwidth, int& newheight,
                                bool& savemetafile, bool& savejpg, bool& saveantialias, bool& cropedges);
    void CopyToClipbrd(int wid, int hei, bool savemet, bool savejpg, bool saveantial, bool cropedges);

    QSlider* SizeTrack = nullptr;
    QLineEdit* picwidthedit = nullptr;
    QLineEdit* picheightedit = nullptr;
    QCheckBox* copymetcheck = nullptr;
    QCheckBox* CopyJPGCheck = nullptr;
    QCheckBox* TempImEnlargeCheck = nullptr;
    QCheckBox* CropEdgesCheck = nullptr;

private:
    TPicture& FPicture;
    double FKFormH = 0.75;
    int FFormW = 0;
    bool FUpdating = false;
};

// The capture window owner keeps, copying what is drawn in pic.
TImCapForm& ImCapForm(QWidget& owner, TPicture& pic);
