#pragma once
// The energy recount block of the graph windows: "Copy", "Recount energy", the standard
// units and E1=(E-a)*b with its "Ok". It shows a TScanGraphControls and reports what the
// user changes; the window then runs its core and mirrors the result back.
#include "charts/scan_graph.h"

#include <QWidget>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TEnergyRecountPanel : public QWidget {
    Q_OBJECT
public:
    explicit TEnergyRecountPanel(const std::vector<std::string>& units, QWidget* parent = nullptr);

    // The controls from the state, without reporting them as changes.
    void Mirror(const TScanGraphControls& c);

    std::function<void(bool checked)> OnRecountClick;
    std::function<void(int item)> OnUnitsChange;
    // "Ok" or Enter in either factor edit: the multiplier's and the subtrahend's texts.
    std::function<void(const std::string& mult, const std::string& substr)> OnFactorsOk;

    QPushButton* CopyButton;
    QCheckBox* RecountECheck;
    QLabel* StandUnitsLabel;
    QComboBox* StandERecountTypeCombo;
    QLabel* E1Label;
    QLineEdit* SubstrECoefEdit;
    QLabel* E1MultLabel;
    QLineEdit* MultECoefEdit;
    QPushButton* SetScaleCoefButton;

private:
    bool FMirroring = false;
};
