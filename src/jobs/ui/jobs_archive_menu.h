#pragma once
// The "Jobs archive" submenu of the main window's Tools menu.
class QMenu;
class QWidget;

void BuildJobsArchiveMenu(QWidget* parent, QMenu* tools);

// "Scan directories and show found Gaussian jobs".
void ScanDirectoriesAndShowFoundJobs();
// "View contents of the jobs archive".
void ViewContentsOfJobsArchive();
// "Clear jobs archive", after the question.
void ClearJobsArchive();
