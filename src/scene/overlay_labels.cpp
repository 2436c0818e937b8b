#include "scene/overlay_labels.h"

#include "render/draw_frame.h"
#include "render/camera_lighting.h"
#include "render/display_scheme.h"
#include "render/strokes.h"
#include "render/id_buffer.h"
#include "scene/overlay_lines.h"

#include <cmath>

bool ProjectOverlayAnchor(const TPicture& pic, const TVect& pos, double& vx, double& vy, double& z) {
    const TVect c = MoveRotate(pic, pos);
    z = c.z;
    if (c.z <= 1) return false;
    vx = c.x * pic.kamzx / c.z + pic.xsred;
    vy = c.y * pic.kamzy / c.z + pic.ysred;
    return true;
}

TPutingLabel::TPutingLabel(TPicture& pic) {
    ffont.SetHeight(14);
    id = NewId(pic);
}

TPutingLabel::TPutingLabel(TPicture& pic, const std::string& firsttext) : TPutingLabel(pic) { SetText(pic, firsttext); }

void TPutingLabel::SetText(TPicture& pic, const std::string& value) {
    fText = value;
    UpdateSize(pic);
}

void TPutingLabel::SetFont(TPicture& pic, const TFont& value) {
    ffont = value;
    UpdateSize(pic);
}

void TPutingLabel::UpdateSize(TPicture& pic) {
    const TPoint s = TextSize(pic, fText, ffont);
    fwidth = s.x;
    fheight = s.y;
}

void TPutingLabel::PutText(TPicture& pic, std::uint16_t idforbuffer) { PutComplexString(pic, fText, fpos, ffont, idforbuffer, true, FSmallDigits, false); }

void TPutingLabel::PutSelection(TPicture& pic) {
    if (pic.SelectedObject == this) PutAnyRect(pic, fpos.x, fpos.y, fpos.x + fwidth - 1, fpos.y - fheight + 1, &StandardPen);
}

void TPutingLabel::Put(TPicture& pic) {
    if (!Visible) return;
    PutText(pic, 0);
    PutSelection(pic);
}

void TPutingLabel::AddToPos(const TPicture&, int, int, int dx, int dy) {
    fpos.x += dx;
    fpos.y += dy;
}

bool TPutingLabel::TryToSelect(int x, int y) {
    return Visible && x >= fpos.x && x <= fpos.x + fwidth - 1 && y <= fpos.y && y >= fpos.y - fheight + 1;
}

TStaticLabel::TStaticLabel(TPicture& pic, const std::string& firsttext, const TFont& firstfont, TPoint firstpos) : TPutingLabel(pic) {
    fText = firsttext;
    fpos = firstpos;
    SetFont(pic, firstfont);
    Visible = true;
}

void TOverlappingLabel::WatchPos(const TPicture& pic, bool recount) {
    if (!recount) return;
    double vx, vy, z;
    Visible = ProjectOverlayAnchor(pic, VectPos, vx, vy, z);
    if (!Visible) return;
    fpos = TPoint{static_cast<int>(std::nearbyint(vx - fwidth / 2.0)) + AddPos.x,
                  static_cast<int>(std::nearbyint(vy + fheight / 2.0)) + AddPos.y};
}

void TOverlappingLabel::AddToPos(const TPicture& pic, int x, int y, int dx, int dy) {
    TPutingLabel::AddToPos(pic, x, y, dx, dy);
    AddPos.x += dx;
    AddPos.y += dy;
}

void TArcLabel::WatchPos(const TPicture&, bool recount) {
    if (!recount || !farc) return;
    Visible = farc->Visible;
    fpos = TPoint{farc->textcent.x - fwidth / 2 + AddPos.x, farc->textcent.y + fheight / 2 + AddPos.y};
}

void TArcLabel::AddToPos(const TPicture& pic, int x, int y, int dx, int dy) {
    TPutingLabel::AddToPos(pic, x, y, dx, dy);
    AddPos.x += dx;
    AddPos.y += dy;
}

void TFigureLabel::SetPen(const TPen& value) {
    fpen = value;
    UpdateSource();
}

void TFigureLabel::UpdateSource() {
    if (!fcapinfo) return;
    fcapinfo->ftext = fText;
    fcapinfo->ffont = ffont;
    fcapinfo->flinepen = fpen;
}

void TFigureLabel::UpdateSize(TPicture& pic) {
    TPutingLabel::UpdateSize(pic);
    UpdatePositions();
}

void TFigureLabel::WatchPos(const TPicture& pic, bool recount) {
    if (!ffigure) return;
    if (recount) {
        Visible = ffigure->Visible;
        if (!Visible) return;
    }
    const TPoint cent = ffigure->CentPos();
    const TPoint prev = cent;
    flineto = ffigure->IsSphere() ? BestPointInFigure(pic, ffigure->_id, ffigure->BorderRect(pic), cent) : cent;
    const int pad = Lined ? 12 : 1;
    const TPoint p = FindBestRect(pic, fwidth + 2 * pad, fheight + 2 * pad, flineto, prev, Lined, pad - 1, fwidth);
    fpos = TPoint{p.x + pad, p.y + pad + fheight - 1};
    UpdatePositions();
}

