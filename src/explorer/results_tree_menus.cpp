// The fixed structure of the results window's pop-up menus.
#include "explorer/results_tree_controls.h"
#include "molecule/point_group.h"

#include <string>

TMenuItemState* TMenuItemState::Find(const std::string& name) {
    if (Name == name) return this;
    for (auto& i : Items)
        if (TMenuItemState* r = i.Find(name)) return r;
    return nullptr;
}

const TMenuItemState* TMenuItemState::Find(const std::string& name) const {
    return const_cast<TMenuItemState*>(this)->Find(name);
}

TMenuItemState MakeTrajectoryModificationsMenu() {
    return {"TrajModificationsMenu",
            "Make modifications of all geometries in the trajectory",
            {{"SetCommonOrientAction",
              "Set common orientations for all geometries (for selected atoms or whole molecule)"},
             {"InsertDummiesIntoSelCentersAction", "Insert dummy atoms into centers of selected"},
             {"AddVectorsBy2AtomsAction", "Add vector by 2 or more selected atoms"},
             {"AddPlanesBy3AtomsAction", "Add plane comprising 3 or more selected atoms"},
             {"AddVectsPerpToPlanePassAction",
              "Add vector perpendicular to last plane and passing through selected atom"},
             {"AddPlanesPerpToVectPassAction",
              "Add plane perpendicular to last vector and passing through selected atom"},
             {"Add2DummiesByVectAction", "Add 2 dummy atoms by last vector"},
             {"Add4DummiesByPlaneAction", "Add 4 dummy atoms by last plane"},
             {"ProjectSelAtomsOnVectsAction", "Project selected atom on last vector"},
             {"ProjectSelAtomsOnPlanesAction", "Project selected atom on last plane"},
             {"ClearVectsPlanesAction", "Clear vectors/planes"}}};
}

std::vector<TMenuItemState> MakeTrajectoryAnalysisItems(bool withenergy) {
    std::vector<TMenuItemState> graphs{
        {"TrajGraphAngle2VectsAction", "Angle between two vectors"},
        {"TrajGraphAngle2PlanesAction", "Angle between two planes"},
        {"TrajGraphPlaneVectAngleAction", "Angle between the plane and the vector"},
        {"TrajGraphPlaneAtomDistAction", "Distance between the plane and selected atom"},
        {"TrajGraphVectAtomDistAction", "Distance between the vector and selected atom"}};
    if (withenergy) graphs.push_back({"TrajGraphEnergyAction", "Energy"});
    graphs.push_back({"TrajGraph2ParamsAction", "First geometrical parameter vs second geometrical parameter"});
    graphs.push_back({"TrajGraphSelParamAction",
                      "Geometrical parameter specified by selected atoms (distance/angle/dihedral)"});
    return {MakeTrajectoryModificationsMenu(),
            {"TrajGraphsMenu", "Show graph \"Property vs Step N\"", graphs},
            {"TrajClustersAction", "Numbers of monomers, dimers, trimers etc. (formed via H-bonds)"},
            {"TrajCoordsTableAction", "Export all atomic coordinates into M*3N table"},
            {"TrajVelocitiesAction", "Compute velocities and forces by atomic coordinates in near steps"}};
}

TMenuItemState MakeScanGraphPopup() {
    return {"ScanGraphPopup",
            "",
            {{"Energyvsscanstep1", "Energy vs scan step"},
             {"RMSgradientvsscanstep1", "RMS gradient vs scan step"},
             {"Maxgradientvsscanstep1", "Max gradient vs scan step"},
             {"Energyvsparameterspecifiedbyselectedatoms1", "Energy vs parameter specified by selected atoms"},
             {"Parameterspecifiedbyselectedatomsvsscanstep1", "Parameter specified by selected atoms vs scan step"},
             {"N3dscangraph1", "3d scan graph"}}};
}

