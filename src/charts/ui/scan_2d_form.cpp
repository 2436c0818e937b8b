/*
 * Puts a Qt window over a core object that holds the control states, the value grid and the
 * rendered bitmap. A user action copies widget values into the core's control records and calls a
 * core handler through Run; MirrorControls then writes the core's state back into the widgets. The
 * picture widget turns mouse and resize events into view changes on the same core, followed by
 * Redraw, which renders at the widget's size. While MirrorControls runs, FMirroring stops the
 * scroll bar signals from feeding half-updated values back into the core.
 */
#include "charts/ui/scan_2d_form.h"
#include "foundation/ui/web_pages.h"

#include "charts/ui/energy_recount_panel.h"

#include "foundation/simple_helpers.h"
#include "foundation/ui/table_grid.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "platform/notifier.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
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

// The image owns its pixels, so it stays valid after the core renders again. Sizes are raised to
// at least 1, because a QImage with a zero side is null: a 0 x 0 bitmap gives one white pixel.
QImage Bitmap32ToImage(const TBitmap32& bitmap) {
    QImage img(std::max(1, bitmap.width), std::max(1, bitmap.height), QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < bitmap.height; ++y) {
        // Format_RGB32 stores one QRgb per pixel, so a scan line can be written as a QRgb array.
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const IntColor* src = bitmap.ScanLine(y);
        // Keeps the low 24 bits and sets the top byte to 0xFF, as the format expects: 0x00123456
        // becomes 0xFF123456.
        for (int x = 0; x < bitmap.width; ++x) line[x] = 0xFF000000u | (src[x] & 0xFFFFFFu);
    }
    return img;
}

namespace scan2dform_detail {
QPushButton* NewButton(const char* caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}
// The range comes from the core's own scroll state, so positions pass between the two without
// scaling.
QScrollBar* NewScroll(const TScrollState& s, QWidget* parent) {
    auto* b = new QScrollBar(Qt::Horizontal, parent);
    b->setRange(s.Min, s.Max);
    return b;
}
// The x2 name turned by 90 degrees, reading upwards.
QPixmap UpwardText(const QString& text, const QFont& font) {
    // Width and height are measured for the unturned text, with a few spare pixels, and then
    // swapped for the pixmap: a 60 pixel text in a 15 pixel high font gives w = 64, h = 17 and a
    // pixmap 17 wide and 64 high.
    QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(text) + 4, h = fm.height() + 2;
    QPixmap pm(h, w);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setFont(font);
    // The origin moves to the bottom left corner before the turn, so a text point (x, y) lands at
    // (y, w - x). The rectangle (0, 0, w, h) then covers the pixmap exactly; without the shift the
    // text would fall above it.
    p.translate(0, w);
    p.rotate(-90);
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, text);
    return pm;
}
} // namespace scan2dform_detail

// Mouse tracking delivers move events with no button held, which the position readouts depend on.
// The form is still being built at this point, so its reference is only stored.
TScan2dImage::TScan2dImage(TScan2dGraphForm& form, QWidget* parent) : QWidget(parent), FForm(form) {
    setMouseTracking(true);
    setMinimumSize(200, 200);
}

// The bitmap is drawn unscaled at the origin, so widget mouse coordinates are also bitmap
// coordinates. Before any data has arrived the area is plain white.
void TScan2dImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (FForm.Core.FHasData) p.drawImage(0, 0, Bitmap32ToImage(FForm.Core.FBitmap));
    if (FMouseRegionChoosing) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // Normalizing lets the rectangle be dragged in any direction, for example up and to the
        // left.
        p.drawRect(QRect(QPoint(FPressX, FPressY), QPoint(FCurX, FCurY)).normalized());
    }
}

// Qt has already applied the new size here, so width() and height() are the new ones. The view is
// fitted to them before Redraw renders the bitmap.
void TScan2dImage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!FForm.Core.FHasData) return;
    FForm.Core.FitView(width(), height());
    FForm.Redraw();
}

