// A Canvas that draws into an image held in memory, for pictures saved as PNG
// and for checking a drawing pixel by pixel.
#pragma once

#include <QImage>

#include <string>

#include "ui/painter_canvas.h"

namespace ui {

class ImageCanvas : public PainterCanvas {
public:
    // An image of width x height pixels (each clamped to 1..20000) filled with
    // background; dpiY its vertical pixels per inch.
    ImageCanvas(int width, int height, gfx::Colour background = gfx::kWhite, int dpiY = 96);
    // A transparent image of width x height pixels (an overlay laid over a
    // picture: what is drawn on it covers the picture, the rest shows it).
    struct Transparent {};
    ImageCanvas(Transparent, int width, int height, int dpiY = 96);
    ~ImageCanvas() override;

    // The picture as drawn so far.
    const QImage& Image() const
    {
        PutBackHoles();
        return image_;
    }
    // Colour of the device pixel (x, y); black outside the image.
    gfx::Colour PixelAt(int x, int y) const;
    // Writes the image as a PNG file at path (the file system's bytes). False when it cannot be
    // written; the file is then not left half-written under its name.
    bool SavePng(const std::string& path) const;

private:
    QImage image_;
};

// Writes image as a PNG file at path (the file system's bytes, a folder not
// named in UTF-8 included). False when it cannot be written; the file is then
// not left half-written under its name.
bool SavePng(const QImage& image, const std::string& path);

}  // namespace ui
