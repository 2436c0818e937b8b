#include "jobs/ui/JobsArchiveCommands_u.h"

#include "jobs/jobsdatabase_u.h"
#include "jobs/jobsscan_u.h"
#include "jobs/ui/JobsBaseForm_u.h"
#include "jobs/ui/ScanForms_u.h"
#include "platform/EventPump.h"
#include "platform/Notifier.h"

#include <QAction>
#include <QMenu>

void ScanDirectoriesAndShowFoundJobs() {
    if (qv::RefuseWhileBusy()) return; // a loop (a scan) may work on the archive
    std::string dir;
    bool addtobase = false;
    if (!ChooseScanDirForm().GetScanDirectory(dir, addtobase)) return;
    ScanLogWindow();
    std::unique_ptr<TJobsDataBase> temporary;
    TJobsDataBase* shown = ScanDirectoriesCommand(dir, addtobase, ScanLogForm(), temporary);
    if (!shown) return;
    if (temporary)
        JobsBaseForm().ShowData(std::move(temporary));
    else
        JobsBaseForm().ShowData(*shown);
}

void ViewContentsOfJobsArchive() {
    if (qv::RefuseWhileBusy()) return; // a loop (a scan) may work on the archive
    TJobsDataBase& base = MainJobsBase();
    if (!base.FLoaded) base.Load();
    JobsBaseForm().ShowData(base);
}

void ClearJobsArchive() {
    if (qv::RefuseWhileBusy()) return; // a loop (a scan) may work on the archive
    if (!JobsArchiveQuestion("Clear the jobs archive?", qv::kProgramCaption)) return;
    // The archive window must not keep nodes of freed records.
    const bool shown = JobsBaseFormExists() && JobsBaseForm().JobsBase() == &MainJobsBase();
    MainJobsBase().Clear();
    // Known to be empty now: a later view must not read the old file back.
    MainJobsBase().FLoaded = true;
    if (shown) JobsBaseForm().UpdateTree();
}

void BuildJobsArchiveMenu(QWidget* parent, QMenu* tools) {
    QMenu* m = tools->addMenu("Jobs archive");
    auto item = [parent, m](const char* name, const char* caption, void (*fn)()) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, parent, fn);
    };
    item("Scandirectoriesandshowfoundjobs1", "Scan directories and show found Gaussian jobs",
         &ScanDirectoriesAndShowFoundJobs);
    item("Viewcontentsofthejobsarchive1", "View contents of the jobs archive", &ViewContentsOfJobsArchive);
    item("Clearjobsarchive1", "Clear jobs archive", &ClearJobsArchive);
}
