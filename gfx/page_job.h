// A printed document of one or more pages, as the drawing sees it: a surface
// to draw the page on, then either completed or dropped. The platform layer
// provides it for the system's printer or a PDF file.
#pragma once

#include <string>

#include "gfx/canvas.h"

namespace gfx {

class PageJob {
public:
    virtual ~PageJob() = default;
    // The surface of the current page.
    virtual Canvas& Page() = 0;
    // Ends the document and sends it or writes its file; false, with `error`
    // saying why, when it could not be completed (nothing is left then).
    virtual bool Finish(std::string& error) = 0;
    // Drops the document: no file is left under its name.
    virtual void Abort() = 0;
};

}  // namespace gfx
