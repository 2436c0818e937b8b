#pragma once
// "Build custom animated gif file": an animated GIF from picture files and clipboard pictures.
#include "mainwindow/animation_saving.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TCustomAniGifForm : public QDialog {
    Q_OBJECT
public:
    explicit TCustomAniGifForm(QWidget* parent = nullptr);
    TCustomAniGif FList;

    // Empties the list and shows the window.
    void Proceed();
    void hfSafeShow();
    void ClearButtonClick();
    void AddFileButtonClick();
    void AddMultipleFilesButtonClick();
    void AddClipboardButtonClick();
    void SaveButtonClick();
    void CopyButtonClick();

    QPlainTextEdit* FilesMemo = nullptr;
    QLabel* ImageSizeLabel = nullptr;
    QLineEdit* FrameIntervalEdit = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The file dialogs; empty when cancelled.
    QStringList ChooseOpenFiles(const QString& title, bool multiple);
    QString ChooseSaveFile();
    void SyncFromMemo();
    void ShowList();
    bool Interval(int& ms) const;
    // Reads a picture file into the list; false when it cannot be read.
    bool AddFile(const std::string& filename);
    // The pictures of the frames that are files; a file that cannot be read is left out.
    TPictureFiles ReadFrameFiles() const;
};

TCustomAniGifForm* CustomAniGifForm();
// Loads a BMP, JPEG or PNG picture into our bitmap form.
bool LoadPictureFile(const std::string& filename, TBitmap32& bitmap);