// All three points start at the press position, so the first pan step is measured from there and
// the zoom rectangle starts with no extent. The button picks the mode: left chooses a region,
// right pans.
void TScan2dImage::mousePressEvent(QMouseEvent* e) {
    FPressX = FCurX = FLastMouseX = e->pos().x();
    FPressY = FCurY = FLastMouseY = e->pos().y();
    if (e->button() == Qt::LeftButton) FMouseRegionChoosing = true;
    else if (e->button() == Qt::RightButton) FImageMouseScrolling = true;
}

void TScan2dImage::mouseMoveEvent(QMouseEvent* e) {
    const int x = e->pos().x(), y = e->pos().y();
    if (FImageMouseScrolling) {
        // Pan takes the movement since the last event, not since the press: a drag through x =
        // 100, 103, 110 passes 3 and then 7. The last position must therefore be stored after each
        // step.
        FForm.Core.Pan(x - FLastMouseX, y - FLastMouseY);
        FLastMouseX = x;
        FLastMouseY = y;
        FForm.Redraw();
    } else if (FMouseRegionChoosing) {
        FCurX = x;
        FCurY = y;
        // Only the dotted frame has changed, so a repaint is enough and the map is not rendered
        // again.
        update();
    } else {
        // With no drag going on, the core works out the readout texts and MirrorControls carries
        // them to the edit fields.
        FForm.Core.ShowCurMousePos(x, y);
        FForm.MirrorControls();
    }
}

// The zoom takes the release point itself rather than the last move point. Releasing ends both
// modes, and the final repaint removes the dotted frame.
void TScan2dImage::mouseReleaseEvent(QMouseEvent* e) {
    if (FMouseRegionChoosing) {
        FForm.Core.ZoomRect(FPressX, FPressY, e->pos().x(), e->pos().y(), width(), height());
        FForm.Redraw();
    }
    FMouseRegionChoosing = false;
    FImageMouseScrolling = false;
    update();
}

