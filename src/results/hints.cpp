/*
 * Holds the hint and warning texts and decides which one is shown and whether it may appear again.
 * Usage hints form a ring that THintState steps through. Special hints and warnings go by number,
 * and the same number selects both the text here and the switch in Options, so the tables must
 * keep their order. SpecialHint and TryShowWarning remember the number they accept or are given;
 * Close and Hide use it afterwards to change the switch and save the options.
 */
#include "results/hints.h"

#include "results/options.h"

bool HintWindowsAllowed = false;

// The number of texts has to match UsageHintsCount: extra ones do not compile, while missing ones
// would be null pointers, from which CurHint cannot build a string.
const std::array<const char*, UsageHintsCount> UsageHints = {
    "  The right mouse button rotates the molecule, or translates it if Shift is pressed, or rotates the \"camera\" if Ctrl is pressed.",
    "  Left-click to select an atom, right-click to deselect all atoms.",
    "  Double left-click on an atom to alter its type, label and the style of label.",
    "  Double left-click on a bond to alter its type (e.g. to make it dotted), label and the style of label.",
    "  Double right-click on an atom to alter its style (color, size, etc).",
    "  Double right-click on a bond to alter its style (color, size, etc).",
    "  Double left-click on a label to alter its text.",
    "  Right-click on a label to alter its font.",
    "  Left-click on a parameter designation (line, arc) to drag it on the image.",
    "  Left-click on the edge of a parameter designation (line, arc) to alter its size and orientation.",
    "  Right-click on a parameter designation (line, arc) to alter its style (color, width, etc).",
    "  If the molecule is too big and slowly rendered, choose \"Display/Quick\".",
    "  If the molecule goes away from the image when rotated, press Num5 and Space.",
    "  To rotate the molecule around an atom, select it and press Num5.",
    "  Pressing Num5 places the center of molecule rotation into the center of coordinates of selected atoms or of the whole molecule, if no atom is selected.",
    "  Pressing Space moves the molecule into the center of image.",
    "  Pressing Enter rotates the molecule to be best viewed.",
    "  Pressing Ctrl+D toggles on/off the dragging mode, in which you can drag atoms or groups of atoms on the molecule's image.",
    "  While an atom is dragged, it can be moved in Z direction (in parallel with the view axis) via Num2/Num8 keys.",
    "  While a radical fragment is dragged, it can be rotated or moved in Z direction via Num1-Num6 keys; Num7/Num9 keys alter the length of the bond connecting it with outer molecule.",
    "  While a fragment is dragged, it can be rotated or moved in Z direction via Num1-Num9 keys.",
    "  To add/remove a bond, select 2 atoms via left-click and press Ctrl+B.",
    "  To dock two groups of atoms, select 2 hydrogen or dummy atoms belonging each of the group and choose \"Edit/Unite two groups\".",
    "  If a radical fragment is copied from one site to another, the atom in it connected with the outer molecule must be selected firstly.",
    "  When using Quorvanta with Gaussian, typing #P in input files is recommended.",
    "  Pressing Ctrl+5..0 remembers the \"camera\" position, restored by 5..0.",
    "  To examine the value of a distance, select 2 respective atoms via left-click: the value will be shown in the textbox at the bottom of the main window.",
    "  To examine the value of an angle, select 3 respective atoms via left-click: the value will be shown in the textbox at the bottom of the main window.",
    "  To examine the value of a dihedral, select 4 respective atoms via left-click: the value will be shown in the textbox at the bottom of the main window.",
    "  To alter a bond length, select 2 respective atoms, enter the new bond length in the textbox at the bottom and press the \"Set\" button near it.",
    "  To alter an angle in the molecule, select 3 respective atoms, enter the new value in the textbox at the bottom and press the \"Set\" button near it.",
    "  To alter a dihedral in the molecule, select 4 respective atoms, enter the new value in the textbox at the bottom and press the \"Set\" button near it.",
    "  Menu items \"Edit/Add atom\" and \"Edit/Add fragment\" allow new molecules to be built from individual atoms or molecular fragments.",
    "  Menu item \"Edit/Insert dummy atom into center of selected\" places a dummy atom into the coordinates center of selected atoms.",
    "  Menu items \"Edit/Set point group\" allow you to easily apply a specified point group to the molecule, if its geometry is satisfactory close to the required group.",
    "  Menu item \"Edit/Set principal axes\" computes the moment of inertia tensor and sets the axes according to its eigenvectors.",
    "  If Quorvanta incorrectly identifies bonds in your molecule, set all bonds manually via Ctrl+B and choose \"Tools/Supporting/Update possible bond lengths table\".",
    "  If a GAMESS output file is visualized with a lot of bonds between atoms, choose \"Edit/Rebond\".",
    "  In Coord mode, pressing \"Paste\" twice automatically switches to Image mode.",
    "  Pressing Ctrl+R reloads the file opened.",
};

