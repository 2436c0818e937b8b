#include "mainwindow/mixedschemes.h"

#include "mainwindow/sceneseam.h"
#include "molecule/Molecules.h"
#include "molecule/atombondclasses_u.h"
#include "scene/SchemeProps_u.h"

void ApplyMixedDisplayScheme(bool withthirdatoms, const std::vector<int>& atoms1, const std::vector<int>& atoms2,
                             const std::vector<int>& atoms3, int schemenum1, int schemenum2, int schemenum3) {
    SchemesData.MixedSchemesMode = true;
    const int cur = !atoms1.empty() ? schemenum1 : !atoms2.empty() ? schemenum2 : schemenum3;
    if (cur >= 0 && cur < SchemesData.SchemesCount) SchemesData.SetCurScheme(cur);
    auto assign = [](const std::vector<int>& group, int scheme) {
        for (int a : group)
            if (a >= 0 && a < AtomsCount) {
                atoms[a]->FSchemeApplied = scheme;
                atoms[a]->StyleChanged();
            }
    };
    assign(atoms1, schemenum1);
    assign(atoms2, schemenum2);
    if (withthirdatoms) assign(atoms3, schemenum3);
    AtomsChanged_NoLog(false);
    MwGenerateScene();
    if (UpdatePic) UpdatePic();
}

void MixedSchemeGroups(std::vector<int>& nonselected, std::vector<int>& selectedatoms) {
    nonselected.clear();
    selectedatoms.clear();
    for (int i = 0; i < AtomsCount; ++i) (atoms[i]->Selected ? selectedatoms : nonselected).push_back(i);
}
