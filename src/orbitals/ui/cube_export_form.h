#pragma once
// "Export or import cubes in text format": a grid as a table of points and
// values to copy, or one pasted column of values to take.
#include <QDialog>
#include <string>
#include <vector>

class QAbstractTableModel;
class QPushButton;
class QTableView;

class TCubeExportForm : public QDialog {
    Q_OBJECT
public:
    explicit TCubeExportForm(QWidget* parent = nullptr);
    // Shows the points (x outermost, z innermost) and values modally.
    void ExportCube(int countx, int county, int countz, double xbeg, double ybeg, double zbeg, double xstep,
                    double ystep, double zstep, const std::vector<double>& values);
    // Lets the user paste a column; true with the values read down to the first
    // cell that is not a number, false on "Cancel".
    bool ImportCube(std::vector<double>& values);
    // The import table's values as ImportCube reads them.
    std::vector<double> ImportedValues() const;
    // The text of every cell, rows by lines and cells by tabs.
    std::string TableText(bool lastcolumnonly) const;
    void PasteText(const std::string& text);

    QTableView* OriginGrid1 = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* CopyLastColButton = nullptr;

private:
    QAbstractTableModel* FExportModel = nullptr;
    QAbstractTableModel* FImportModel = nullptr;
};

TCubeExportForm& CubeExportForm();