// The position is the number passed to SpecialHint and also the index of the user's switch, so a
// text inserted in the middle would make saved choices apply to other hints. SpecialHint does not
// read entry 0, since number 0 takes ZmatrixHintLines.
const std::array<const char*, 8> SpecialHintTexts = {
    "",
    "If you need to perform a PES scan in Firefly, create a Z-matrix and insert it into a file from /Quorvanta/jobsbase archive (folder PCGamess_Firefly/PES/SCAN/PCGamess/ZMATRIX/...), and modify this file for your task.",
    "To visualize molecular orbitals from Gaussian output files, specify \"#P POP(FULL) GFINPUT\" options in the input file.",
    "To visualize molecular orbitals from Orca output files, specify \"!printbasis largeprint\" options in the input file. Note that versions of Quorvanta released before 07/2025 had two bugs with the visualization of MOs from Orca output files,  as explained at \"Fixed bugs\" webpage of Quorvanta website. Also note that in Orca the orbitals are enumerated starting from 0 while in Quorvanta from 1, and that the latest versions of Quorvanta can read Orca .hess files with frequencies.",
    "Note that if you modify your molecule on the image and want to save a .cif file, you should firstly choose \"Crystallography tools/Rebuild cif data by current molecule.\"",
    "If you have too many elements in the hierarchical data explorer tree at the left, you can delete some of them via right-click",
    "Quorvanta provides a lot of utilities for working with crystallography data: cell duplication, extraction of regions of interest (pores, defects, any fragments), recalculating the .cif file parameters, etc. We recommend you to click \"Crystallography tools/Show gallery\" menu item for viewing the Gallery page where these tools are described in pictures.",
    "Note that most forms in Quorvanta are not modal, and this means that you can click the menu items in several forms at one time, for example you can switch on the crystal cell edges drawing when working with the Fragments Extractor. In some cases this can lead to crashes, but these crashes are not dangerous",
};

// Joined with a line break into the single text of special hint 0.
const std::array<const char*, 2> ZmatrixHintLines = {
    "To define the Z-matrix, you must have firstly constructed the structure in Cartesian coordinates. If your molecule is constructed, iteratively click on the atoms in your molecule and specify additional information concerning this Z-matrix (connectivity, etc).",
    "To build the Z-matrix automatically, press \"Complete automatically\". If you need to freeze certain geometrical parameters in your molecule, you should firstly define the part of your Z-matrix containing these parameters, and then press the \"Complete automatically\" button.",
};

// Indexed by warning number. A text added at the end can be reached through TryShowWarning only if
// SpecialWarningsCount covers its number.
const std::array<const char*, 3> SpecialWarningTexts = {
    "",
    "This spectrum contains negative Y values and currently they can' be drawn properly in Quorvanta. You will see this negative values if you draw a broadened spectrum.",
    "This file is generated by orca_2mkl program and contain the orbitals, and it is very probable that the MOs from this file will be rendered improperly by Quorvanta. See \"Fixed Bugs\" webpage of Quorvanta website, 2026/03.",
};

// FCurHintNum must lie between 0 and UsageHintsCount - 1; the two methods below keep it there by
// wrapping round.
std::string THintState::CurHint() const { return UsageHints[static_cast<size_t>(FCurHintNum)]; }

// The first hint follows the last: with the 40 texts above, 38 goes to 39 and 39 to 0.
std::string THintState::NextHint() {
    FCurHintNum = FCurHintNum >= UsageHintsCount - 1 ? 0 : FCurHintNum + 1;
    return CurHint();
}

// Steps the other way round the ring: 1 goes to 0 and 0 to 39.
std::string THintState::PrevHint() {
    FCurHintNum = FCurHintNum <= 0 ? UsageHintsCount - 1 : FCurHintNum - 1;
    return CurHint();
}

// When the user has switched hint n off, this returns false before anything is assigned, so text,
// height and the remembered number keep their values. Otherwise n must be a position in
// SpecialHintTexts, 0 to 7.
bool THintState::SpecialHint(int n, std::string& text, int& height) {
    if (!Options.GetCurShowSpecialHints(n)) return false;
    FSpecHintMode = true;
    FCurSpecHintNum = n;
    // Hints 0 and 3 have the longest texts and replace this height with 310 and 270.
    height = 240;
    if (n == 0) {
        text = std::string(ZmatrixHintLines[0]) + "\n" + ZmatrixHintLines[1];
        height = 310;
    } else {
        text = SpecialHintTexts[static_cast<size_t>(n)];
        if (n == 3) height = 270;
    }
    return true;
}

// Stores the user's choice for the hint last accepted by SpecialHint; alwaysshow is the new value
// of its switch. The result tells whether the switch changed: closing an enabled hint with false
// saves and returns true, and a second such call returns false without saving.
bool THintState::Close(bool alwaysshow) {
    if (!FSpecHintMode || FCurSpecHintNum < 0 || FCurSpecHintNum >= SpecialHintsCount) return false;
    // A reference into Options, so the assignment below changes the setting itself.
    bool& sw = Options.ShowSpecialHints[static_cast<size_t>(FCurSpecHintNum)];
    if (sw == alwaysshow) return false;
    sw = alwaysshow;
    Options.Save(); // a failure is told to the user; the choice holds for this session
    return true;
}

// A text of the caller's own wins over the table. With an empty one, number 1 gives the text about
// the spectrum, and a number outside the table gives the empty string back.
std::string SpecialWarningText(int num, const std::string& own) {
    if (!own.empty() || num < 0 || num >= static_cast<int>(SpecialWarningTexts.size())) return own;
    return SpecialWarningTexts[static_cast<size_t>(num)];
}

bool TWarningState::TryShowWarning(int n, std::string& text) {
    // Remembered before the checks, so a refused number replaces the previous one too; Hide
    // therefore tests the range again.
    FOptionsNotShowNumber = n;
    if (n < 0 || n >= SpecialWarningsCount || !Options.ShowSpecialWarnings[static_cast<size_t>(n)]) return false;
    text = SpecialWarningTexts[static_cast<size_t>(n)];
    return true;
}

// Can switch a warning off but not on again. Without the request, or with no valid number
// remembered, nothing is changed or saved. Unlike Close it does not compare with the old value, so
// it saves even if the warning was already off.
bool TWarningState::Hide(bool donotshownexttime) {
    if (!donotshownexttime || FOptionsNotShowNumber < 0 || FOptionsNotShowNumber >= SpecialWarningsCount) return false;
    Options.ShowSpecialWarnings[static_cast<size_t>(FOptionsNotShowNumber)] = false;
    Options.Save();
    return true;
}
