#pragma once
// The section chooser: one of several named orbital lists or structures.
#include <QDialog>
#include <string>
#include <vector>

class QListWidget;

class TChooseOrbSecForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseOrbSecForm(QWidget* parent = nullptr);
    // The index of the chosen name; -1 when cancelled.
    int GetOrbitals(const std::vector<std::string>& names);
    QListWidget* ListBox1 = nullptr;
};

TChooseOrbSecForm& ChooseOrbSecForm();