// Core is a member and so is complete before this body runs; the scroll ranges, the recount items
// and the legend colours are read from it here. The child widgets belong to the window.
TScan2dGraphForm::TScan2dGraphForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    using namespace scan2dform_detail;
    setWindowTitle("Scan results");
    resize(1100, 640);
    auto* main = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* pic = new QHBoxLayout;
    LeftLabelImage = new QLabel(this);
    LeftLabelImage->setFixedWidth(24);
    Image1 = new TScan2dImage(*this, this);
    pic->addWidget(LeftLabelImage);
    pic->addWidget(Image1, 1);
    left->addLayout(pic, 1);
    BottomLabelImage = new QLabel(this);
    BottomLabelImage->setAlignment(Qt::AlignCenter);
    left->addWidget(BottomLabelImage);
    auto* readouts = new QHBoxLayout;
    X1Edit = new QLineEdit(this);
    X2Edit = new QLineEdit(this);
    EnEdit = new QLineEdit(this);
    for (auto [cap, e] : {std::pair{"X1:", X1Edit}, std::pair{"X2:", X2Edit}, std::pair{"En:", EnEdit}}) {
        e->setReadOnly(true);
        readouts->addWidget(new QLabel(cap, this));
        readouts->addWidget(e);
    }
    left->addLayout(readouts);
    auto* bar = new QGridLayout;
    DrawIsoLinesCheck = new QCheckBox("Show isolines", this);
    IsoLinesBegEdit = new QLineEdit(this);
    IsoLinesStepEdit = new QLineEdit(this);
    // The ranges are set before the signals are connected, so a value moved by setRange does not
    // reach the core.
    IsoLineBegScroll = NewScroll(Core.C.IsoLineBegScroll, this);
    IsoLineStepScroll = NewScroll(Core.C.IsoLineStepScroll, this);
    bar->addWidget(DrawIsoLinesCheck, 0, 0);
    bar->addWidget(new QLabel("Contour value", this), 0, 1);
    bar->addWidget(IsoLinesBegEdit, 0, 2);
    bar->addWidget(IsoLineBegScroll, 0, 3);
    bar->addWidget(new QLabel("Step", this), 1, 1);
    bar->addWidget(IsoLinesStepEdit, 1, 2);
    bar->addWidget(IsoLineStepScroll, 1, 3);
    auto* colgroup = new QGridLayout;
    colgroup->addWidget(new QLabel("Colored map parameters", this), 0, 0, 1, 3);
    ColorRangeImage = new QLabel(this);
    ColorRangeImage->setFixedHeight(14);
    colgroup->addWidget(ColorRangeImage, 1, 0, 1, 3);
    MinDeptEdit = new QLineEdit(this);
    MaxDeptEdit = new QLineEdit(this);
    ColMinScroll = NewScroll(Core.C.ColMinScroll, this);
    ColIntScroll = NewScroll(Core.C.ColIntScroll, this);
    colgroup->addWidget(new QLabel("Min value", this), 2, 0);
    colgroup->addWidget(MinDeptEdit, 2, 1);
    colgroup->addWidget(ColMinScroll, 2, 2);
    colgroup->addWidget(new QLabel("Max value", this), 3, 0);
    colgroup->addWidget(MaxDeptEdit, 3, 1);
    colgroup->addWidget(ColIntScroll, 3, 2);
    bar->addLayout(colgroup, 0, 4, 2, 1);
    auto* zooms = new QHBoxLayout;
    FitButton = new QToolButton(this);
    FitButton->setText("Fit");
    ZoomInButton = new QToolButton(this);
    ZoomInButton->setText("+");
    ZoomOutButton = new QToolButton(this);
    ZoomOutButton->setText("-");
    CopyPictureButton = NewButton("Copy picture", this);
    for (QWidget* w : std::initializer_list<QWidget*>{FitButton, ZoomInButton, ZoomOutButton, CopyPictureButton})
        zooms->addWidget(w);
    bar->addLayout(zooms, 2, 0, 1, 5);
    left->addLayout(bar);
    main->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    OriginGrid1 = new TOriginGrid(this);
    OriginGrid1->SetColCount(3);
    OriginGrid1->SetRowCount(2);
    OriginGrid1->SetFixedRows(1);
    OriginGrid1->SetFixedCols(0);
    OriginGrid1->SetEditing(false);
    OriginGrid1->setMinimumWidth(300);
    right->addWidget(OriginGrid1, 1);
    Recount = new TEnergyRecountPanel(Core.C.Recount.StandERecountTypeCombo.Items, this);
    right->addWidget(Recount);
    auto* closebar = new QHBoxLayout;
    HelpButton = NewButton("Help", this);
    CloseButton = NewButton("Close", this);
    closebar->addWidget(HelpButton);
    closebar->addWidget(CloseButton);
    right->addLayout(closebar);
    main->addLayout(right);

    // The colour legend: low values left, high right.
    {
        QImage legend(256, 14, QImage::Format_RGB32);
        // Column x shows the colour at x / 255, so both ends of the range appear: 0 gives 0.0, 51
        // gives 0.2 and 255 gives 1.0. The legend is drawn once, from the colour record as it
        // stands at construction.
        for (int x = 0; x < 256; ++x) {
            const IntColor c = FColorToInt(Core.FColMapRec.GetFColorFromRange(x / 255.0));
            for (int y = 0; y < 14; ++y) legend.setPixel(x, y, 0xFF000000u | c);
        }
        ColorRangeImage->setPixmap(QPixmap::fromImage(legend));
        // Stretches the 256 columns over whatever width the layout gives the label.
        ColorRangeImage->setScaledContents(true);
    }

    // The core handler takes no arguments and so needs the checkbox state stored first. The
    // clicked signal is not sent by setChecked, so no FMirroring test is needed.
    connect(DrawIsoLinesCheck, &QCheckBox::clicked, this, [this] {
        Core.C.DrawIsoLinesCheck.Checked = DrawIsoLinesCheck->isChecked();
        Run([this] { Core.DrawIsoLinesClick(); });
    });
    // Enter in either field sends both texts. If only one were sent, MirrorControls would
    // overwrite a value typed but not yet entered in the other.
    auto iso = [this] {
        Core.C.IsoLinesBegEdit.Text = IsoLinesBegEdit->text().toStdString();
        Core.C.IsoLinesStepEdit.Text = IsoLinesStepEdit->text().toStdString();
        Run([this] { Core.IsoEditsEnter(); });
    };
    connect(IsoLinesBegEdit, &QLineEdit::returnPressed, this, iso);
    connect(IsoLinesStepEdit, &QLineEdit::returnPressed, this, iso);
    auto col = [this] {
        Core.C.MinDeptEdit.Text = MinDeptEdit->text().toStdString();
        Core.C.MaxDeptEdit.Text = MaxDeptEdit->text().toStdString();
        Run([this] { Core.ColEditsEnter(); });
    };
    connect(MinDeptEdit, &QLineEdit::returnPressed, this, col);
    connect(MaxDeptEdit, &QLineEdit::returnPressed, this, col);
    for (QScrollBar* s : {ColMinScroll, ColIntScroll})
        connect(s, &QScrollBar::valueChanged, this, [this] {
            // MirrorControls sets the bars one after the other, and each setValue can fire this
            // signal. Without the test, the first one would copy the second bar's old position
            // over the core's new one.
            if (FMirroring) return;
            Core.C.ColMinScroll.Position = ColMinScroll->value();
            Core.C.ColIntScroll.Position = ColIntScroll->value();
            Run([this] { Core.UpdateColsByScrolls(); });
        });
    for (QScrollBar* s : {IsoLineBegScroll, IsoLineStepScroll})
        connect(s, &QScrollBar::valueChanged, this, [this] {
            if (FMirroring) return;
            Core.C.IsoLineBegScroll.Position = IsoLineBegScroll->value();
            Core.C.IsoLineStepScroll.Position = IsoLineStepScroll->value();
            Run([this] { Core.UpdateIsolinesByScrolls(); });
        });
    // Fitting is skipped until there is data, as in the resize handler.
    connect(FitButton, &QToolButton::clicked, this, [this] {
        if (!Core.FHasData) return;
        Core.FitView(Image1->width(), Image1->height());
        Redraw();
    });
    connect(ZoomInButton, &QToolButton::clicked, this, [this] {
        Core.Zoom(2, Image1->width(), Image1->height());
        Redraw();
    });
    connect(ZoomOutButton, &QToolButton::clicked, this, [this] {
        Core.Zoom(0.5, Image1->width(), Image1->height());
        Redraw();
    });
    // Copies the map as last rendered, at its current size and zoom, without the axis name labels
    // beside it.
    connect(CopyPictureButton, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setImage(Bitmap32ToImage(Core.FBitmap)); });
    connect(Recount->CopyButton, &QPushButton::clicked, this, [this] { OriginGrid1->CopyAllToClipboard(); });
    // The panel reports through callbacks. Each stores the new value in the core's recount
    // controls before running the handler that reads it.
    Recount->OnRecountClick = [this](bool checked) {
        Core.C.Recount.RecountECheck.Checked = checked;
        Run([this] { Core.RecountCheckClick(); });
    };
    Recount->OnUnitsChange = [this](int item) {
        Core.C.Recount.StandERecountTypeCombo.ItemIndex = item;
        Run([this] { Core.RecountComboChange(); });
    };
    Recount->OnFactorsOk = [this](const std::string& mult, const std::string& substr) {
        Core.C.Recount.MultECoefEdit.Text = mult;
        Core.C.Recount.SubstrECoefEdit.Text = substr;
        Run([this] { Core.RecountOkClick(); });
    };
    connect(HelpButton, &QPushButton::clicked, this,
            [] { OpenHelpPage("3dscan.html"); });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    // Brings the core's starting values into the widgets; it touches nearly every control and so
    // must come after they have been created.
    MirrorControls();
}

