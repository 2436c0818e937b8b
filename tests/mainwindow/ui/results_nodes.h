#pragma once
// Nodes of the results tree the main-window tests click.
#include "explorer/ui/results_tree_window.h"

namespace mwtest {

// The last main-geometry node of the tree (a crystal's cell), or null.
inline TTreeNode* LastMainGeometryNode(Tresultdataform& w) {
    TTreeNode* geom = nullptr;
    for (TTreeNode* n : w.Tree.Nodes())
        if (n->Data && n->Data->Kind() == TNodeKind::Main) geom = n;
    return geom;
}

// The results window with its last main geometry clicked; null when there is no such node.
inline Tresultdataform* ClickLastMainGeometry() {
    Tresultdataform* w = resultdataform();
    TTreeNode* geom = w ? LastMainGeometryNode(*w) : nullptr;
    if (!geom) return nullptr;
    w->ClickNode(geom);
    return w;
}

} // namespace mwtest
