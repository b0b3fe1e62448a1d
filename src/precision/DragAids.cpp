#include "precision/DragAids.h"

#include <windows.h>

#include "precision/Lupa.h"
#include "precision/Medida.h"
#include "model/DragAidPlacement.h"

using model::DragAidPlacement;

vcl::ScreenRect DragAids::WorkAreaAt(int x, int y) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST), &monitor))
        return vcl::ScreenRect{monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
    return vcl::ScreenRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void DragAids::Follow(vcl::TPoint anchor, vcl::TPoint cursor, const vcl::ScreenRect& capture) {
    const DragAidPlacement::Size readout =
        Form5 ? DragAidPlacement::Size{Form5->Width(), Form5->Height()} : DragAidPlacement::Size{};
    const DragAidPlacement::Size magnifier =
        Form6 ? DragAidPlacement::Size{Form6->Width(), Form6->Height()} : DragAidPlacement::Size{};
    const DragAidPlacement::Spots spots = DragAidPlacement::Place({cursor.x, cursor.y}, {anchor.x, anchor.y}, readout,
                                                                  magnifier, WorkAreaAt(cursor.x, cursor.y));
    if (Form5) Form5->ShowText(DragAidPlacement::SizeText(capture), spots.readout.left, spots.readout.top);
    if (Form6) Form6->ShowAround(cursor.x, cursor.y, capture, spots.magnifier.left, spots.magnifier.top);
}

void DragAids::Refresh() {
    if (Form6) Form6->Refresh();
}

void DragAids::Hide() {
    if (Form5) Form5->Hide();
    if (Form6) Form6->Hide();
}
