/*
 * Reads data points off a picture of a graph. The work is done by Core, which keeps its own copy
 * of the control values; the widgets here only feed and show it. An action therefore goes in a
 * fixed order: ReadControls copies the typed texts into Core, Core acts, and MirrorControls writes
 * the result back and requests a repaint. Mirroring without reading first would overwrite what the
 * user has just typed. TDigitizerImage passes mouse events and its size to Core and paints the
 * picture Core has prepared.
 */
#include "charts/ui/graph_digitizer_form.h"

#include "charts/ui/scan_2d_form.h"
#include "foundation/ui/table_grid.h"
#include "platform/notifier.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

TBitmap32 ImageToBitmap32(const QImage& image) {
    // Fixes the layout at 32 bits per pixel, so that a scan line can be read as QRgb whatever
    // format the picture came in.
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    TBitmap32 b;
    b.SetSize(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        // RGB32 carries 0xFF in the top byte; the mask clears it, so 0xFF102030 is stored as
        // 0x102030.
        for (int x = 0; x < img.width(); ++x) b.ScanLine(y)[x] = line[x] & 0xFFFFFFu;
    }
    return b;
}

namespace digitizerform_detail {
QPushButton* NewButton(const char* caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}
// Mirroring happens on every mouse move over the picture, and an unconditional setText would throw
// the cursor to the end of an edit each time.
void SetText(QLineEdit* e, const std::string& s) {
    if (e->text().toStdString() != s) e->setText(QString::fromStdString(s));
}
} // namespace digitizerform_detail

// Called from the form's constructor, when the form is only partly built, so the reference may be
// stored here but not used. Mouse tracking lets moves without a button reach Core as well.
TDigitizerImage::TDigitizerImage(TOldGraphsReaderForm& form, QWidget* parent) : QWidget(parent), FForm(form) {
    setMouseTracking(true);
    setMinimumSize(300, 200);
}

void TDigitizerImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Painted unscaled from the top left corner, which is why mouse positions can go to Core as
    // they are.
    p.drawImage(0, 0, Bitmap32ToImage(FForm.Core.Image));
}

void TDigitizerImage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FForm.ReadControls();
    // Core has to know the size of the view it prepares the picture for; the mirroring that
    // follows also requests the repaint.
    FForm.Core.SetImageSize(width(), height());
    FForm.MirrorControls();
}

// A press only informs Core. The controls follow with the next move or release, which do mirror.
void TDigitizerImage::mousePressEvent(QMouseEvent* e) {
    FForm.ReadControls();
    if (e->button() == Qt::LeftButton) FForm.Core.LeftDown(e->pos().x(), e->pos().y());
    else if (e->button() == Qt::RightButton) FForm.Core.RightDown(e->pos().x(), e->pos().y());
}

void TDigitizerImage::mouseMoveEvent(QMouseEvent* e) {
    FForm.ReadControls();
    // A move event has no button of its own, so the buttons held down are taken from buttons().
    FForm.Core.MouseMove(e->pos().x(), e->pos().y(), e->buttons() & Qt::LeftButton, e->buttons() & Qt::RightButton);
    FForm.MirrorControls();
}

void TDigitizerImage::mouseReleaseEvent(QMouseEvent* e) {
    FForm.ReadControls();
    if (e->button() == Qt::LeftButton) FForm.Core.LeftUp(e->pos().x(), e->pos().y());
    else FForm.Core.FImageMouseMoveMode = immNope;
    FForm.MirrorControls();
}

