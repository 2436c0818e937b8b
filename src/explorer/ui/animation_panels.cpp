/*
 * Builds two panels of controls that steer a TResultAnimation, one for vibrations and one for
 * optimization steps. User input goes through signal handlers into the animation object, and the
 * frequency panel also stores its list indexes in the results tree. Sync carries state the other
 * way, from those objects back to the widgets. While it runs, fsyncing keeps the combo handlers
 * from treating its own changes as user input. Handlers whose command may alter what is displayed
 * call Sync afterwards.
 */
#include "explorer/ui/animation_panels.h"
#include "foundation/ui/queued_menu.h"

#include "explorer/results_animation.h"
#include "explorer/results_tree.h"
#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "platform/notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace resultanimpanels {
// The box is made editable before its text is set, because a read-only combo would accept only a
// text that matches an item. The text is set before any handler is connected, so the starting
// value triggers no command.
QComboBox* Combo(const char* name, const QStringList& items, const QString& current) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    c->setEditable(true);
    c->addItems(items);
    c->setCurrentText(current);
    return c;
}
QCheckBox* Check(const char* name, const char* caption) {
    auto* c = new QCheckBox(caption);
    c->setObjectName(name);
    return c;
}
// These are suggestions only; the combos are editable, so other times can be typed.
const QStringList SecondsItems = {"0.05", "0.1", "0.2", "0.5", "1", "2", "5", "10"};
} // namespace resultanimpanels

// Creates the widgets first, then connects them, and calls Sync last, which fills the two lists
// that start out empty.
TFreqAnimPanel::TFreqAnimPanel(TResultDataTree& tree, TResultAnimation& anim, QWidget* parent)
    : QWidget(parent), ftree(tree), fanim(anim) {
    using namespace resultanimpanels;
    setObjectName("FreqPanel");
    auto* f = new QFormLayout(this);
    FreqScaleCombo = Combo("FreqScaleCombo", {}, "");
    f->addRow("Scale displacement:", FreqScaleCombo);
    freqtimecombo = Combo("freqtimecombo", SecondsItems, "2");
    f->addRow("Cycle time:", freqtimecombo);
    auto* row = new QHBoxLayout;
    StopFreqButton = new QPushButton("Freeze");
    StopFreqButton->setObjectName("StopFreqButton");
    FreqToolsButton = new QPushButton("Tools");
    FreqToolsButton->setObjectName("FreqToolsButton");
    row->addWidget(StopFreqButton);
    row->addWidget(FreqToolsButton);
    f->addRow(row);
    freqautorebondcheck = Check("freqautorebondcheck", "Recount bonds");
    showdisplcheck = Check("showdisplcheck", "Show displacement vectors");
    ScaledVectorsCheck = Check("ScaledVectorsCheck", "Scaled vectors");
    f->addRow(freqautorebondcheck);
    f->addRow(showdisplcheck);
    f->addRow(ScaledVectorsCheck);
    FreqThresholdLabel = new QLabel("Threshold for visualization:");
    FreqThresholdCombo = Combo("FreqThresholdCombo", {}, "");
    FreqThresholdCombo->setToolTip("Only the displacement vectors of length above this value will be shown");
    f->addRow(FreqThresholdLabel, FreqThresholdCombo);
    FreqToolsPopup = new QMenu(this);
    QAction* save = FreqToolsPopup->addAction("Save frequencies animation");
    QAction* displaced = FreqToolsPopup->addAction("Get displaced geometry");
    displaced->setObjectName("Getdisplacedgeometry1");
    QueueMenuCommands(FreqToolsPopup);

    connect(FreqScaleCombo, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // Clearing and refilling the list in Sync changes the text too; without this test each
        // refresh would be sent back as a new scale.
        if (fsyncing) return;
        ftree.FreqScaleIndex = FreqScaleCombo->currentIndex();
        fanim.FreqScaleComboChange(t.toStdString());
        // Keeps the text as typed, because Sync clears the combo and would otherwise lose the
        // user's spelling.
        ftypedscale = t.toStdString();
    });
    connect(freqtimecombo, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!fsyncing) fanim.freqtimecomboChange(t.toStdString());
    });
    connect(FreqThresholdCombo, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (fsyncing) return;
        ftree.FreqThresholdIndex = FreqThresholdCombo->currentIndex();
        fanim.FreqThresholdComboChange(t.toStdString());
        ftypedthreshold = t.toStdString();
    });
    connect(StopFreqButton, &QPushButton::clicked, this, [this] {
        fanim.StopFreqButtonClick();
        Sync();
    });
    connect(freqautorebondcheck, &QCheckBox::toggled, this, [this](bool on) { fanim.freqautorebond = on; });
    // Uses clicked, which setChecked does not emit, so the setChecked call in Sync cannot start
    // this handler again.
    connect(showdisplcheck, &QCheckBox::clicked, this, [this](bool on) {
        fanim.showdisplcheckClick(on);
        Sync();
    });
    connect(ScaledVectorsCheck, &QCheckBox::clicked, this, [this](bool on) { fanim.scaledvectorscheckClick(on); });
    connect(save, &QAction::triggered, this, [this] {
        fanim.Savefrequenciesanimation1Click();
        Sync();
    });
    connect(displaced, &QAction::triggered, this, [this] {
        bool ok = false;
        const QString t = QInputDialog::getText(this, "Quorvanta", "Enter displacement scale", QLineEdit::Normal, "", &ok);
        // Cancelling leaves at once, while an entered empty text goes on to the conversion.
        if (!ok) return;
        // One handler covers both the conversion of the text and the command itself. The exception
        // becomes a message here because it must not leave a slot and pass through Qt's event
        // loop.
        try {
            fanim.Getdisplacedgeometry1Click(StrToFloat(t.toStdString()));
        } catch (const std::exception& e) {
            qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        }
        Sync();
    });
    connect(FreqToolsButton, &QPushButton::clicked, this, [this] {
        FreqToolsPopup->popup(FreqToolsButton->mapToGlobal(QPoint(FreqToolsButton->width() + 5, 0)));
    });
    Sync();
}

