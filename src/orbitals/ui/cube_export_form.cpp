/*
 * Shows the values of a cube as a text table for copying, or collects a column of numbers typed or
 * pasted by the user. One table view serves both uses by switching between two models: a read-only
 * one that works out the coordinates of a row on demand, and an editable one that holds plain
 * texts. ExportCube and ImportCube each load their model, attach it and run the dialog. Imported
 * texts become numbers only after Ok, in ImportedValues.
 */
#include "orbitals/ui/cube_export_form.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/text_helpers.h"

namespace cubeexportform {

// The points of a grid, computed as the view asks for them.
class TExportModel : public QAbstractTableModel {
public:
    int nx = 0, ny = 0, nz = 0;
    double beg[3] = {0, 0, 0}, step[3] = {0, 0, 0};
    std::vector<double> values;
    // Takes its own copy of the values, so the caller's vector need not outlive the call. The
    // reset pair makes an attached view drop what it knew of the old rows.
    void Load(int countx, int county, int countz, const double* b, const double* st, const std::vector<double>& v) {
        beginResetModel();
        nx = countx;
        // Cell divides by ny and nz, so they are kept at 1 or more even for an empty grid.
        ny = std::max(1, county);
        nz = std::max(1, countz);
        for (int i = 0; i < 3; ++i) {
            beg[i] = b[i];
            step[i] = st[i];
        }
        values = v;
        endResetModel();
    }
    // The number of values decides the rows, not the product of the counts, so Cell cannot index
    // past the vector.
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(values.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 5; }
    QString Cell(int r, int c) const {
        // Z runs fastest, then Y, then X. With ny = 3 and nz = 4, row 17 gives k = 17 % 4 = 1, j =
        // 4 % 3 = 1 and i = 17 / 12 = 1. Values must be stored in this order, or they would appear
        // beside the wrong coordinates.
        const int k = r % nz, j = (r / nz) % ny, i = r / (nz * ny);
        switch (c) {
        case 0: return QString::number(r + 1);
        case 1: return QString::fromStdString(FloatToStr(beg[0] + step[0] * i));
        case 2: return QString::fromStdString(FloatToStr(beg[1] + step[1] * j));
        case 3: return QString::fromStdString(FloatToStr(beg[2] + step[2] * k));
        default: return QString::fromStdString(FloatToStr(values[static_cast<size_t>(r)]));
        }
    }
    // Text is produced only for the cells the view asks for, so a large grid needs no table of
    // strings.
    QVariant data(const QModelIndex& ix, int role) const override {
        if (role != Qt::DisplayRole || !ix.isValid()) return {};
        return Cell(ix.row(), ix.column());
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        static const char* const h[5] = {"N", "X", "Y", "Z", "Value"};
        if (role != Qt::DisplayRole) return {};
        // The index covers the five columns only; the vertical header, which counts rows, gets no
        // text and must not reach the array.
        return o == Qt::Horizontal ? QVariant(h[s]) : QVariant();
    }
};

// One editable column of texts.
class TImportModel : public QAbstractTableModel {
public:
    // Starts with four empty cells so that there is something to type into before a paste.
    std::vector<QString> cells = std::vector<QString>(4);
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(cells.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& ix, int role) const override {
        // The edit role is answered too, so that an editor opens with the present text instead of
        // an empty field.
        if ((role != Qt::DisplayRole && role != Qt::EditRole) || !ix.isValid()) return {};
        return cells[static_cast<size_t>(ix.row())];
    }
    // Accepts whatever is typed, number or not, as the texts are parsed later. The signal is what
    // makes attached views repaint the cell.
    bool setData(const QModelIndex& ix, const QVariant& v, int role) override {
        if (role != Qt::EditRole || !ix.isValid()) return false;
        cells[static_cast<size_t>(ix.row())] = v.toString();
        emit dataChanged(ix, ix);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& ix) const override {
        // Without this flag the view would not open an editor, since the base table model is
        // read-only.
        return QAbstractTableModel::flags(ix) | Qt::ItemIsEditable;
    }
    QVariant headerData(int, Qt::Orientation o, int role) const override {
        return role == Qt::DisplayRole && o == Qt::Horizontal ? QVariant("Value") : QVariant();
    }
    // The number of rows may change here, hence a full model reset and not just dataChanged.
    void Set(std::vector<QString> c) {
        beginResetModel();
        cells = std::move(c);
        endResetModel();
    }
};

} // namespace cubeexportform