TMenuItemState MakeShowSpectrumPopup() {
    TMenuItemState anh{"AnharmonicIRspectrum1", "VSCF output"};
    const char* anhnames[6] = {"HARMONIC", "DIAGONAL", "VSCF", "PT2-VSCF", "VCI-VSCF", "DPT2-VSCF"};
    for (int i = 0; i < 6; ++i) {
        TMenuItemState item{"anh" + std::to_string(i + 1), anhnames[i]};
        item.Tag = i;
        anh.Items.push_back(item);
    }
    return {"ShowSpectrumPopup",
            "",
            {{"IRintensities1", "IR intensities"},
             {"Ramanactivities1", "Raman activities"},
             {"Ramanintensities1", "Raman intensities"},
             {"Dipolestrengths1", "Dipole strengths"},
             {"Rotstrengths1", "Rot. strengths "},
             anh}};
}

TMenuItemState MakeToolsPopup() {
    TMenuItemState find{"FindOrbitalsBySelItem", "Find orbitals in which the selected atoms are mostly involved"};
    find.Visible = false;
    TMenuItemState gamess{"GAMESSUSformat1", "GAMESS (US) format"};
    gamess.Tag = 0;
    TMenuItemState gauss{"Gaussianformat1", "Gaussian format"};
    gauss.Tag = 1;
    return {"ToolsPopup",
            "",
            {{"OrbitalsUpItem",
              "Orbitals",
              {{"RenderOrbitalsItem", "Render orbitals"},
               {"InterpretOrbitalsItem", "Interpret orbitals"},
               find,
               {"ConvertOrbitalsItem", "Convert orbitals into input format", {gamess, gauss}},
               {"MODiagramItem", "Show MO energies diagram"}}},
             {"AtomicPropsItem", "Show atomic properties table"},
             {"ColorAtomsItem", "Color atoms by atomic properties"},
             {"ShowTdspectrumItem", "Show TD spectrum"},
             {"AnaliseTDSpectrumitem",
              "Analyze TD spectrum",
              {{"Showtransitionsforexcitedstates1", "Show transitions for excited states"}}},
             {"ShowTransDipMomVectMenu", "Show transition dipole moments vectors"},
             {"Showdifferentlayersindifferentdisplayschemes1", "Show different layers in different display schemes"},
             {"Getdisplacedgeometrybyenergygradient1", "Get displaced geometry (by energy gradient)"},
             {"ShowNMRspinspincouplingconstantstable1", "Show NMR spin-spin coupling constants table"},
             {"Help2", "Help"}}};
}

TMenuItemState MakeFrequenciesCalculatorMenu() {
    TMenuItemState elim{"PerfTrRotModesElimCheck", "Perform the elimination of 6 translational/rotational modes"};
    elim.Checkable = true;
    elim.Checked = true;
    return {"FrequenciescalculatorItem",
            "Calculate frequencies by Hessian",
            {{"Computefrequenciesbyhessian1", "Compute frequencies"},
             {"ShowHessianItem",
              "Show Hessian",
              {{"Insourcecoordinates1", "In source coordinates"},
               {"Inmassweightedcoordinates1", "In mass-weighted coordinates"}}},
             {"HessianSettingsItem",
              "Settings",
              {elim, {"Setcustomisotopesforthefrequenciescomputation1", "Set custom isotopes for the frequencies computation"}}}}};
}

TMenuItemState MakeJobToolsPopup() {
    TMenuItemState shownparam{"Showscannedparameteronimage1", "Show scanned parameter on image"};
    shownparam.Checkable = true;
    return {"JobToolsPopup",
            "",
            {{"Savescananimation1", "Save scan animation"},
             {"SavescanstepsasmultipleXYZfile1", "Save scan steps as multiple XYZ file"},
             {"Clearallbondsreadfromthefile1", "Clear all bonds extracted from the file"},
             shownparam,
             {"Showinternalparametersusedinoptimization1",
              "Show internal parameters used in optimization",
              {{"Showdistances1", "Show distances"},
               {"Showangles1", "Show angles"},
               {"Showdihedrals1", "Show dihedrals"},
               {"Showall2", "Show all"},
               {"Clearall1", "Clear all"}}},
             {"SearchFreqsItem", "Find frequencies in which the selected atoms are mostly involved"},
             {"ComputeenthropyandGibbsenergywithoutlowfrequencies1",
              "Compute entropy and Gibbs energy without low frequencies"},
             MakeFrequenciesCalculatorMenu(),
             {"JobTrajAnalysisMenu", "Trajectory analysis tools", MakeTrajectoryAnalysisItems(true)},
             {"Help1", "Help"}}};
}

