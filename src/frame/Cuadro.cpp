#include "frame/Cuadro.h"

#include <utility>

#include "vcl/layout/LayoutLoader.h"

using namespace vcl;

TForm3* Form3 = nullptr;

namespace {
constexpr int kRing = 2;  // the ring's width in pixels
const HandlerTable<TForm3> kHandlers = {{"FormCanResize", &TForm3::FormCanResize}};
}  // namespace

TForm3::TForm3(TComponent* owner) : TForm(owner) {
    ActivateOnShow = false;  // the rubber band never takes the focus from the selector
    vcl::LayoutLoader::Load(*this, "TForm3");
    BindControl(Bevel1, "Bevel1");
}

TEventHandler TForm3::ResolveHandler(const std::string& name) { return kHandlers.Bind(this, name); }

void TForm3::FormCanResize(TObject*, int& NewWidth, int& NewHeight, bool&) {
    GdiRegion ring(CreateRectRgn(0, 0, NewWidth, NewHeight));
    // A window of 4 pixels or less across has no inside: it stays solid.
    if (NewWidth > 2 * kRing && NewHeight > 2 * kRing) {
        const GdiRegion inner(CreateRectRgn(kRing, kRing, NewWidth - kRing, NewHeight - kRing));
        CombineRgn(ring.Get(), ring.Get(), inner.Get(), RGN_DIFF);
    }
    SetShape(std::move(ring));
    Repaint();
}