// Runs a core handler and shows an EQuorvantaError as a message; other exceptions pass through.
// Mirroring also follows a failure, so the widgets return to what the core really holds. The
// picture is only repainted here, and rendering is left to the handler or to Redraw.
void TScan2dGraphForm::Run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const EQuorvantaError& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
    MirrorControls();
    Image1->update();
}

void TScan2dGraphForm::Redraw() {
    Core.ReDraw2dGraph(Image1->width(), Image1->height());
    Image1->update();
}

// One-way copy from the core to the widgets. It must not be left early, since FMirroring would
// stay set and the scroll bars would stop responding.
void TScan2dGraphForm::MirrorControls() {
    FMirroring = true;
    const TScan2dControls& c = Core.C;
    auto text = [](QLineEdit* e, const TLineEditState& s) {
        // An equal text is left alone, because setText would move the cursor and clear the undo
        // history of the field.
        if (e->text().toStdString() != s.Text) e->setText(QString::fromStdString(s.Text));
    };
    text(X1Edit, c.X1Edit);
    text(X2Edit, c.X2Edit);
    text(EnEdit, c.EnEdit);
    DrawIsoLinesCheck->setChecked(c.DrawIsoLinesCheck.Checked);
    text(IsoLinesBegEdit, c.IsoLinesBegEdit);
    text(IsoLinesStepEdit, c.IsoLinesStepEdit);
    text(MinDeptEdit, c.MinDeptEdit);
    text(MaxDeptEdit, c.MaxDeptEdit);
    IsoLineBegScroll->setValue(c.IsoLineBegScroll.Position);
    IsoLineStepScroll->setValue(c.IsoLineStepScroll.Position);
    ColMinScroll->setValue(c.ColMinScroll.Position);
    ColIntScroll->setValue(c.ColIntScroll.Position);
    Recount->Mirror(c.Recount);
    const int rows = static_cast<int>(Core.Grid.size());
    OriginGrid1->SetRowCount(std::max(2, rows));
    // At least two rows are written, the header and one body row. Cells beyond the core's data are
    // set to empty strings, so a shorter table leaves nothing of the previous one.
    for (int row = 0; row < std::max(2, rows); ++row)
        for (int col = 0; col < 3; ++col)
            OriginGrid1->SetCells(col, row,
                                  row < rows && col < static_cast<int>(Core.Grid[static_cast<size_t>(row)].size())
                                      ? Core.Grid[static_cast<size_t>(row)][static_cast<size_t>(col)]
                                      : std::string());
    // The header row supplies the axis names: the first cell goes below the picture, the second to
    // its left. A grid that is not empty must therefore have two cells in its first row.
    if (!Core.Grid.empty()) {
        BottomLabelImage->setText(QString::fromStdString(Core.Grid[0][0]));
        LeftLabelImage->setPixmap(scan2dform_detail::UpwardText(QString::fromStdString(Core.Grid[0][1]), font()));
    }
    setWindowTitle(QString::fromStdString(Core.Caption));
    FMirroring = false;
}

