#include "ui/image_canvas.h"

#include <QBuffer>

#include <algorithm>

#include "common/files.h"

namespace ui {

namespace {

int Clamped(int n)
{
    return std::clamp(n, 1, 20000);
}

}  // namespace

ImageCanvas::ImageCanvas(int width, int height, gfx::Colour background, int dpiY)
    : PainterCanvas({Clamped(width), Clamped(height)}, dpiY),
      image_(Clamped(width), Clamped(height), QImage::Format_RGB32)
{
    image_.fill(QtColour(background));
    const int dotsPerMetre = static_cast<int>(DpiY() / 0.0254 + 0.5);
    image_.setDotsPerMeterX(dotsPerMetre);
    image_.setDotsPerMeterY(dotsPerMetre);
    Begin(&image_);
}

ImageCanvas::ImageCanvas(Transparent, int width, int height, int dpiY)
    : PainterCanvas({Clamped(width), Clamped(height)}, dpiY),
      image_(Clamped(width), Clamped(height), QImage::Format_ARGB32_Premultiplied)
{
    image_.fill(Qt::transparent);
    Begin(&image_);
}

ImageCanvas::~ImageCanvas()
{
    End();
}

gfx::Colour ImageCanvas::PixelAt(int x, int y) const
{
    PutBackHoles();
    if (!image_.valid(x, y)) {
        return gfx::kBlack;
    }
    const QRgb p = image_.pixel(x, y);
    return gfx::Rgb(static_cast<unsigned>(qRed(p)), static_cast<unsigned>(qGreen(p)),
                    static_cast<unsigned>(qBlue(p)));
}

bool ImageCanvas::SavePng(const std::string& path) const
{
    PutBackHoles();
    return ui::SavePng(image_, path);
}

bool SavePng(const QImage& image, const std::string& path)
{
    // Encoded here and written by the file layer, beside the target and
    // renamed over it only when complete, at the path's own bytes (Qt's own
    // file names would put a replacement character for a byte that is no
    // part of a UTF-8 sequence).
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return false;
    }
    try {
        common::WriteFileAtomic(path,
                                std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace ui
