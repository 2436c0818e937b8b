#pragma once
// The picture of the molecule: shows the frame the renderer drew, and only
// repaints the sectors that changed. It never draws the scene itself.
#include <QImage>
#include <QWidget>

struct TPicture;

class TPictureWidget : public QWidget {
    Q_OBJECT
public:
    // Shows the frames of that picture.
    explicit TPictureWidget(TPicture& picture, QWidget* parent = nullptr);
    // Takes the picture's scene bitmap as the new frame and schedules the changed sectors.
    void PresentFrame(bool wholeframe);
    const QImage& Frame() const { return FFrame; }
    // Copies an image onto the shown frame at (0, 0) (until the next frame).
    void DrawOverFrame(const QImage& image);
    int PaintCount() const { return FPaintCount; }
signals:
    void Resized();
protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
private:
    TPicture& FSource;
    QImage FFrame;
    int FPaintCount = 0;
};