// The window is shown first, so the layout can give the picture its real size before that size is
// handed to the core. An error message therefore appears over an open window.
void TScan2dGraphForm::ViewCustomGraph(const std::vector<TSource3dValsElement>& vals, const std::string& graphname,
                                       const std::string& x1name, const std::string& x2name, const std::string& yname,
                                       int recounttype) {
    show();
    raise();
    Core.FImageWidth = std::max(1, Image1->width());
    Core.FImageHeight = std::max(1, Image1->height());
    Run([&] { Core.ViewCustomGraph(vals, graphname, x1name, x2name, yname, recounttype); });
    Redraw();
}

// Here the window is brought up only when the core reports success. An error caught by Run leaves
// shown false, so a hidden window stays hidden. The size passed in may predate the layout; Redraw
// renders again after show().
void TScan2dGraphForm::ViewScanGraph(TResultData& results, int jobnum, int graphtype) {
    Core.FImageWidth = std::max(1, Image1->width());
    Core.FImageHeight = std::max(1, Image1->height());
    bool shown = false;
    Run([&] { shown = Core.ViewScanGraph(results, jobnum, graphtype); });
    if (!shown) return;
    show();
    raise();
    Redraw();
}

void TScan2dGraphForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // The shortcut copies the value table; the picture has its own button.
    if (e->matches(QKeySequence::Copy)) {
        OriginGrid1->CopyAllToClipboard();
        return;
    }
    QWidget::keyPressEvent(e);
}

TScan2dGraphForm& Scan2dGraphForm() {
    // Never deleted, so the widget is not destroyed after QApplication at exit.
    static auto* f = new TScan2dGraphForm();
    return *f;
}
