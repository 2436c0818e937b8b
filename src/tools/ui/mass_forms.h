/*
 * Declares four windows around the mass calculations, each reached through a function that returns
 * one shared instance. The mass window and the analyser hold their model as a member, and their
 * controls are views of it, while the source data window only displays text. When the isotope data
 * changes, IsotopesFileHasChanged must be called on the mass window and the analyser to refresh
 * their results.
 */
#pragma once
// "Calculate molecular mass", "Atomic masses source data" and the "Mass spectrum analyser"
// with its bond-removal options.
#include "tools/mass_calculator.h"
#include "tools/mass_spectrum.h"
#include "tools/ui/calculator_window_helpers.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TMassCalculatorForm : public TCalcWindow {
    Q_OBJECT
public:
    explicit TMassCalculatorForm(QWidget* parent = nullptr);
    void CalculateMass(const TMolData& molecule, int method);
    void UpdateComponents();
    // The masses enter the result directly, so new isotope data simply means a full recalculation.
    void IsotopesFileHasChanged() { UpdateComponents(); }

    // Holds the items, the report and the enabled states that ShowModel draws; change it first,
    // then redraw.
    TMassCalculator Calc;
    QPlainTextEdit* Memo1;
    QListWidget* CheckListBox1;
    QPushButton* CheckAllButton;
    QComboBox* MethodCombo;
    QPushButton* Button3;
    QPushButton* Button2;
    QPushButton* Button1;

private:
    void ShowModel();
    void ListChanged();
    // True only while ShowModel rebuilds the list, so that its own item changes are not handled as
    // clicks.
    bool FFilling = false;
};

// One window for two kinds of source data: each Show method replaces the caption, file name, text
// and hint left by the other.
class TAtomicMassesFileEditForm : public TCalcWindow {
    Q_OBJECT
public:
    explicit TAtomicMassesFileEditForm(QWidget* parent = nullptr);
    void ShowFileForMasses();
    void ShowFileForRadii();

    QLabel* FileNameLabel;
    QPlainTextEdit* Memo1;
    QLabel* ToAlterLabel;
    QPushButton* Button1;
};

// Edits take effect only through ApplyChanges; Cancel closes the window and leaves the options as
// they were.
class TMassSpecEnumOptionsForm : public TCalcWindow {
    Q_OBJECT
public:
    explicit TMassSpecEnumOptionsForm(QWidget* parent = nullptr);
    void Proceed();
    void ApplyChanges();

    QLineEdit* SingleEdit;
    QLineEdit* OtherEdit;
    QCheckBox* RecombineCheck;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};

class TMassSpecAnalyzerForm : public TCalcWindow {
    Q_OBJECT
public:
    explicit TMassSpecAnalyzerForm(QWidget* parent = nullptr);
    void ShowByMolData(const TMolData& moldata);
    void IsotopesFileHasChanged();
    void WatchCompsEnabled();
    void CalculateClick();
    void ShowSelectedSpectrum();
    void ShowSelectedImage();
    void ShowAllImages();
    // Writes the file into a fresh scratch folder and starts a new copy of the program with it.
    void OpenInNewCopy(const std::string& filename);

    // Gets its inputs from ReadControls and supplies the ions for FillList; Model.Ions and the
    // rows of FragmentsList must stay in the same order.
    TMassSpecAnalyzer Model;
    QComboBox* WhatToDoCombo;
    QComboBox* FilterTypeCombo;
    QCheckBox* SetCustomBruttoCheck;
    QLineEdit* BruttoFormEdit;
    QLineEdit* MaxChargeEdit;
    QLineEdit* PeakPosEdit;
    QLineEdit* PeakErrEdit;
    QLabel* DaLabel;
    QCheckBox* AddSameIonsCheck;
    QPushButton* CustomizeBondsRemButton;
    QPushButton* CalculateButton;
    QListWidget* FragmentsList;
    QPushButton* ShowFragmentMassSpecButton;
    QLineEdit* FragmentSpecBroadeningEdit;
    QComboBox* PeakNormTypeCombo;
    QPushButton* ShowFragmentImageButton;
    QPushButton* ShowAllFragmentsImagesButton;
    QPushButton* Button3;
    QPushButton* Button5;
    QPushButton* Button4;

private:
    void ReadControls();
    void FillList();
};

TMassCalculatorForm& MassCalculatorForm();
TAtomicMassesFileEditForm& AtomicMassesFileEditForm();
TMassSpecAnalyzerForm& MassSpecAnalyzerForm();
TMassSpecEnumOptionsForm& MassSpecEnumOptionsForm();
