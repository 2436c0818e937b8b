#include "explorer/withresultdata_u.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "explorer/resultanimation_u.h"
#include "molecule/Molecules.h"
#include "results/maingeometry_u.h"
#include "results/pdbdata_u.h"
#include "results/resultdata_u.h"

namespace withresultdataimpl {
constexpr const char* ApplyGeometryUndoName = "Apply geometry from file";
std::vector<std::string> ListLines(const TParserList& list) {
    std::vector<std::string> r;
    r.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) r.emplace_back(list.LineView(i));
    return r;
}
} // namespace withresultdataimpl

int TTreeNode::Level() const {
    int n = 0;
    for (const TTreeNode* p = Parent; p; p = p->Parent) ++n;
    return n;
}

// ---- payloads -------------------------------------------------------------

TNodeData::TNodeData(TResultDataTree& tree, TTreeNode* node) : fnode(node), ftree(&tree) {
    if (node) node->Data = this;
}

TJobData* TNodeData::Job() const {
    TResultData* d = ftree->Data();
    if (!d || fjobnum < 0 || fjobnum >= d->fjobscount) return nullptr;
    return d->Job(fjobnum);
}

void TNodeData::GotFocus() {
    ftree->selectednode = this;
    ftree->SelectSilently(fnode);
}

void TResultNodeData::ApplyGeom() {
    TResultData* d = ftree->Data();
    if (!d || d->fjobscount == 0) return;
    d->Job(d->fjobscount - 1)->ApplyMainGeometry(ftree->CurOrient());
    AtomsChanged(true, withresultdataimpl::ApplyGeometryUndoName);
}

void TResultNodeData::GotFocus() {
    TNodeData::GotFocus();
    ftree->Panels.ResultDataPanel = true;
    ftree->Views.SourceBeg = ftree->Views.SourceLast = 0;
    ApplyGeom();
}

void TResultNodeData::LostFocus() { ftree->Panels.ResultDataPanel = false; }

void TJobNodeData::ApplyGeom() {
    if (TJobData* job = Job()) {
        job->ApplyMainGeometry(ftree->CurOrient());
        AtomsChanged(true, withresultdataimpl::ApplyGeometryUndoName);
    }
}

void TJobNodeData::GotFocus() {
    TNodeData::GotFocus();
    if (TJobData* job = Job()) {
        ftree->Views.CurFile = job->FFileName;
        ftree->Views.SourceBeg = job->fsourcebeg;
        ftree->Views.SourceLast = job->fsourcelast;
        ftree->Views.Description = withresultdataimpl::ListLines(job->fdescription);
    }
    ApplyGeom();
    ftree->Panels.JobPanel = true;
}

void TJobNodeData::LostFocus() { ftree->Panels.JobPanel = false; }

TMainNodeData::TMainNodeData(TResultDataTree& tree, TTreeNode* node, TStepGeometry* geom)
    : TNodeData(tree, node), FGeom(geom) {}

void TMainNodeData::ApplyGeom() {
    TJobData* job = Job();
    if (!job || !FGeom) return;
    job->ApplyGeometry(FGeom, ftree->CurOrient());
    AtomsChanged(true, withresultdataimpl::ApplyGeometryUndoName);
}

void TMainNodeData::GotFocus() {
    TNodeData::GotFocus();
    if (FGeom) ftree->Views.Description = withresultdataimpl::ListLines(FGeom->Description);
    ftree->Panels.chargespanel = true;
    ApplyGeom();
    if (TJobData* job = Job()) ftree->Views.CurFile = job->FFileName;
    if (FGeom) {
        ftree->Views.SourceBeg = FGeom->sourcebeg;
        ftree->Views.SourceLast = FGeom->sourcelast;
    }
}

void TMainNodeData::LostFocus() {
    ftree->Panels.chargespanel = false;
    RestoreCaptions();
}

void TMainNodeData::RememberCaptions() {
    if (!fOldCaptions.empty()) return;
    for (int i = 0; i < AtomsCount; ++i) fOldCaptions.push_back(atoms[static_cast<size_t>(i)]->caption.ftext);
}

void TMainNodeData::RestoreCaptions() {
    if (fOldCaptions.empty()) return;
    const int n = std::min(static_cast<int>(fOldCaptions.size()), AtomsCount);
    for (int i = 0; i < n; ++i) {
        TAtom& a = *atoms[static_cast<size_t>(i)];
        a.caption.ftext = fOldCaptions[static_cast<size_t>(i)];
        a.IgnoreSmallDigsForCaption = false;
        a.StyleChanged();
    }
    fOldCaptions.clear();
}

