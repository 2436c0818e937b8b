#include "jobs/ui/jobs_archive_menu.h"

#include "foundation/ui/window_helpers.h"
#include "jobs/jobs_catalogue.h"
#include "jobs/directory_scan.h"
#include "jobs/ui/jobs_archive_window.h"
#include "jobs/ui/directory_scan_forms.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_opener.h"
#include "results/ui/hint_form.h"

#include <QAction>
#include <QMenu>

#include <functional>
#include <utility>

void ScanDirectoriesAndShowFoundJobs(QWidget& owner, TMolecule& mol) {
    if (qv::RefuseWhileBusy()) return; // a loop (a scan) may work on the archive
    std::string dir;
    bool addtobase = false;
    {
        // The chooser opens in front of the archive window when that is open (it stays on top).
        Tjobsbaseform* archive = ExistingJobsBaseForm(owner);
        const TOpenedFrom chooser(&ChooseScanDirForm(), archive && archive->isVisible() ? archive : &owner);
        if (!ChooseScanDirForm().GetScanDirectory(dir, addtobase)) return;
    }
    // The scan's log, warnings and hints of the readers open over the archive window that shows
    // the jobs.
    Tjobsbaseform& window = JobsBaseForm(owner, mol);
    const TOpenedFrom log(&ScanLogWindow(), &window);
    const qv::TDialogOpenerScope over(&window);
    std::unique_ptr<TJobsDataBase> temporary;
    TScanLog scan(ScanLogWindow());
    TJobsDataBase* shown = ScanDirectoriesCommand(dir, addtobase, scan, temporary);
    // The jobs added to the archive are on disk already: a crash while a note waits loses none.
    ShowReadNotes(std::exchange(scan.ReadNotes, {}));
    if (!shown) return;
    if (temporary)
        window.ShowData(std::move(temporary));
    else
        window.ShowData(*shown);
}

void ViewContentsOfJobsArchive(QWidget& owner, TMolecule& mol) {
    if (qv::RefuseWhileBusy()) return; // a loop (a scan) may work on the archive
    TJobsDataBase& base = MainJobsBase();
    if (!base.FLoaded) base.Load();
    JobsBaseForm(owner, mol).ShowData(base);
}

void ClearJobsArchive(QWidget& owner) {
    if (qv::RefuseWhileBusy()) return; // a loop (a scan) may work on the archive
    if (!AskArchiveQuestion("Clear the jobs archive?", qv::kProgramCaption)) return;
    // The archive window must not keep nodes of freed records.
    Tjobsbaseform* window = ExistingJobsBaseForm(owner);
    const bool shown = window && window->JobsBase() == &MainJobsBase();
    MainJobsBase().Clear();
    // Known to be empty now: a later view must not read the old file back.
    MainJobsBase().FLoaded = true;
    SaveJobsArchiveIfChanged();
    if (shown) window->UpdateTree();
}

void BuildJobsArchiveMenu(QWidget* parent, TMolecule& mol, QMenu* tools) {
    QMenu* m = tools->addMenu("Jobs archive");
    auto item = [parent, m](const char* name, const char* caption, std::function<void()> fn) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, parent, fn);
    };
    item("Scandirectoriesandshowfoundjobs1", "Scan directories and show found Gaussian jobs",
         [parent, &mol] { ScanDirectoriesAndShowFoundJobs(*parent, mol); });
    item("Viewcontentsofthejobsarchive1", "View contents of the jobs archive",
         [parent, &mol] { ViewContentsOfJobsArchive(*parent, mol); });
    item("Clearjobsarchive1", "Clear jobs archive", [parent] { ClearJobsArchive(*parent); });
}
