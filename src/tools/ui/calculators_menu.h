#pragma once
// The Tools menu's calculator items: mass spectrum analysis tools, effective size and area of
// the given molecule, and the simple utilities (occupancies, reaction energy, table formatter).
class QMenu;
class QWidget;
class TMolecule;
struct TPicture;
struct TScene;

// mainform: the main window (its "Center" action fits the view after the size windows draw, and it
// keeps the size windows, which draw over the molecule of scene, shown in pic).
void BuildCalculatorsMenu(QWidget* mainform, TMolecule& mol, TPicture& pic, TScene& scene, QMenu* tools);
// The calculator windows created at start-up, each at its place in the program's order.
void CreateMassCalculatorWindow();