TMenuItemState MakeResultDataPopup() {
    return {"ResultDataPopup",
            "",
            {{"BOMDgraph2",
              "Show energies graph",
              {{"ResEnergyvsstepN1", "Energy vs step N"},
               {"ResBOMDgraph1",
                "BOMD graph",
                {{"ResBOMDKinEnergy1", "Kinetic energy vs time in femtoseconds"},
                 {"ResBOMDPotEnergy1", "Potential energy vs time in femtoseconds"},
                 {"ResBOMDTotEnergy1", "Total energy vs time in femtoseconds"}}}}},
             {"Saveanimation2", "Save trajectory animation"},
             {"SavetrajectorystepsasmultipleXYZfile1", "Save trajectory steps as multiple XYZ file"},
             {"ResultTrajAnalysisMenu", "Trajectory analysis tools", MakeTrajectoryAnalysisItems(false)}}};
}

TMenuItemState MakeOptConvergencePopup() {
    std::vector<TMenuItemState> groups;
    TMenuItemState autoitem{"ProxPointGroupItem", "Auto"};
    autoitem.Tag = -1;
    groups.push_back(autoitem);
    for (int i = 0; i < kPointGroupsCount; ++i) {
        TMenuItemState g{"ProxPointGroupItem", AllPointGroups[static_cast<size_t>(i)]};
        g.Tag = i;
        groups.push_back(g);
    }
    return {"OptConvergencePopup",
            "",
            {{"Showoptimizationconvergence1",
              "Show optimization convergence",
              {{"EnergyvsstepN1", "Energy vs step N"},
               {"MaxforcevsstepN1", "Max force vs step N"},
               {"RMSforcevsstepN1", "RMS force vs step N"},
               {"ProximitytosymmetrypointgroupvsstepN1", "Proximity to symmetry point group vs step N", groups},
               {"LambdasvsStepN1",
                "Lambdas vs Step N",
                {{"Lambda11", "Lambda 1"}, {"Lambda21", "Lambda 2"}, {"Lambdasc1", "Lambda sc"}, {"Lambda1", "Lambda"}}},
               {"DeltaenergyvsstepN1", "Delta energy vs step N"},
               {"OptBOMDGraphMenu",
                "BOMD graph",
                {{"OptBOMDKinEnergy1", "Kinetic energy vs time in femtoseconds"},
                 {"OptBOMDPotEnergy1", "Potential energy vs time in femtoseconds"},
                 {"OptBOMDTotEnergy1", "Total energy vs time in femtoseconds"},
                 {"OptBOMDGeomParam1", "Selected geometrical parameter vs time in femtoseconds"}}}}},
             {"Saveanimation1", "Save animation"},
             {"SaveoptimizationstepsasmultipleXYZfile1", "Save optimization steps as multiple XYZ file"},
             {"rajectoryanalysistools1", "Trajectory analysis tools", MakeTrajectoryAnalysisItems(false)}}};
}