void TMainNodeData::RememberBondCaptions() {
    if (!fOldBondCaptions.empty()) return;
    for (int i = 0; i < BondsCount; ++i) fOldBondCaptions.push_back(bonds[static_cast<size_t>(i)]->caption.ftext);
}

void TMainNodeData::RestoreBondCaptions() {
    if (fOldBondCaptions.empty()) return;
    if (static_cast<int>(fOldBondCaptions.size()) != BondsCount) {
        // The bonds changed since: their captions are cleared, the saved texts kept.
        for (int i = 0; i < BondsCount; ++i) bonds[static_cast<size_t>(i)]->caption.ftext.clear();
        return;
    }
    ApplyGeom();
    const int n = std::min(static_cast<int>(fOldBondCaptions.size()), BondsCount);
    for (int i = 0; i < n; ++i) bonds[static_cast<size_t>(i)]->caption.ftext = fOldBondCaptions[static_cast<size_t>(i)];
    fOldBondCaptions.clear();
}

void TStepNodeData::LostFocus() {
    TMainNodeData::LostFocus();
    ftree->Panels.OptPanel = false;
    ftree->Panels.chargespanel = false;
}

void TStepNodeData::SafeGotFocus() {
    ftree->selectednode = this;
    ftree->SelectSilently(fnode);
    if (FGeom) ftree->Views.Description = withresultdataimpl::ListLines(FGeom->Description);
    if (TJobData* job = Job()) {
        job->ApplyGeometry(FGeom, ftree->CurOrient());
        ftree->Views.CurFile = job->FFileName;
    }
    if (FGeom) {
        ftree->Views.SourceBeg = FGeom->sourcebeg;
        ftree->Views.SourceLast = FGeom->sourcelast;
    }
}

void TStepsCommonNodeData::ApplyGeom() {
    if (TJobData* job = Job()) {
        job->ApplyGeometry(flastgeometry, ftree->CurOrient());
        AtomsChanged(true, withresultdataimpl::ApplyGeometryUndoName);
    }
}

void TStepsCommonNodeData::GotFocus() {
    TNodeData::GotFocus();
    ftree->Panels.OptPanel = true;
    if (TJobData* job = Job()) {
        ftree->Views.CurFile = job->FFileName;
        if (flastgeometry >= 0 && flastgeometry < job->fGeometriesCount) {
            const TStepGeometry* g = job->Step(flastgeometry);
            ftree->Views.SourceBeg = g->sourcebeg;
            ftree->Views.SourceLast = g->sourcelast;
            ftree->Views.Description = withresultdataimpl::ListLines(g->Description);
        }
    }
    ApplyGeom();
}

void TStepsCommonNodeData::LostFocus() { ftree->Panels.OptPanel = false; }

void TFreqNodeData::GotFocus() {
    TNodeData::GotFocus();
    ftree->Panels.FreqPanel = true;
    if (ftree->Animation) ftree->Animation->FreqGotFocus(*this);
}

void TFreqNodeData::LostFocus() {
    if (ftree->Animation) ftree->Animation->FreqLostFocus(*this);
    ftree->Panels.FreqPanel = false;
}

void TSurfNodeData::ApplyGeom() {
    TJobData* job = Job();
    if (!job || !FGeom) return;
    job->ApplyGeometry(FGeom, ftree->CurOrient());
    AtomsChanged(true, withresultdataimpl::ApplyGeometryUndoName);
}

void TSurfNodeData::GotFocus() {
    TNodeData::GotFocus();
    ftree->Panels.surfpanel = true;
    ApplyGeom();
}

void TSurfNodeData::LostFocus() { ftree->Panels.surfpanel = false; }

void TPDBNodeData::GotFocus() {
    TNodeData::GotFocus();
    ftree->Panels.PDBPanel = true;
}

void TPDBNodeData::LostFocus() { ftree->Panels.PDBPanel = false; }

void TPDBItemNodeData::GotFocus() {
    TNodeData::GotFocus();
    ftree->Panels.PDBPanel = true;
}

void TPDBItemNodeData::LostFocus() { ftree->Panels.PDBPanel = false; }

void TCavNodeData::ApplyGeom() {
    TJobData* job = Job();
    if (!job || !FGeom) return;
    job->ApplyGeometry(FGeom, ftree->CurOrient());
    AtomsChanged(true, withresultdataimpl::ApplyGeometryUndoName);
}

void TCavNodeData::GotFocus() {
    TNodeData::GotFocus();
    ftree->Panels.OffDataPanel = true;
    ApplyGeom();
}

void TCavNodeData::LostFocus() { ftree->Panels.OffDataPanel = false; }