// Builds the controls first and connects them afterwards, so that filling them does not run the
// handlers. The closing MirrorControls then brings the controls in line with Core's initial state.
TOldGraphsReaderForm::TOldGraphsReaderForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    using namespace digitizerform_detail;
    setWindowTitle("Old graphs data digitizer");
    resize(1100, 720);
    auto* main = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel("Action on left-click:", this));
    ActionCombo = new QComboBox(this);
    const std::pair<const char*, int> items[] = {{"Nothing", imlNope},
                                                 {"Zoom", imlZoom},
                                                 {"Set reference point 1", imlPickPoint1XY},
                                                 {"Set reference point 1 (X only)", imlPickPoint1X},
                                                 {"Set reference point 1 (Y only)", imlPickPoint1Y},
                                                 {"Set reference point 2", imlPickPoint2XY},
                                                 {"Set reference point 2 (X only)", imlPickPoint2X},
                                                 {"Set reference point 2 (Y only)", imlPickPoint2Y},
                                                 {"Pick original XY values", imlExtractAddPoint}};
    // The mode travels as item data, so the rows can be reordered without touching the enum;
    // MirrorControls finds the row by the same data.
    for (const auto& [cap, mode] : items) ActionCombo->addItem(cap, mode);
    bar->addWidget(ActionCombo);
    auto* zoomout = new QToolButton(this);
    zoomout->setText("-");
    auto* zoomin = new QToolButton(this);
    zoomin->setText("+");
    auto* natural = new QToolButton(this);
    natural->setText("1:1");
    auto* fit = new QToolButton(this);
    fit->setText("Fit");
    QPushButton* load = NewButton("Load image from file", this);
    QPushButton* paste = NewButton("Paste from Clipboard", this);
    for (QWidget* w : std::initializer_list<QWidget*>{zoomout, zoomin, natural, fit, load, paste}) bar->addWidget(w);
    bar->addStretch(1);
    main->addLayout(bar);
    auto* pic = new QGridLayout;
    Image1 = new TDigitizerImage(*this, this);
    ImageXScroll = new QScrollBar(Qt::Horizontal, this);
    ImageYScroll = new QScrollBar(Qt::Vertical, this);
    // The bars have a fixed scale of 0 to 500, and the slider handler converts it to Core's own
    // limits.
    ImageXScroll->setRange(0, 500);
    ImageYScroll->setRange(0, 500);
    pic->addWidget(Image1, 0, 0);
    pic->addWidget(ImageYScroll, 0, 1);
    pic->addWidget(ImageXScroll, 1, 0);
    main->addLayout(pic, 1);
    auto* lower = new QHBoxLayout;
    auto* hints = new QVBoxLayout;
    hints->addWidget(new QLabel("Type very small or big values as follows: 1.2E-15", this));
    hints->addWidget(new QLabel("Right-click the image to scroll", this));
    BigCrossesCheck = new QCheckBox("Show reference points as big crosses", this);
    hints->addWidget(BigCrossesCheck);
    lower->addLayout(hints);
    const char* captions[] = {"Picture X", "Picture Y", "Original X", "Original Y"};
    for (int i = 0; i < 2; ++i) {
        auto* box = new QGroupBox(i == 0 ? "Reference point 1" : "Reference point 2", this);
        auto* g = new QGridLayout(box);
        g->addWidget(new QLabel("Pick point on graph", box), 0, 0, 1, 2);
        g->addWidget(new QLabel("Type graph values here", box), 0, 2, 1, 2);
        // The column order is picture X, picture Y, original X, original Y. ReadControls and
        // MirrorControls address the edits by these indexes, so all three places must change
        // together.
        for (int k = 0; k < 4; ++k) {
            RefEdits[i][k] = new QLineEdit(box);
            g->addWidget(new QLabel(captions[k], box), 1, k);
            g->addWidget(RefEdits[i][k], 2, k);
        }
        lower->addWidget(box);
    }
    auto* cur = new QGroupBox("Current point", this);
    auto* cg = new QGridLayout(cur);
    for (int k = 0; k < 4; ++k) {
        CurEdits[k] = new QLineEdit(cur);
        // These edits only show Core's values; ReadControls does not read them.
        CurEdits[k]->setReadOnly(true);
        cg->addWidget(new QLabel(captions[k], cur), 0, k);
        cg->addWidget(CurEdits[k], 1, k);
    }
    lower->addWidget(cur);
    auto* table = new QVBoxLayout;
    ExtrPointsGrid = new TOriginGrid(this);
    ExtrPointsGrid->SetColCount(2);
    ExtrPointsGrid->SetRowCount(2);
    ExtrPointsGrid->SetFixedCols(0);
    ExtrPointsGrid->SetFixedRows(1);
    ExtrPointsGrid->SetEditing(false);
    ExtrPointsGrid->setMinimumHeight(120);
    table->addWidget(ExtrPointsGrid);
    auto* tb = new QHBoxLayout;
    QPushButton* clear = NewButton("Clear", this);
    QPushButton* copy = NewButton("Copy", this);
    QPushButton* interp = NewButton("Interpolate", this);
    interp->setEnabled(false);
    QPushButton* close = NewButton("Close", this);
    for (QPushButton* b : {clear, copy, interp, close}) tb->addWidget(b);
    table->addLayout(tb);
    lower->addLayout(table);
    main->addLayout(lower);
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k) RefEdits[i][k + 2]->setText(i == 0 ? "0.0" : "1.0");

    // Also fires when MirrorControls selects a row, which merely stores the mode Core already has.
    connect(ActionCombo, &QComboBox::currentIndexChanged, this, [this] {
        Core.FImageLeftClickMode = static_cast<TImageLeftClickActionMode>(ActionCombo->currentData().toInt());
    });
    // Wraps an action that changes the view: the typed values go in first, then the action runs,
    // then the picture is rendered anew, and the controls come last. The lambda is local to the
    // constructor, so the handlers capture it by copy.
    auto view = [this](auto fn) {
        ReadControls();
        fn();
        Core.UpdateCurImage();
        MirrorControls();
    };
    connect(zoomin, &QToolButton::clicked, this, [this, view] { view([this] { Core.ZoomBy(2); }); });
    connect(zoomout, &QToolButton::clicked, this, [this, view] { view([this] { Core.ZoomBy(0.5); }); });
    connect(natural, &QToolButton::clicked, this, [this, view] { view([this] { Core.SetOriginalSize(); }); });
    connect(fit, &QToolButton::clicked, this, [this, view] { view([this] { Core.SetBestFitSize(); }); });
    connect(load, &QPushButton::clicked, this, [this] {
        const QString name = QFileDialog::getOpenFileName(this, "Load image from file");
        // An empty name means the dialog was cancelled and is passed over without a message.
        // LoadImageFile reads and mirrors the controls itself, so it is not wrapped in `view`.
        if (!name.isEmpty() && !LoadImageFile(name))
            qv::GetNotifier().ShowMessage("The picture cannot be read.", qv::MessageKind::Error);
    });
    connect(paste, &QPushButton::clicked, this, [this, view] {
        const QImage img = QApplication::clipboard()->image();
        // A clipboard without a picture leaves everything as it was.
        if (img.isNull()) return;
        view([this, &img] {
            Core.SetPicture(ImageToBitmap32(img));
            // A pasted picture starts fitted to the view, while one loaded from a file starts at
            // its original size.
            Core.SetBestFitSize();
        });
    });
    for (QScrollBar* s : {ImageXScroll, ImageYScroll})
        connect(s, &QScrollBar::sliderMoved, this, [this, view] {
            view([this] {
                const TScrollRecount& r = Core.FScrollRecount;
                // Maps 0..500 linearly onto the limits of the zoom start: with limits -100 and
                // 300, a value of 250 gives 0.5 * 400 - 100 = 100. Dividing by 500.0 keeps the
                // fraction that integer division would lose. An axis whose flag is off keeps its
                // start.
                if (r.UseXScroll)
                    Core.FBitmapScaleData.ZoomBegX =
                        static_cast<int>(std::lround(ImageXScroll->value() / 500.0 * (r.ZBegXMax - r.ZBegXMin) + r.ZBegXMin));
                if (r.UseYScroll)
                    Core.FBitmapScaleData.ZoomBegY =
                        static_cast<int>(std::lround(ImageYScroll->value() / 500.0 * (r.ZBegYMax - r.ZBegYMin) + r.ZBegYMin));
            });
        });
    // The action is empty because `view` already reads the check box into Core and renders the
    // picture.
    connect(BigCrossesCheck, &QCheckBox::clicked, this, [this, view] { view([] {}); });
    connect(clear, &QPushButton::clicked, this, [this] {
        ReadControls();
        Core.ClearTable();
        MirrorControls();
    });
    connect(copy, &QPushButton::clicked, this, [this] { ExtrPointsGrid->CopyAllToClipboard(); });
    // Closing only hides the window, so its picture and table are still there when it is shown
    // again.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    MirrorControls();
}

