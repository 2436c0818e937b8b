#pragma once
// The "Jobs archive" submenu of the main window's Tools menu.
class QMenu;
class QWidget;
class TMolecule;

// The archive window is kept by parent and previews jobs, putting them into mol.
void BuildJobsArchiveMenu(QWidget* parent, TMolecule& mol, QMenu* tools);

// "Scan directories and show found Gaussian jobs".
void ScanDirectoriesAndShowFoundJobs(QWidget& owner, TMolecule& mol);
// "View contents of the jobs archive".
void ViewContentsOfJobsArchive(QWidget& owner, TMolecule& mol);
// "Clear jobs archive", after the question.
void ClearJobsArchive(QWidget& owner);