void TFigureLabel::UpdatePositions() {
    if (Lined) {
        downlinex1 = fpos.x;
        downlinex2 = fpos.x + fwidth;
        downliney = fpos.y - fheight;
        downlinexnear = std::abs(downlinex1 - flineto.x) < std::abs(downlinex2 - flineto.x) ? downlinex1 : downlinex2;
    }
    if (ffigure) {
        const TPoint cent = ffigure->CentPos();
        centpostofig = TPoint{fpos.x + fwidth / 2 - cent.x, fpos.y - fheight / 2 - cent.y};
    }
}

void TFigureLabel::Put(TPicture& pic) {
    if (!Visible) return;
    PutText(pic, 65535);
    PutSelection(pic);
    if (Lined) {
        PutAnyLine(pic, {downlinex1, downliney}, {downlinex2, downliney}, &fpen);
        PutAnyLine(pic, {downlinexnear, downliney}, flineto, &fpen);
        if (pic.SelectedObject == this) PutAnyQuad(pic, flineto.x, flineto.y, static_cast<int>(fpen.width + 2) / 2, &StandardPen);
    }
}

bool TFigureLabel::TryToSelect(int x, int y) {
    const int w = static_cast<int>(fpen.width) + 2;
    if (Visible && std::abs(x - flineto.x) <= w && std::abs(y - flineto.y) <= w) {
        FEdgeSelected = true;
        return true;
    }
    FEdgeSelected = false;
    return TPutingLabel::TryToSelect(x, y);
}

void TFigureLabel::AddToPos(const TPicture& pic, int x, int y, int dx, int dy) {
    if (FEdgeSelected) {
        flineto.x += dx;
        flineto.y += dy;
    } else {
        TPutingLabel::AddToPos(pic, x, y, dx, dy);
    }
    UpdatePositions();
}

void TFigureBorder::SetSelectedFigure(T3dfigure* newfigure, bool whiteselect) {
    ffigure = newfigure;
    fpen.color = whiteselect ? 0x646464 : 0;
}

void TFigureBorder::WatchPos(const TPicture&, bool) {
    Visible = ffigure && ffigure->Visible;
    if (!Visible) return;
    const TRect& r = ffigure->OrigBorderRect;
    pos1 = TPoint{r.Left, r.Bottom};
    pos2 = TPoint{r.Right, r.Top};
}

void TFigureBorder::Put(TPicture& pic) {
    if (!Visible || pic.IsDrawingToMetafile) return;
    TPen pen = fpen;
    pen.color = (DrawScheme(pic).backcolor & 0xFFFFFF) == 0 ? 0xFFFFFF : 0;
    PutStandardLine(pic, {pos1.x, pos1.y}, {pos1.x, pos2.y}, pen);
    PutStandardLine(pic, {pos1.x, pos2.y}, {pos2.x, pos2.y}, pen);
    PutStandardLine(pic, {pos2.x, pos2.y}, {pos2.x, pos1.y}, pen);
    PutStandardLine(pic, {pos2.x, pos1.y}, {pos1.x, pos1.y}, pen);
}

TFigureLabel* GeneratePutingCaption(TPicture& pic, T3dfigure* figure, TCaptionData* caption) {
    auto* l = new TFigureLabel(pic);
    l->ffigure = figure;
    l->fcapinfo = caption;
    l->fText = caption->ftext;
    l->ffont = caption->ffont;
    l->fpen = caption->flinepen;
    l->Lined = caption->fwithlineto;
    l->centpostofig = TPoint{0, 0};
    l->Visible = true;
    l->TPutingLabel::UpdateSize(pic);
    GrowOwnPuting(pic);
    pic.OwnPuting[pic.numberofownputing - 1] = l;
    return l;
}

// ---- Stamps

void TPutingLabel::AddStamp(TStamp& stamp) const {
    AddBaseStamp(stamp);
    AddToStamp(stamp, fpos);
    AddToStamp(stamp, ffont);
    stamp.Add(fwidth, fheight, std::string_view(fText), FSmallDigits);
}

void TOverlappingLabel::AddStamp(TStamp& stamp) const {
    TPutingLabel::AddStamp(stamp);
    AddToStamp(stamp, VectPos);
    AddToStamp(stamp, AddPos);
}

void TArcLabel::AddStamp(TStamp& stamp) const {
    TPutingLabel::AddStamp(stamp);
    stamp.Add(static_cast<const void*>(farc));
    AddToStamp(stamp, AddPos);
}

void TFigureLabel::AddStamp(TStamp& stamp) const {
    TPutingLabel::AddStamp(stamp);
    stamp.Add(static_cast<const void*>(fcapinfo));
    AddToStamp(stamp, fpen);
    stamp.Add(FEdgeSelected);
    AddToStamp(stamp, centpostofig);
    stamp.Add(downlinex1, downlinex2, downlinexnear, downliney);
    AddToStamp(stamp, flineto);
    stamp.Add(static_cast<const void*>(ffigure), Lined);
}

void TFigureBorder::AddStamp(TStamp& stamp) const {
    AddBaseStamp(stamp);
    AddToStamp(stamp, pos1);
    AddToStamp(stamp, pos2);
    AddToStamp(stamp, fpen);
    stamp.Add(static_cast<const void*>(ffigure));
}
