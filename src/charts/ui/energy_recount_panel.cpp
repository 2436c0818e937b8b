/*
 * Lays out the recount controls and passes what the user does to the owner's callbacks, without
 * calculating anything itself. In the other direction, Mirror writes a whole state into the
 * controls with FMirroring raised, so that the signals this causes do not come back as user
 * changes. After each mirrored text the edit's minimum width is fitted again.
 */
#include "charts/ui/energy_recount_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

namespace recountpanel {

// A line edit at least as wide as its whole text (a line edit keeps two pixels either side of
// the text and one for the cursor).
void FitWidthToText(QLineEdit* e) {
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins m = e->textMargins();
    const int text = e->fontMetrics().horizontalAdvance(e->text()) + m.left() + m.right() + 2 * 2 + 1;
    // The style adds its frame and padding to the content size, so `text` holds only the text, the
    // margins and the five spare pixels: 30 pixels of text without margins ask for 35.
    const QSize fit = e->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text, e->sizeHint().height()), e);
    e->setMinimumWidth(fit.width());
}

} // namespace recountpanel

TEnergyRecountPanel::TEnergyRecountPanel(const std::vector<std::string>& units, QWidget* parent) : QWidget(parent) {
    auto* rec = new QGridLayout(this);
    rec->setContentsMargins(0, 0, 0, 0);
    auto button = [this](const char* caption) {
        auto* b = new QPushButton(caption, this);
        // In a dialog, Enter would otherwise also press an auto-default button, while here it has
        // to mean "Ok" for the factors.
        b->setAutoDefault(false);
        return b;
    };
    CopyButton = button("Copy");
    RecountECheck = new QCheckBox("Recount energy", this);
    StandUnitsLabel = new QLabel("Standard units", this);
    StandERecountTypeCombo = new QComboBox(this);
    // Filled before the signal is connected, because adding the first item selects it and would
    // report a change of units.
    for (const std::string& s : units) StandERecountTypeCombo->addItem(QString::fromStdString(s));
    E1Label = new QLabel("E1=(E-", this);
    SubstrECoefEdit = new QLineEdit("1.0", this);
    E1MultLabel = new QLabel(")*", this);
    MultECoefEdit = new QLineEdit("1.0", this);
    SetScaleCoefButton = button("Ok");
    rec->addWidget(CopyButton, 0, 0);
    rec->addWidget(RecountECheck, 0, 1, 1, 3);
    rec->addWidget(StandUnitsLabel, 1, 0);
    rec->addWidget(StandERecountTypeCombo, 1, 1, 1, 3);
    rec->addWidget(E1Label, 2, 0);
    rec->addWidget(SubstrECoefEdit, 2, 1);
    rec->addWidget(E1MultLabel, 2, 2);
    rec->addWidget(MultECoefEdit, 2, 3);
    rec->addWidget(SetScaleCoefButton, 2, 4);
    connect(RecountECheck, &QCheckBox::clicked, this, [this](bool checked) {
        if (!FMirroring && OnRecountClick) OnRecountClick(checked);
    });
    // This signal also fires when code changes the index, so without the FMirroring test Mirror
    // would call the owner back.
    connect(StandERecountTypeCombo, &QComboBox::currentIndexChanged, this, [this](int item) {
        if (!FMirroring && OnUnitsChange) OnUnitsChange(item);
    });
    auto ok = [this] {
        // The multiplier goes first although its edit stands second on screen; both are strings,
        // so a swap would compile unnoticed.
        if (!FMirroring && OnFactorsOk) OnFactorsOk(MultECoefEdit->text().toStdString(), SubstrECoefEdit->text().toStdString());
    };
    connect(SetScaleCoefButton, &QPushButton::clicked, this, ok);
    connect(MultECoefEdit, &QLineEdit::returnPressed, this, ok);
    connect(SubstrECoefEdit, &QLineEdit::returnPressed, this, ok);
}

void TEnergyRecountPanel::Mirror(const TScanGraphControls& c) {
    FMirroring = true;
    auto text = [](QLineEdit* e, const TLineEditState& s) {
        // setText moves the cursor to the end and drops the selection, so an unchanged text is
        // left alone.
        if (e->text().toStdString() != s.Text) e->setText(QString::fromStdString(s.Text));
        e->setEnabled(s.Enabled);
        recountpanel::FitWidthToText(e);
    };
    RecountECheck->setChecked(c.RecountECheck.Checked);
    RecountECheck->setEnabled(c.RecountECheck.Enabled);
    StandUnitsLabel->setEnabled(c.StandUnitsLabel.Enabled);
    StandERecountTypeCombo->setCurrentIndex(c.StandERecountTypeCombo.ItemIndex);
    StandERecountTypeCombo->setEnabled(c.StandERecountTypeCombo.Enabled);
    E1Label->setEnabled(c.E1Label.Enabled);
    E1MultLabel->setEnabled(c.E1MultLabel.Enabled);
    text(SubstrECoefEdit, c.SubstrECoefEdit);
    text(MultECoefEdit, c.MultECoefEdit);
    SetScaleCoefButton->setEnabled(c.SetScaleCoefButton.Enabled);
    // An early return above this line would leave the callbacks silenced.
    FMirroring = false;
}
