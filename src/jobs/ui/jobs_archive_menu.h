#pragma once
// The "Jobs archive" submenu of the main window's Tools menu.
class QMenu;
class QWidget;
struct TPicture;
class TMolecule;

// The archive window is kept by parent and previews jobs in pic, putting them into mol.
void BuildJobsArchiveMenu(QWidget* parent, TMolecule& mol, TPicture& pic, QMenu* tools);

// "Scan directories and show found Gaussian jobs".
void ScanDirectoriesAndShowFoundJobs(QWidget& owner, TMolecule& mol, TPicture& pic);
// "View contents of the jobs archive".
void ViewContentsOfJobsArchive(QWidget& owner, TMolecule& mol, TPicture& pic);
// "Clear jobs archive", after the question.
void ClearJobsArchive(QWidget& owner);
