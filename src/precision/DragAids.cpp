/*
 * Sizes, places and shows the two drag windows in one pass, working from the forms' current sizes
 * and the work area at the far corner; each call skips a form that is null.
 */
#include "precision/DragAids.h"

#include "precision/Lupa.h"
#include "precision/Medida.h"
#include "model/DragAidPlacement.h"
#include "vcl/win32/Monitors.h"

using model::DragAidPlacement;
using vcl::Monitors;
using vcl::Size;

void DragAids::Follow(vcl::Point anchor, vcl::Point corner, const vcl::Rect& capture, unsigned onEdges) {
    // A missing form counts as an empty size, so Place still runs for the other one.
    const Size readout = Form5 ? Size{Form5->Width(), Form5->Height()} : Size{};
    const Size magnifier = Form6 ? Size{Form6->Width(), Form6->Height()} : Size{};
    const DragAidPlacement::Spots spots =
        DragAidPlacement::Place(corner, anchor, readout, magnifier, Monitors::WorkAreaAt(corner));
    if (Form5) Form5->ShowText(DragAidPlacement::SizeText(capture), spots.readout.Origin());
    if (Form6) Form6->ShowAround(corner, capture, spots.magnifier.Origin(), onEdges);
}

void DragAids::Refresh() {
    if (Form6) Form6->Refresh();
}

void DragAids::Hide() {
    if (Form5) Form5->Hide();
    if (Form6) Form6->Hide();
}
