/*
 * Colours atoms by one number each through individual styles that can be kept or undone. Begin
 * saves the present styles and the lighting switch, Apply may then run repeatedly, and End keeps
 * the new styles or puts the saved ones back. Saved styles are matched by atom number, so the
 * numbering must not change in between.
 */
#include "scene/color_atoms.h"

#include "molecule/current_molecule.h"
#include "scene/molecule_display.h"
#include "scene/scheme_list_state.h"
#include "scene/style_edits.h"
#include "scene/sphere_maps.h"

fColor AtomValueColor(TPicture& pic, double value, const TAtomColoring& c) {
    const double range = c.maxval - c.minval;
    if (c.usefive) {
        DefineColorsRangeByTColors(pic, c.fivecolors);
        const double t = range == 0 ? 0.5 : (value - c.minval) / range;
        return ColorFromPreDefinedRange(pic, t);
    }
    // This scale runs opposite to the five-colour one: for limits 0 and 10, the value 2.5 gives k
    // = 0.75 here but t = 0.25 above.
    const double k = range == 0 ? 0.5 : (c.maxval - value) / range;
    return mixcolors(TColorToF(c.twocolors[0]), TColorToF(c.twocolors[1]), k);
}

void TColorAtomsSession::Begin(int structureatoms) {
    if (!factive) {
        fsaved.clear();
        for (int i = 0; i < fmol.AtomsCount; ++i) {
            const TAtom& a = *fmol.atoms[static_cast<std::size_t>(i)];
            // A null entry records that the atom had no individual style, so End returns it to the
            // default.
            fsaved.push_back(a.FIndividStyle ? std::make_unique<TAtomTypeInfo>(*a.FIndividStyle) : nullptr);
        }
        foldlight = DrawScheme(fpic).enablelighting;
    } else if (ftmpnolight) {
        // A repeated Begin keeps the styles saved first and restores the switch before deciding
        // about the light again.
        DrawScheme(fpic).enablelighting = foldlight;
    }
    factive = true;
    const bool wasoff = ftmpnolight;
    ftmpnolight = structureatoms > 200;
    if (ftmpnolight) DrawScheme(fpic).enablelighting = false;
    if (wasoff != ftmpnolight) LightChanged(fscene, fmol);
}

void TColorAtomsSession::Apply(const std::vector<double>& values, const TAtomColoring& c) {
    const int n = std::min<int>(fmol.AtomsCount, static_cast<int>(values.size()));
    for (int i = 0; i < n; ++i) {
        TAtom& a = *fmol.atoms[static_cast<std::size_t>(i)];
        TAtomTypeInfo s;
        s.Radius = StyleInForceSource(fpic, a).Radius;
        s.Surf = SurfaceFromFColor(AtomValueColor(fpic, values[static_cast<std::size_t>(i)], c), true);
        s.Surf.specular = GrayColor(c.shine * 1.5);
        a.SetNewStyle(s);
        a.StyleChanged();
    }
}

void TColorAtomsSession::End(bool applied) {
    if (!factive) return;
    factive = false;
    if (ftmpnolight) {
        DrawScheme(fpic).enablelighting = foldlight;
        LightChanged(fscene, fmol);
    }
    ftmpnolight = false;
    if (!applied) {
        for (int i = 0; i < fmol.AtomsCount; ++i) {
            TAtom& a = *fmol.atoms[static_cast<std::size_t>(i)];
            const std::size_t k = static_cast<std::size_t>(i);
            if (k < fsaved.size() && fsaved[k])
                a.SetNewStyle(*fsaved[k]);
            else
                a.RestoreDefaultStyle();
            a.StyleChanged();
        }
    }
    fsaved.clear();
}
