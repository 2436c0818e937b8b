#pragma once
// "Atom selection": a periodic table of light buttons; the chosen element is added to the
// main molecule by the following clicks on the main picture.
#include <QDialog>
#include <vector>

class TLightButton;
class TMolecule;
struct TInsertionPlace;
class QPushButton;

class Tselectatomform : public QDialog {
    Q_OBJECT
public:
    explicit Tselectatomform(QWidget* parent = nullptr);

    // Shows the window modelessly; the following clicks on the main picture insert into mol. The
    // element chosen before stays in effect though no button is shown pressed.
    void ShowForAddingAtom(TMolecule& mol);
    // Whether the main picture's clicks insert atoms now (the window is shown for adding).
    bool TakesPictureClicks() const;
    // A click on the main picture: atomnum -1 for empty space.
    void InsertAtom(int atomnum, const TInsertionPlace& place);

    // Presses the button of an element (as the user does).
    void PressElement(int element);
    TLightButton* ElementButton(int element) const;

    bool FHasSelection = false;
    int FSelectedAtom = 0;
    QPushButton* CloseButton = nullptr;

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void ReleaseAllButtons();
    void AddElementButton(int element, int x, int y, int w, unsigned colour);
    std::vector<TLightButton*> FButtons; // indexed by element
    TMolecule* FMol = nullptr;            // the molecule of the last ShowForAddingAtom
};

Tselectatomform& selectatomform();
bool SelectAtomFormExists();
// The main window's "Add atom": nothing while the picker is visible; closes the fragment
// window first and prompts in the status line (through mol's changes).
void AddAtomCommand(TMolecule& mol);
