#include "foundation/document_change.h"

#include <algorithm>

void TViewRequest::Merge(const TViewRequest& later) {
    fit = std::max(fit, later.fit);
    if (later.kind != vrKeep) {
        kind = later.kind;
        hascenter = later.hascenter;
        center = later.center;
    }
    aboutcentre = aboutcentre || later.aboutcentre;
    turndx += later.turndx;
    turndy += later.turndy;
    if (later.turnheight > 0) turnheight = later.turnheight;
}

void TDocumentChange::Merge(const TDocumentChange& later) {
    Formula = Formula || later.Formula;
    Geometry = Geometry || later.Geometry;
    Views = Views || later.Views;
    History = History || later.History;
    View.Merge(later.View);
    if (later.Status) Status = later.Status;
}