TCubeExportForm::TCubeExportForm(QWidget* parent) : QDialog(parent) {
    setObjectName("CubeExportForm");
    setWindowTitle("Export or import cubes in text format");
    resize(796, 441);
    FExportModel = new cubeexportform::TExportModel;
    // A view does not own its model, so both are parented to the dialog. They survive being
    // switched in and out and are deleted with it.
    FExportModel->setParent(this);
    FImportModel = new cubeexportform::TImportModel;
    FImportModel->setParent(this);
    auto* top = new QVBoxLayout(this);
    OriginGrid1 = new QTableView(this);
    OriginGrid1->setObjectName("OriginGrid1");
    top->addWidget(OriginGrid1, 1);
    auto* row = new QHBoxLayout;
    top->addLayout(row);
    auto* copy = new QPushButton("Copy", this);
    auto* paste = new QPushButton("Paste", this);
    CopyLastColButton = new QPushButton("Copy last column", this);
    row->addWidget(copy);
    row->addWidget(paste);
    row->addWidget(CopyLastColButton);
    row->addStretch(1);
    OkButton = new QPushButton("Ok", this);
    CancelButton = new QPushButton("Cancel", this);
    row->addWidget(OkButton);
    row->addWidget(CancelButton);
    // Both copy buttons read whichever model is attached at the time of the click.
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(QString::fromStdString(TableText(false))); });
    connect(CopyLastColButton, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(QString::fromStdString(TableText(true))); });
    connect(paste, &QPushButton::clicked, this,
            [this] { PasteText(QApplication::clipboard()->text().toStdString()); });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TCubeExportForm::ExportCube(int countx, int county, int countz, double xbeg, double ybeg, double zbeg,
                                 double xstep, double ystep, double zstep, const std::vector<double>& values) {
    auto* m = static_cast<cubeexportform::TExportModel*>(FExportModel);
    const double beg[3] = {xbeg, ybeg, zbeg}, step[3] = {xstep, ystep, zstep};
    m->Load(countx, county, countz, beg, step, values);
    OriginGrid1->setModel(m);
    // An export has no result to refuse, so Ok is the only button offered and the outcome of exec
    // is ignored.
    CancelButton->setEnabled(false);
    CopyLastColButton->setEnabled(true);
    exec();
}

bool TCubeExportForm::ImportCube(std::vector<double>& values) {
    // Clears what an earlier import left in the shared form.
    static_cast<cubeexportform::TImportModel*>(FImportModel)->Set(std::vector<QString>(4));
    OriginGrid1->setModel(FImportModel);
    CancelButton->setEnabled(true);
    CopyLastColButton->setEnabled(false);
    // On Cancel the caller's vector stays untouched; on Ok it is replaced as a whole, possibly by
    // an empty one.
    if (exec() != QDialog::Accepted) return false;
    values = ImportedValues();
    return true;
}

// Stops at the first cell that does not parse instead of skipping it, so that later values cannot
// move up to wrong grid points: cells 0.1, abc, 0.3 give just 0.1. The result can therefore be
// shorter than the column, and its length is for the caller to compare with the grid.
std::vector<double> TCubeExportForm::ImportedValues() const {
    std::vector<double> r;
    for (const QString& c : static_cast<const cubeexportform::TImportModel*>(FImportModel)->cells) {
        double v = 0;
        if (!TryStrToFloatFree(c.toStdString(), v)) break;
        r.push_back(v);
    }
    return r;
}

// Goes through the general model interface and so works for export and import alike. Without an
// attached model the text is empty.
std::string TCubeExportForm::TableText(bool lastcolumnonly) const {
    const QAbstractItemModel* m = OriginGrid1->model();
    if (!m) return {};
    std::string text;
    const int cols = m->columnCount();
    for (int r = 0; r < m->rowCount(); ++r) {
        // For the five export columns the loop starts at 4 when only the last is wanted, otherwise
        // at 0. The tab test uses the same start, so no line begins with a tab.
        for (int c = lastcolumnonly ? cols - 1 : 0; c < cols; ++c) {
            if (c > (lastcolumnonly ? cols - 1 : 0)) text += '\t';
            text += m->data(m->index(r, c), Qt::DisplayRole).toString().toStdString();
        }
        text += "\r\n";
    }
    return text;
}

// Replaces the whole import column with the first field of each line that is not blank. One value
// per line is thus the expected form, as "Copy last column" produces it.
void TCubeExportForm::PasteText(const std::string& text) {
    std::vector<QString> cells;
    for (const QString& line : QString::fromStdString(text).split('\n')) {
        // Trimming removes the carriage return left by splitting "\r\n" text at the line feed. It
        // also removes leading blanks, which would otherwise make the first field empty.
        const QString t = line.trimmed();
        if (!t.isEmpty()) cells.push_back(t.split(QRegularExpression("[\\t ]+")).first());
    }
    static_cast<cubeexportform::TImportModel*>(FImportModel)->Set(cells);
    OriginGrid1->setModel(FImportModel);
}

// Built on first use and kept for the rest of the run; both models, with their last contents, stay
// in memory with it.
TCubeExportForm& CubeExportForm() {
    static TCubeExportForm* form = new TCubeExportForm();
    return *form;
}
