#pragma once
// The "Jobs archive" submenu of the main window's Tools menu.
class QMenu;
class QWidget;
struct TPicture;

// The archive window is kept by parent and previews jobs in pic.
void BuildJobsArchiveMenu(QWidget* parent, TPicture& pic, QMenu* tools);

// "Scan directories and show found Gaussian jobs".
void ScanDirectoriesAndShowFoundJobs(QWidget& owner, TPicture& pic);
// "View contents of the jobs archive".
void ViewContentsOfJobsArchive(QWidget& owner, TPicture& pic);
// "Clear jobs archive", after the question.
void ClearJobsArchive(QWidget& owner);
