#pragma once
// "Save picture": the current picture as a bitmap, JPEG, GIF or metafile at a chosen size.
#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class TSavepicturedialog : public QDialog {
    Q_OBJECT
public:
    TSavepicturedialog(QWidget* parent = nullptr);
    int formwidth = 0, formheight = 0;
    double kformh = 0.75;
    // Shows the dialog with the picture's size; false when cancelled.
    bool Execute();
    // Renders and writes the picture in the chosen kind (0 bitmap, 1 JPEG, 2 GIF, 3 metafile).
    bool SaveTo(const std::string& filename);
    int SaveType() const;
    QRadioButton* Types[4] = {};
    QCheckBox* proportcheck = nullptr;
    QCheckBox* cutpiccheck = nullptr;
    QCheckBox* TempImEnlargeCheck = nullptr;
    QLineEdit* picwidthedit = nullptr;
    QLineEdit* picheightedit = nullptr;
    QLineEdit* formwidthedit = nullptr;
    QLineEdit* formheightedit = nullptr;
};

TSavepicturedialog* Savepicturedialog();