bool TOldGraphsReaderForm::LoadImageFile(const QString& filename) {
    QImage img(filename);
    // Returns before Core is touched, so an unreadable file leaves the present picture and points
    // in place.
    if (img.isNull()) return false;
    ReadControls();
    Core.SetPicture(ImageToBitmap32(img));
    // The scale is set on the new picture, and rendering follows once both are in place.
    Core.SetOriginalSize();
    Core.UpdateCurImage();
    MirrorControls();
    return true;
}

// Copies the texts unparsed, so half-typed numbers pass through here too. The click mode and the
// scroll bars are left out, as they reach Core through their own signals.
void TOldGraphsReaderForm::ReadControls() {
    for (int i = 0; i < 2; ++i) {
        TReferencePointEdits& e = Core.RefEdits[i];
        e.PicX.Text = RefEdits[i][0]->text().toStdString();
        e.PicY.Text = RefEdits[i][1]->text().toStdString();
        e.OrigX.Text = RefEdits[i][2]->text().toStdString();
        e.OrigY.Text = RefEdits[i][3]->text().toStdString();
    }
    Core.BigCrossesCheck.Checked = BigCrossesCheck->isChecked();
    // Runs last so that it works from the texts just stored.
    Core.UpdateOriginalPoints();
}

void TOldGraphsReaderForm::MirrorControls() {
    using digitizerform_detail::SetText;
    for (int i = 0; i < 2; ++i) {
        const TReferencePointEdits& e = Core.RefEdits[i];
        SetText(RefEdits[i][0], e.PicX.Text);
        SetText(RefEdits[i][1], e.PicY.Text);
        SetText(RefEdits[i][2], e.OrigX.Text);
        SetText(RefEdits[i][3], e.OrigY.Text);
    }
    SetText(CurEdits[0], Core.CurPicX.Text);
    SetText(CurEdits[1], Core.CurPicY.Text);
    SetText(CurEdits[2], Core.CurOrigX.Text);
    SetText(CurEdits[3], Core.CurOrigY.Text);
    const int idx = ActionCombo->findData(static_cast<int>(Core.FImageLeftClickMode));
    // findData gives -1 for a mode without a row; the present selection then stays.
    if (idx >= 0 && idx != ActionCombo->currentIndex()) ActionCombo->setCurrentIndex(idx);
    ImageXScroll->setEnabled(Core.XScroll.Enabled);
    ImageYScroll->setEnabled(Core.YScroll.Enabled);
    ImageXScroll->setValue(Core.XScroll.Position);
    ImageYScroll->setValue(Core.YScroll.Position);
    const TOriginGridCells& g = Core.ExtrPointsGrid;
    // The rows must exist before their cells are set. Row 0, the fixed header, is copied from Core
    // like the others.
    ExtrPointsGrid->SetRowCount(g.RowCount());
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < 2; ++c) ExtrPointsGrid->SetCells(c, r, g.Cells(c, r));
    Image1->update();
}

void TOldGraphsReaderForm::keyPressEvent(QKeyEvent* e) {
    // A plain QWidget window does not close on Escape by itself as a QDialog does.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

TOldGraphsReaderForm& OldGraphsReaderForm() {
    // Created on the first call, so the QApplication must exist by then; later calls return the
    // same window. Being held by pointer, it is not destroyed with the static objects at exit,
    // when the QApplication may already be gone.
    static auto* f = new TOldGraphsReaderForm();
    return *f;
}