// Makes an editable combo show the number that is in force. An empty list is left alone, and so is
// a text that already parses to the value. Otherwise the user's own spelling is preferred if it
// means the same number: for value 1.5, a typed "1.50" is put back, while a typed "7" is out of
// date and the formatted 1.5 appears instead.
void TFreqAnimPanel::ShowValueInForce(QComboBox* combo, const std::string& typed, double value) {
    double shown = 0;
    if (combo->count() == 0 || (TryStrToFloat(combo->currentText().toStdString(), shown) && shown == value)) return;
    double t = 0;
    const bool typedinforce = TryStrToFloat(typed, t) && t == value;
    combo->setEditText(QString::fromStdString(typedinforce ? typed : FloatToStr(value)));
}

// Reloads the panel from the tree and the animation. The order matters: items first, then the
// stored index, then the value in force, which may replace the text the index has just selected.
void TFreqAnimPanel::Sync() {
    fsyncing = true;
    FreqScaleCombo->clear();
    for (const auto& s : ftree.FreqScaleItems) FreqScaleCombo->addItem(QString::fromStdString(s));
    if (ftree.FreqScaleIndex >= 0) FreqScaleCombo->setCurrentIndex(ftree.FreqScaleIndex);
    FreqThresholdCombo->clear();
    for (const auto& s : ftree.FreqThresholdItems) FreqThresholdCombo->addItem(QString::fromStdString(s));
    if (ftree.FreqThresholdIndex >= 0) FreqThresholdCombo->setCurrentIndex(ftree.FreqThresholdIndex);
    // A typed value that is no item stays shown while it is the one in force.
    ShowValueInForce(FreqScaleCombo, ftypedscale, ftree.FFreqScale);
    ShowValueInForce(FreqThresholdCombo, ftypedthreshold, ftree.FFreqThreshold);
    // The caption comes from the animation, so the button follows its state instead of keeping its
    // own.
    StopFreqButton->setText(QString::fromStdString(fanim.StopFreqCaption()));
    ScaledVectorsCheck->setEnabled(fanim.ScaledVectorsEnabled);
    FreqThresholdLabel->setEnabled(fanim.FreqThresholdEnabled);
    FreqThresholdCombo->setEnabled(fanim.FreqThresholdEnabled);
    showdisplcheck->setChecked(fanim.showdispl);
    fsyncing = false;
}

TStepsAnimPanel::TStepsAnimPanel(TResultAnimation& anim, QWidget* parent) : QWidget(parent), fanim(anim) {
    using namespace resultanimpanels;
    setObjectName("OptPanel");
    auto* f = new QFormLayout(this);
    animatecheck = Check("animatecheck", "Animate optimization steps");
    f->addRow(animatecheck);
    steptimecombo = Combo("steptimecombo", SecondsItems, "0.5");
    f->addRow("Step time:", steptimecombo);
    softedmovingcheck = Check("softedmovingcheck", "Smooth animation");
    f->addRow(softedmovingcheck);
    connect(animatecheck, &QCheckBox::clicked, this, [this](bool on) {
        // The time is handed over before the animation is switched, since the preset "0.5" was set
        // before the change handler was connected and has not been reported by it.
        fanim.steptimetext = steptimecombo->currentText().toStdString();
        fanim.animatecheckClick(on);
        // The animation has the last word: if its animatecheck flag differs from the click, the
        // box is set back to match.
        Sync();
    });
    connect(steptimecombo, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!fsyncing) fanim.steptimecomboChange(t.toStdString());
    });
    connect(softedmovingcheck, &QCheckBox::toggled, this, [this](bool on) { fanim.softedmoving = on; });
}

// Refreshes only the animation check box; the step time and the smoothing choice stay as the user
// left them.
void TStepsAnimPanel::Sync() {
    fsyncing = true;
    // Holds back every signal of the box, including toggled, until the method returns.
    const QSignalBlocker block(animatecheck);
    animatecheck->setChecked(fanim.animatecheck);
    fsyncing = false;
}