TMenuItemState MakeCrystToolsPopup() {
    auto check = [](const char* name, const char* caption, bool checked = false, int tag = 0) {
        TMenuItemState m{name, caption};
        m.Checkable = true;
        m.Checked = checked;
        m.Tag = tag;
        return m;
    };
    return {"CrystToolsPopup",
            "",
            {check("Showlatticevectors1", "Show lattice vectors"),
             check("Showcrystalcell1", "Show crystal cell"),
             check("Showuniqueatoms1", "Show asymmetric unit"),
             check("Showallatoms1", "Show unit cell content (wrapped coordinates) [default]", true),
             check("Shownonnormalizedcoordinates1", "Show symmetry equivalent positions (non-wrapped coordinates)"),
             {"Showduplicatedcell1",
              "Show duplicated cell",
              {check("Showduplicated2cell1", "Show duplicated cell (2*2*2)", false, 2),
               check("Showduplicated3cell1", "Show duplicated cell (3*3*3)", false, 3),
               check("Showduplicatedcell5551", "Show duplicated cell (5*5*5)", false, 5),
               check("Showcustomsubcells1", "Show custom subcells"),
               {"Showsubcellwithfloatingboundaries1",
                "Show subcell with floating boundaries (if there are sel. atoms, they will be in the center)"},
               check("Usenormalizedcoordinatesforduplication1", "Use wrapped coordinates for duplication", true)}},
             {"Showstructuralparametersfromthefile1",
              "Show structural parameters from the file",
              {check("Showallbonddistances1", "Show all bond distances"),
               check("Showallangles1", "Show all angles"),
               check("Showalltorsions1", "Show all torsions"),
               check("Showall1", "Show all"),
               check("ShowparameterscomputedasusualbyCartesiancoordinatestogetherwithparametersfromthefile1",
                     "Show parameters obtained by Cartesian coordinates")}},
             {"Showlabelsonatoms1", "Show labels on atoms", {check("Numberincell1", "Number in cell")}},
             {"Additional1",
              "Additional",
              {{"Showstructuralsubunitextractedfrom333duplicatedcellbyselectedatoms1",
                "Show structural subunit extracted from 3*3*3 duplicated cell by selected atoms"},
               {"Showstructuralsubunitextractedfrom555duplicatedcellbyselectedat",
                "Show structural subunit extracted from 5*5*5 duplicated cell by selected atoms"},
               {"Removeduplicatedatomsbutkeepingonlywholemolecules1",
                "Remove duplicated atoms, but keeping only whole molecules (residues)"}}},
             {"Redefinelattice1", "Redefine lattice"},
             {"CleaveSurface1", "Build slab"},
             {"Disorderedciffilestools1",
              "Disordered cif files tools",
              {{"Buildindividualcellsbydisordergroups1", "Build individual cells by disorder groups"},
               {"Checkdisordergroupsbyoccupancies1", "Check disorder groups by occupancies"},
               {"Checkdisordergroupsbylabelsonatoms1", "Check disorder groups by labels on atoms"}}},
             {"Cropfractionalcoordinates1",
              "Wrap fractional coordinates",
              {{"Deleteatomswithfractionalcoordinateslessthan0orbiggerthen11",
                "Delete atoms with fractional coordinates less than 0 or bigger then 1"},
               {"Placeallatomsintofirstcelleg14fractionalcoordinatewillbecome041",
                "Place all atoms into first cell (e.g. 1.4 fractional coordinate will become 0.4) removing duplicated "
                "atoms"}}},
             {"Converttheatomiccoordinates1",
              "Convert the atomic coordinates",
              {{"RecounttheCartesiancoordinatesofatomsonimagetofractional1",
                "Recount the Cartesian coordinates of atoms on image to fractional ones"},
               {"RecountthefractionalcoordinatestoCartesianones1",
                "Recount the fractional coordinates of atoms on image to Cartesian ones"}}},
             {"Savefilewithcrystallographydata1",
              "Save .cif or vasp file",
              {{"Saveciffile2", "Save .cif file"}, {"Saveposcarfile1", "Save VASP poscar file"}}},
             {"Rebuildcifdatafromcurrentmolecule1", "Rebuild cif data (here in Data Explorer) by current molecule"},
             {"Rebuildcifabcparametersfilefromlatticevectors1",
              "Recompute cell a,b,c,alpha... parameters by lattice vectors (usually not necessary)"},
             {"Showcrystalcellparameters1", "Show/edit crystal cell parameters"},
             check("CalculatebondsbyshortcontactsVDWradii1", "Calculate bonds by short contacts (VDW radii)"),
             check("Increasethedistancecutoffsotherewillbenooverlappingatomscloserthen05A1",
                   "Increase the distance cutoff so there will be no overlapping atoms (closer than 0.3 Angs)"),
             {"Hekp1", "Show help"},
             {"Showgallery1", "Show gallery"}}};
}
