#pragma once
// "Image capture": the current picture copied to the clipboard at a chosen size,
// as a bitmap, a JPEG-compressed bitmap or a metafile.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QSlider;

class TImCapForm : public QDialog {
    Q_OBJECT
public:
    explicit TImCapForm(QWidget* parent = nullptr);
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
    double FKFormH = 0.75;
    int FFormW = 0;
    bool FUpdating = false;
};

TImCapForm& ImCapForm();
