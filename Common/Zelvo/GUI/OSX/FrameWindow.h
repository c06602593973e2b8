#pragma once

// The toolkit's plain top-level window: titled and closable, a child of its parent window when it
// is given one (it then stays above that parent). Everything else is CWindow's.

#include "Zelvo/GUI/OSX/Window.h"

namespace Zelvo {
namespace GUI {

class CFrameWindow : public CWindow
{
protected:
    bool DoCreateWindow(void* parentWindow) override { return CreateTitledWindow(parentWindow); }
};

} // namespace GUI
} // namespace Zelvo
